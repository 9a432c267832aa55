import QtQuick
import Vexa

// The reply chip under a comment: "hf" on a light pill.
Rectangle {
    id: chip
    signal tapped()
    height: StyleTheme.w(20)
    width: label.implicitWidth + StyleTheme.w(20)
    radius: height / 2
    color: StyleTheme.gray245Color
    border.width: StyleTheme.w(0.5)
    border.color: StyleTheme.gray204Color
    StyledText {
        id: label
        anchors.centerIn: parent
        textStyle: "font_black_31_10_medium"
        text: Utils.txt("hf")
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.tapped()
    }
}
