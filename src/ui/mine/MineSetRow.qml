import QtQuick
import Vexa

// One settings row: its label on the left, an optional value and the arrow on the right, a
// thin line under it; the whole row is tappable.
Item {
    id: row
    property string label: ""
    property string value: ""
    signal tapped()
    height: StyleTheme.w(52)

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        color: StyleTheme.black31Color
        font.pixelSize: StyleTheme.sp(15)
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        spacing: StyleTheme.w(6)
        Text {
            objectName: "setRowValue"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, row.width * 0.6)
            visible: row.value !== ""
            text: row.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: StyleTheme.gray153Color
            font.pixelSize: StyleTheme.sp(14)
        }
        LocalPNG {
            anchors.verticalCenter: parent.verticalCenter
            width: StyleTheme.w(14)
            height: width
            name: "ko_mine_parrow"
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#FFE6E6E6"
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
}
