import QtQuick
import QtQuick.Controls.Basic
import Vexa

// Login and registration: the logo, the account and password fields, the register and login
// buttons and the tips, over the login background, which covers the window and stays put.
BaseWidgetState {
    id: page
    objectName: "mineLoginPage"
    backgroundColor: "transparent"
    backGroundView: Component {
        LocalPNG {
            name: "ko_mine_login_bg"
            fit: Image.PreserveAspectCrop
        }
    }
    readonly property real formWidth: Math.min(width - 2 * StyleTheme.w(30), StyleTheme.w(345))

    onCreate: setAppTitle("", "transparent")
    // Back at full height (no on-screen keyboard any more), the form starts from the top again.
    onHeightChanged: scroll.contentY = 0

    MineLoginState {
        id: loginState
        onFinishRequested: page.finishIfTop()
    }

    Flickable {
        id: scroll
        objectName: "loginScroll"
        anchors.fill: parent
        contentHeight: form.height + StyleTheme.w(40)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        MouseArea {
            // Taps beside the fields put the keyboard away.
            width: scroll.width
            height: Math.max(scroll.height, scroll.contentHeight)
            onClicked: if (Utils.unFocusNode()) page.forceActiveFocus()
        }

        Column {
            id: form
            x: (scroll.width - width) / 2
            width: page.formWidth
            spacing: StyleTheme.w(20)

            Item { width: 1; height: StyleTheme.topHeight }
            LocalPNG {
                objectName: "loginLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                width: StyleTheme.w(88)
                height: width
                name: "ko_mine_login_logo"
            }
            Item { width: 1; height: StyleTheme.w(10) }
            AccountField {
                id: account
                objectName: "loginAccount"
                width: parent.width
                kind: "account"
                fill: "#F2FFFFFF"
                placeholderText: Utils.txt("qsrzh")
                // Enter goes on to the password, as a form does.
                onAccepted: password.forceActiveFocus()
            }
            AccountField {
                id: password
                objectName: "loginPassword"
                width: parent.width
                kind: "account"
                masked: true
                fill: "#F2FFFFFF"
                placeholderText: Utils.txt("qsrmm")
                // Enter logs in, as the login button does.
                onAccepted: loginState.userLogin(account.text, password.text)
            }
            Row {
                width: parent.width
                spacing: StyleTheme.w(15)
                DialogButton {
                    objectName: "loginRegister"
                    width: (parent.width - parent.spacing) / 2
                    height: StyleTheme.w(44)
                    text: Utils.txt("zuche")
                    onClicked: loginState.userRegister(account.text, password.text)
                }
                DialogButton {
                    objectName: "loginSubmit"
                    width: (parent.width - parent.spacing) / 2
                    height: StyleTheme.w(44)
                    text: Utils.txt("dneglu")
                    onClicked: loginState.userLogin(account.text, password.text)
                }
            }
            Column {
                width: parent.width
                spacing: StyleTheme.w(8)
                StyledText {
                    textStyle: "font_black_31_14_medium"
                    text: Utils.txt("wxts")
                }
                Text {
                    objectName: "loginTips"
                    width: parent.width
                    wrapMode: Text.Wrap
                    lineHeight: 1.4
                    color: StyleTheme.gray102Color
                    font.pixelSize: StyleTheme.sp(12)
                    text: "1." + Utils.txt("zhty") + "\n2." + Utils.txt("zhte") + "\n3." + Utils.txt("zhts")
                }
            }
        }
    }
}
