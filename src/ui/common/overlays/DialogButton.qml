import QtQuick
import Vexa

// A fully rounded button 32 units high, padded 20 units.
Rectangle {
    id: button
    property alias text: label.text
    property color fill: StyleTheme.red246Color
    property color textColor: "white"
    signal clicked()

    implicitWidth: label.implicitWidth + 2 * StyleTheme.w(20)
    implicitHeight: StyleTheme.w(32)
    radius: height / 2
    color: fill
    opacity: area.pressed ? 0.8 : 1

    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        color: button.textColor
        font.pixelSize: StyleTheme.sp(14)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
