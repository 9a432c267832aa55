import QtQuick
import Vexa

// What a list of the account's own things shows a guest in place of its items: the no-data
// picture, the guest notice ("zcyhcz") and a button ("ljdl") to the login page.
Item {
    id: view
    Column {
        anchors.centerIn: parent
        spacing: StyleTheme.w(10)
        LocalPNG {
            anchors.horizontalCenter: parent.horizontalCenter
            width: StyleTheme.w(285); height: StyleTheme.w(169)
            name: "ko_nodata"
        }
        Text {
            objectName: "loginInviteText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Utils.txt("zcyhcz")
            font.pixelSize: StyleTheme.sp(14)
            color: StyleTheme.gray153Color
        }
        Item { width: 1; height: StyleTheme.w(5) }
        DialogButton {
            objectName: "loginInviteButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Utils.txt("ljdl")
            onClicked: GoSplitRouters.prepJumpRoute("/mineloginpage")
        }
    }
}
