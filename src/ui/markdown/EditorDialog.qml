import QtQuick
import Vexa

// A modal box over the editor page: a darkened backdrop, the title with an optional close
// icon, the content and up to two buttons. The buttons only report their tap, so that a form
// may refuse to close while it is incomplete; close() hides it.
Item {
    id: dialog
    property string title: ""
    property bool closable: true
    property string cancelText: ""
    property string confirmText: Utils.txt("quren")
    property real boxWidth: StyleTheme.w(360)
    default property alias content: body.data
    signal confirmed()
    signal cancelled()
    // The close icon was tapped (the box then closes).
    signal dismissed()

    // Shown: the back action closes it first (see backAction()).
    readonly property bool boxOpen: visible

    function open() { visible = true }
    function close() { visible = false }
    // The window's back action reached the page while this box is open: a box the user may
    // close closes as its close icon does; either way the page stays.
    function backAction() {
        if (!closable)
            return
        dismissed()
        close()
    }

    anchors.fill: parent
    visible: false
    z: 100

    Rectangle {
        anchors.fill: parent
        color: "#61000000"
    }
    // The page below takes no tap or wheel while the box is open.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        id: box
        objectName: "editorDialogBox"
        anchors.centerIn: parent
        width: Math.min(dialog.boxWidth, dialog.width - StyleTheme.w(20))
        height: column.implicitHeight + 2 * StyleTheme.w(20)
        radius: StyleTheme.w(5)
        color: "white"

        Column {
            id: column
            x: StyleTheme.w(20)
            y: StyleTheme.w(20)
            width: box.width - 2 * x
            spacing: StyleTheme.w(15)

            Item {
                width: parent.width
                height: Math.max(titleText.implicitHeight, StyleTheme.w(20))
                Text {
                    id: titleText
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - StyleTheme.w(30)
                    text: dialog.title
                    color: StyleTheme.black31Color
                    font.pixelSize: StyleTheme.sp(16)
                    font.bold: true
                    elide: Text.ElideRight
                }
                LocalPNG {
                    objectName: "editorDialogClose"
                    visible: dialog.closable
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    width: StyleTheme.w(20)
                    height: width
                    name: "ko_close_gray_n"
                    MouseArea { anchors.fill: parent; onClicked: { dialog.dismissed(); dialog.close() } }
                }
            }
            Column {
                id: body
                width: parent.width
                spacing: StyleTheme.w(10)
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: StyleTheme.w(30)
                DialogButton {
                    objectName: "editorDialogCancel"
                    visible: dialog.cancelText !== ""
                    text: dialog.cancelText
                    fill: Qt.rgba(0.2, 0.2, 0.2, 0.12)
                    textColor: StyleTheme.gray102Color
                    onClicked: dialog.cancelled()
                }
                DialogButton {
                    objectName: "editorDialogConfirm"
                    visible: dialog.confirmText !== ""
                    text: dialog.confirmText
                    onClicked: dialog.confirmed()
                }
            }
        }
    }
}
