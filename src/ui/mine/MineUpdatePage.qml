import QtQuick
import Vexa

// The one-field account edit (route "mineupdatepage/:type/:title"): the nickname, the e-mail
// with its code row, an invitation code or a redeem code, and the confirm button.
BaseWidgetState {
    id: page
    objectName: "mineUpdatePage"
    property string type: ""
    // The route's title names the field; the page's own title property then shows the bar's.
    property string fieldTitle: ""
    readonly property alias pageState: updateState
    readonly property bool email: type === "email"

    onCreate: {
        fieldTitle = title
        setAppTitle(updateState.pageTitle)
    }

    MineUpdateState {
        id: updateState
        objectName: "mineUpdateState"
        type: page.type
        title: page.fieldTitle
        onFinishRequested: page.finishIfTop()
    }

    MouseArea {
        // Taps beside the fields put the keyboard away.
        anchors.fill: parent
        onClicked: if (Utils.unFocusNode()) page.forceActiveFocus()
    }

    Column {
        x: StyleTheme.w(15)
        y: StyleTheme.w(20)
        width: parent.width - 2 * x
        spacing: StyleTheme.w(15)

        AccountField {
            id: mainField
            objectName: "updateMain"
            width: parent.width
            kind: updateState.fieldKind
            placeholderText: updateState.hint
            onTextChanged: updateState.mainText = text
        }
        Row {
            objectName: "updateCodeRow"
            visible: page.email
            width: parent.width
            spacing: StyleTheme.w(10)
            AccountField {
                objectName: "updateCode"
                width: parent.width - mark.width - getCode.width - 2 * parent.spacing
                kind: "code"
                placeholderText: Utils.txt("qsryzm")
                onTextChanged: updateState.codeText = text
            }
            Item {
                id: mark
                anchors.verticalCenter: parent.verticalCenter
                width: StyleTheme.w(20)
                height: width
                Rectangle {
                    objectName: "updateMark"
                    anchors.fill: parent
                    visible: updateState.showMark
                    radius: width / 2
                    color: updateState.codeVerified ? "#FF4CAF50" : StyleTheme.red246Color
                    Text {
                        anchors.centerIn: parent
                        text: updateState.codeVerified ? "✓" : "!"
                        color: "white"
                        font.pixelSize: StyleTheme.sp(13)
                        font.bold: true
                    }
                }
            }
            Text {
                id: getCode
                objectName: "updateGetCode"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(implicitWidth, StyleTheme.w(80))
                horizontalAlignment: Text.AlignHCenter
                readonly property bool idle: updateState.countdown === 60
                text: idle ? Utils.txt("hqyzm") : updateState.countdown + Utils.txt("mhcf")
                color: idle ? StyleTheme.red246Color : StyleTheme.gray153Color
                font.pixelSize: StyleTheme.sp(14)
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: updateState.getCode()
                }
            }
        }
        Item { width: 1; height: StyleTheme.w(10) }
        DialogButton {
            objectName: "updateConfirm"
            width: parent.width
            height: StyleTheme.w(44)
            text: Utils.txt("quren")
            onClicked: updateState.dealPostData()
        }
    }
}
