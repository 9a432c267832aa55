import QtQuick
import Vexa

// One label of the sub-tab bar, decorated by the bar's type.
Item {
    id: label
    property alias text: caption.text
    property bool selected: false
    property string labelStyle: "font_black_31_14"
    property string decoration: "dotline"
    property real padding: StyleTheme.w(20)
    signal tapped()
    implicitWidth: content.width + 2 * padding

    Rectangle {
        // "cover": a chip behind the label.
        visible: label.decoration === "cover"
        anchors.centerIn: content
        width: content.width + 2 * StyleTheme.w(15)
        height: StyleTheme.w(30)
        radius: height / 2
        color: label.selected ? StyleTheme.red255Color : StyleTheme.gray245Color
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: StyleTheme.w(2)
        LocalPNG {
            // "dotline": a small dot before the selected label.
            visible: label.decoration === "dotline" && label.selected
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? StyleTheme.w(11) : 0
            height: StyleTheme.w(11)
            name: "ko_dot_n"
        }
        StyledText {
            id: caption
            objectName: "tabLabel"
            anchors.verticalCenter: parent.verticalCenter
            textStyle: label.labelStyle
        }
    }
    Rectangle {
        // "line": a 20 × 3 bar under the label, red gradient when selected.
        visible: label.decoration === "line"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: content.bottom
        anchors.topMargin: StyleTheme.w(4)
        width: StyleTheme.w(20)
        height: StyleTheme.w(3)
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: label.selected ? StyleTheme.gradRed[0] : "transparent" }
            GradientStop { position: 0.5; color: label.selected ? StyleTheme.gradRed[1] : "transparent" }
            GradientStop { position: 1; color: label.selected ? StyleTheme.gradRed[2] : "transparent" }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: label.tapped()
    }
}
