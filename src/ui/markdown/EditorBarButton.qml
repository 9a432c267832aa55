import QtQuick
import Vexa

// A red button of the editor's bottom bar, as high as the bar.
Rectangle {
    id: button
    property alias text: label.text
    signal clicked()

    height: parent ? parent.height : StyleTheme.w(32)
    radius: StyleTheme.w(3)
    color: StyleTheme.red246Color
    opacity: area.pressed ? 0.8 : 1

    Text {
        id: label
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: StyleTheme.sp(14)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
