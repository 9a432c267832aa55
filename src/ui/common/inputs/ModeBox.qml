import QtQuick
import Vexa

// One of the photo bar's two kind choices: a box, ticked and red when chosen, and its text.
Row {
    id: box
    property alias text: label.text
    property bool checked: false
    signal tapped()
    spacing: StyleTheme.w(4)
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: StyleTheme.w(12); height: width
        radius: StyleTheme.w(2)
        color: box.checked ? StyleTheme.red246Color : "white"
        border.width: 1
        border.color: box.checked ? StyleTheme.red246Color : StyleTheme.gray204Color
        Text {
            anchors.centerIn: parent
            visible: box.checked
            text: "✓"
            color: "white"
            font.pixelSize: StyleTheme.sp(9)
        }
    }
    StyledText {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        textStyle: box.checked ? "font_red_246_12" : "font_gray_102_12"
    }
    TapHandler { onTapped: box.tapped() }
}
