import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The text comment bar under a page body. Closed, the page's own toolbar row (beforeChild)
// stands at the bottom; open, the text field with the send icon. Pages open and close it with
// setOpen, which eventComplete also hands them once. submit(text, done) sends; the page calls
// done(true) when the server took the text, and only then is the field emptied.
Item {
    id: bar
    default property alias body: bodyArea.data
    property string hint
    property var submit
    property Component adChild
    property Component beforeChild
    property bool pictureButton: false
    property real padding: 0
    readonly property bool open: barState.open
    readonly property alias inputState: barState
    readonly property alias textField: field
    // Once, at creation: the opener for the page to keep.
    signal eventComplete(var opener)
    // The body was tapped.
    signal outEventComplete()
    // The picture button was tapped.
    signal selectPicComplete()

    function unfocus() { fieldLink.unfocus() }
    // The input opener: true opens, false closes; answers whether it was open before.
    function setOpen(value) { return fieldLink.setOpen(value) }
    function send() {
        bar.unfocus()
        if (!barState.beginSend())
            return
        const text = barState.text
        if (typeof bar.submit === "function")
            bar.submit(text, function (succeeded) { barState.finishSend(succeeded === true) })
        else
            barState.finishSend(false)
    }

    InputBarState { id: barState }
    Component.onCompleted: bar.eventComplete(bar.setOpen)

    // The field takes the focus a moment after opening, once it is laid out.
    InputFieldLink {
        id: fieldLink
        barState: barState
        field: field
        fallback: bodyArea
    }

    Item {
        id: bodyArea
        objectName: "inputBody"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bottomColumn.top }
        clip: true
        TapHandler {
            onTapped: {
                bar.outEventComplete()
                bar.unfocus()
            }
        }
    }

    Column {
        id: bottomColumn
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        Loader {
            width: parent.width
            active: bar.adChild !== null
            sourceComponent: bar.adChild
        }
        Rectangle {
            x: bar.padding
            width: parent.width - 2 * bar.padding
            height: StyleTheme.w(0.5)
            color: "#FFE3E8EE"
        }
        Loader {
            objectName: "inputBeforeChild"
            width: parent.width
            active: bar.beforeChild !== null && !barState.open
            visible: active
            sourceComponent: bar.beforeChild
        }
        Rectangle {
            objectName: "inputRow"
            visible: bar.beforeChild === null || barState.open
            width: parent.width
            height: visible ? Math.max(StyleTheme.w(50), field.implicitHeight + StyleTheme.w(14)) : 0
            color: "white"
            Row {
                anchors.fill: parent
                anchors.leftMargin: StyleTheme.w(13)
                anchors.rightMargin: StyleTheme.w(13)
                spacing: StyleTheme.w(10)
                Item {
                    width: bar.pictureButton ? StyleTheme.w(28.5) : StyleTheme.w(30)
                    height: parent.height
                    LocalPNG {
                        objectName: "inputPicture"
                        visible: bar.pictureButton
                        anchors.centerIn: parent
                        name: "ko_mine_imgpicker"
                        width: StyleTheme.w(28.5); height: StyleTheme.w(24)
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                bar.unfocus()
                                bar.selectPicComplete()
                            }
                        }
                    }
                    NetImageTool {
                        visible: !bar.pictureButton
                        anchors.centerIn: parent
                        width: StyleTheme.w(30); height: width
                        radius: width / 2
                        address: Utils.getPICURL(BaseStore.user || {})
                    }
                }
                ScrollView {
                    width: parent.width - x - sendIcon.width - parent.spacing
                    height: Math.min(field.implicitHeight, field.font.pixelSize * 2.9 + field.topPadding + field.bottomPadding)
                    anchors.verticalCenter: parent.verticalCenter
                    TextArea {
                        id: field
                        objectName: "inputField"
                        placeholderText: bar.hint
                        placeholderTextColor: StyleTheme.gray153Color
                        color: StyleTheme.black31Color
                        font.pixelSize: StyleTheme.sp(14)
                        wrapMode: TextEdit.Wrap
                        background: null
                        onActiveFocusChanged: if (activeFocus && !barState.open) barState.setOpen(true)
                        // Enter makes a new line; only the icon sends.
                    }
                }
                LocalPNG {
                    id: sendIcon
                    objectName: "inputSend"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "ko_mine_send"
                    width: StyleTheme.w(23); height: StyleTheme.w(22)
                    opacity: barState.sending ? 0.4 : 1
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -StyleTheme.w(6)
                        onClicked: bar.send()
                    }
                }
            }
        }
    }
}
