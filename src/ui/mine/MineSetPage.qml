import QtQuick
import QtQuick.Dialogs
import Vexa

// The personal settings (route "minesetpage"): the avatar, the nickname and e-mail rows,
// clearing the picture cache, the version check and, while logged in, the log-out button.
BaseWidgetState {
    id: page
    objectName: "mineSetPage"
    readonly property var user: BaseStore.user
    readonly property alias pageState: setState

    onCreate: setAppTitle(Utils.txt("gerensz"))

    MineSetState {
        id: setState
        objectName: "mineSetState"
        onFinishRequested: page.finishIfTop()
        onPickRequested: picker.open()
    }
    FileDialog {
        id: picker
        nameFilters: ["Pictures (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        onAccepted: setState.changeAvatar(selectedFile.toString())
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + StyleTheme.w(40)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: StyleTheme.w(15)
            width: parent.width - 2 * x

            Item { width: 1; height: StyleTheme.w(25) }
            Column {
                objectName: "setAvatar"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: StyleTheme.w(8)
                NetImageTool {
                    objectName: "setAvatarPicture"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: StyleTheme.w(70)
                    height: width
                    radius: StyleTheme.w(10)
                    address: page.user.thumb || ""
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: setState.chooseAvatar()
                    }
                }
                Text {
                    objectName: "setAvatarText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Utils.txt("xgtx")
                    color: StyleTheme.gray102Color
                    font.pixelSize: StyleTheme.sp(13)
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: setState.chooseAvatar()
                    }
                }
            }
            Item { width: 1; height: StyleTheme.w(20) }
            MineSetRow {
                objectName: "setNickname"
                width: parent.width
                label: Utils.txt("pnch")
                value: page.user.nickname || ""
                onTapped: setState.openNickname()
            }
            MineSetRow {
                objectName: "setEmail"
                width: parent.width
                label: Utils.txt("yxmail")
                value: page.user.email || Utils.txt("yxbond")
                onTapped: setState.openEmail()
            }
            MineSetRow {
                objectName: "setClearCache"
                width: parent.width
                label: Utils.txt("qchc")
                value: setState.cacheSize
                onTapped: setState.clearCache()
            }
            MineSetRow {
                objectName: "setVersion"
                width: parent.width
                label: Utils.txt("dgqbb")
                value: setState.version
                onTapped: setState.checkVersion()
            }
            Item { width: 1; height: StyleTheme.w(40) }
            DialogButton {
                objectName: "setLogout"
                visible: setState.loggedIn
                width: parent.width
                height: StyleTheme.w(44)
                text: Utils.txt("tcdl")
                onClicked: setState.logout()
            }
        }
    }
}
