import QtQuick
import Vexa

// The user center's head: avatar, nickname with the VIP badge, the ID, the verified mark, the
// login link of a guest and the arrow. The whole row opens the settings; the avatar opens the
// user's own page and the login link the login page.
Item {
    id: head
    objectName: "mineHead"
    property MineState mineState
    readonly property var user: mineState ? mineState.user : ({})
    height: StyleTheme.w(70)

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: GoSplitRouters.prepJumpRoute("/minesetpage")
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: StyleTheme.w(10)
        UserThumbWidget {
            objectName: "mineAvatar"
            anchors.verticalCenter: parent.verticalCenter
            user: head.user
            bsize: 60
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - StyleTheme.w(60) - login.width - arrow.width - 3 * parent.spacing
            spacing: StyleTheme.w(5)
            Row {
                width: parent.width
                spacing: StyleTheme.w(5)
                Text {
                    id: nickname
                    objectName: "mineNickname"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - vip.width - parent.spacing)
                    text: head.user.nickname || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: StyleTheme.black31Color
                    font.pixelSize: StyleTheme.sp(16)
                    font.bold: true
                }
                MemberVip {
                    id: vip
                    anchors.verticalCenter: parent.verticalCenter
                    address: head.user.vip_bg || ""
                }
            }
            Text {
                objectName: "mineUid"
                text: "ID：" + (mineState ? mineState.uid : "0")
                color: StyleTheme.gray153Color
                font.pixelSize: StyleTheme.sp(11)
            }
            Row {
                objectName: "mineVerified"
                visible: Number(head.user.auth_status || 0) === 1
                spacing: StyleTheme.w(3)
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Utils.txt("rzbz")
                    color: StyleTheme.gray102Color
                    font.pixelSize: StyleTheme.sp(11)
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: StyleTheme.w(12)
                    height: width
                    radius: width / 2
                    color: StyleTheme.red246Color
                    Text {
                        anchors.centerIn: parent
                        text: "✓"
                        color: "white"
                        font.pixelSize: StyleTheme.sp(8)
                        font.bold: true
                    }
                }
            }
        }
        Text {
            id: login
            objectName: "mineLoginLink"
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool shown: head.mineState ? head.mineState.guest : true
            visible: shown
            width: shown ? implicitWidth : 0
            text: Utils.txt("ljdl")
            color: StyleTheme.gray153Color
            font.pixelSize: StyleTheme.sp(13)
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: GoSplitRouters.prepJumpRoute("/mineloginpage")
            }
        }
        LocalPNG {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            width: StyleTheme.w(16)
            height: width
            name: "ko_mine_arrow"
        }
    }
}
