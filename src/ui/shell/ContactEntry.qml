import QtQuick
import Vexa

// One row of a contact group: messenger icon, name and description, and a "ljjr" pill.
Item {
    id: row
    property var entry: ({})
    height: StyleTheme.w(36)

    LocalPNG {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        width: StyleTheme.w(30); height: width
        name: row.entry.type === "Telegram" ? "ko_mine_tg" : "ko_mine_potato"
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: StyleTheme.w(8)
        anchors.right: pill.left
        anchors.rightMargin: StyleTheme.w(8)
        anchors.verticalCenter: parent.verticalCenter
        StyledText { width: parent.width; textStyle: "font_black_31_13"; text: row.entry.name || "" }
        StyledText { width: parent.width; textStyle: "font_gray_153_10"; text: row.entry.decs || "" }
    }
    Rectangle {
        id: pill
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: join.implicitWidth + StyleTheme.w(16)
        height: StyleTheme.w(22)
        radius: height / 2
        color: StyleTheme.red246Color
        StyledText { id: join; anchors.centerIn: parent; textStyle: "font_white_255_10"; text: Utils.txt("ljjr") }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: Utils.openURL(row.entry.url || "")
    }
}
