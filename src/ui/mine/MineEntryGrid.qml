import QtQuick
import Vexa

// The entries into the user center's pages on a white panel, five to a row; the comment
// entry carries the unread replies.
Rectangle {
    id: panel
    objectName: "mineEntryGrid"
    property MineState mineState
    readonly property var entries: mineState ? mineState.entries : []
    readonly property real cellWidth: (width - 2 * pad) / 5
    readonly property real pad: StyleTheme.w(5)
    height: grid.height + 2 * pad
    radius: StyleTheme.w(10)
    color: "white"

    Grid {
        id: grid
        x: panel.pad
        y: panel.pad
        columns: 5
        Repeater {
            model: panel.entries
            Item {
                objectName: "mineEntry"
                property string route: modelData.route
                width: panel.cellWidth
                height: width / 0.9
                Column {
                    anchors.centerIn: parent
                    spacing: StyleTheme.w(6)
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: StyleTheme.w(30)
                        height: width
                        LocalPNG {
                            anchors.fill: parent
                            name: modelData.icon
                        }
                        Rectangle {
                            objectName: "mineUnreadBadge"
                            readonly property string badge: panel.mineState ? panel.mineState.unreadBadge : ""
                            visible: modelData.icon === "ko_mine_comment" && badge !== ""
                            x: parent.width - width / 2
                            y: -height / 3
                            height: StyleTheme.w(14)
                            width: Math.max(height, badgeText.implicitWidth + StyleTheme.w(8))
                            radius: height / 2
                            color: StyleTheme.red246Color
                            Text {
                                id: badgeText
                                objectName: "mineUnreadText"
                                anchors.centerIn: parent
                                text: parent.badge
                                color: "white"
                                font.pixelSize: StyleTheme.sp(9)
                            }
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.title
                        color: "black"
                        font.pixelSize: StyleTheme.sp(14)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: GoSplitRouters.prepJumpRoute(modelData.route)
                }
            }
        }
    }
}
