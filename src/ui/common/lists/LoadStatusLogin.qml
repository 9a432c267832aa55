import QtQuick
import Vexa

// What a list of the account's own things shows a guest in place of its items: the no-data
// view with the guest notice ("zcyhcz") and, under it, a button ("ljdl") to the login page.
Item {
    id: view
    Column {
        anchors.centerIn: parent
        spacing: StyleTheme.w(15)
        LoadStatusNoData {
            objectName: "loginInviteText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Utils.txt("zcyhcz")
        }
        DialogButton {
            objectName: "loginInviteButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Utils.txt("ljdl")
            onClicked: GoSplitRouters.prepJumpRoute("/mineloginpage")
        }
    }
}
