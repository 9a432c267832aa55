import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Vexa

// The post-comment bar: text with up to three pictures or one video. Closed, the page's
// toolbar row stands at the bottom; open, the field, the attachment strip and the mode boxes.
// submit(text, mediasJson, done) sends; the page calls done(true) when the server took it, and
// only then are the text and the attachments emptied. A picked picture uploads at once in its
// cell; a send waits for every attached picture to be up, and a failed one must be retried
// (a tap on its cell) or removed first.
Item {
    id: bar
    default property alias body: bodyArea.data
    property Component toolbar
    property bool attachmentsAllowed: true
    property string hint
    property var submit
    readonly property bool open: barState.open
    readonly property alias inputState: barState
    readonly property alias textField: field
    // Once, at creation: the opener for the page to keep.
    signal register(var opener)
    // The body was tapped (the bar has closed).
    signal closed()

    function unfocus() { fieldLink.unfocus() }
    // The input opener: true opens, false closes; answers whether it was open before.
    function setOpen(value) { return fieldLink.setOpen(value) }
    function send() {
        // A held send comes back through heldSendReady once its pictures are up.
        if (!barState.readyToSend(bar.attachmentsAllowed) || !barState.beginSend())
            return
        setOpen(false)
        const text = barState.text
        // Attachments the page does not allow now (a reply) stay for the next comment.
        const medias = barState.sendAttachmentsJson(bar.attachmentsAllowed)
        if (typeof bar.submit === "function")
            bar.submit(text, medias, function (succeeded) { barState.finishSend(succeeded === true) })
        else
            barState.finishSend(false)
    }
    function pick() {
        setOpen(false)
        // Attachments go up as soon as they are chosen, which takes an account.
        if (Utils.promptGuest())
            return
        if (barState.pictureMode)
            pictureDialog.open()
        else
            videoDialog.open()
    }

    InputPhotoState {
        id: barState
        onReopenRequested: bar.setOpen(true)
        onHeldSendReady: bar.send()
    }
    Component.onCompleted: bar.register(bar.setOpen)

    InputFieldLink {
        id: fieldLink
        barState: barState
        field: field
        fallback: bodyArea
    }

    FileDialog {
        id: pictureDialog
        nameFilters: ["Pictures (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        onAccepted: barState.addPicture(selectedFile.toString())
    }
    FileDialog {
        id: videoDialog
        nameFilters: [Utils.videoNameFilter()]
        onAccepted: barState.addVideo(selectedFile.toString())
    }

    Item {
        id: bodyArea
        objectName: "inputBody"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bottomColumn.top }
        clip: true
        TapHandler {
            onTapped: {
                barState.setOpen(false)
                bar.closed()
                bar.unfocus()
            }
        }
    }

    Column {
        id: bottomColumn
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        Rectangle {
            width: parent.width
            height: StyleTheme.w(0.5)
            color: StyleTheme.gray230Color
        }
        Loader {
            objectName: "inputToolbar"
            width: parent.width
            active: !barState.open && bar.toolbar !== null
            visible: active
            sourceComponent: bar.toolbar
        }
        Rectangle {
            objectName: "inputRow"
            visible: barState.open
            width: parent.width
            height: visible ? openRow.implicitHeight + StyleTheme.w(20) : 0
            color: "white"
            Row {
                id: openRow
                x: StyleTheme.w(13)
                y: StyleTheme.w(10)
                width: parent.width - StyleTheme.w(26)
                spacing: StyleTheme.w(10)
                Column {
                    width: parent.width - (modeColumn.visible ? modeColumn.width + parent.spacing : 0)
                    spacing: StyleTheme.w(10)
                    Rectangle {
                        width: parent.width
                        height: Math.min(field.implicitHeight, field.font.pixelSize * 4.3 + field.topPadding + field.bottomPadding)
                        radius: StyleTheme.w(6)
                        color: StyleTheme.gray245Color
                        ScrollView {
                            anchors.fill: parent
                            TextArea {
                                id: field
                                objectName: "inputField"
                                placeholderText: bar.hint
                                placeholderTextColor: StyleTheme.gray153Color
                                color: StyleTheme.black31Color
                                font.pixelSize: StyleTheme.sp(14)
                                wrapMode: TextEdit.Wrap
                                background: null
                                onActiveFocusChanged: if (activeFocus && !barState.open) bar.setOpen(true)
                            }
                        }
                    }
                    Text {
                        objectName: "attachmentsHeld"
                        visible: !bar.attachmentsAllowed && barState.attachments.length > 0
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: Utils.txt("hfbdfj")
                        color: StyleTheme.gray153Color
                        font.pixelSize: StyleTheme.sp(12)
                    }
                    Text {
                        objectName: "sendWaiting"
                        visible: barState.sendHeld
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: Utils.txt("tpscdd")
                        color: StyleTheme.gray153Color
                        font.pixelSize: StyleTheme.sp(12)
                    }
                    Grid {
                        id: strip
                        objectName: "attachmentStrip"
                        visible: bar.attachmentsAllowed
                        columns: 6
                        spacing: StyleTheme.w(10)
                        readonly property real cell: Math.max(StyleTheme.w(30),
                            (StyleTheme.contentWidth - StyleTheme.w(70) - 3 * StyleTheme.w(13) - StyleTheme.w(50)) / 6)
                        Repeater {
                            // By count: an upload that ends redraws its cell in place rather
                            // than building every cell (and loading its picture) anew.
                            model: barState.attachments.length
                            delegate: Item {
                                objectName: "attachment"
                                readonly property var entry: barState.attachments[index] || ({})
                                readonly property string status: entry.status || ""
                                width: strip.cell; height: width
                                // The picked file itself, until the uploaded picture has come.
                                Image {
                                    visible: entry.type === 1 && !uploaded.loaded
                                    anchors.fill: parent
                                    source: entry.preview || ""
                                    sourceSize.width: width * 2
                                    fillMode: Image.PreserveAspectCrop
                                    asynchronous: true
                                }
                                NetImageTool {
                                    id: uploaded
                                    readonly property bool shows: status === "done" && entry.type === 1
                                    visible: shows
                                    opacity: loaded ? 1 : 0
                                    anchors.fill: parent
                                    radius: StyleTheme.w(4)
                                    address: shows ? entry.cover : ""
                                }
                                LocalPNG {
                                    visible: entry.type === 2
                                    anchors.fill: parent
                                    fit: Image.PreserveAspectCrop
                                    name: "ko_mine_share_up_bg"
                                }
                                LocalPNG {
                                    visible: entry.type === 2
                                    anchors.centerIn: parent
                                    name: "ko_play_n"
                                    width: StyleTheme.w(30); height: width
                                }
                                Rectangle {
                                    objectName: "attachmentUploading"
                                    visible: status === "uploading"
                                    anchors.fill: parent
                                    radius: StyleTheme.w(4)
                                    color: "#66000000"
                                    Spinner {
                                        anchors.centerIn: parent
                                        width: Math.min(StyleTheme.w(20), parent.width / 2); height: width
                                        color: "white"
                                    }
                                }
                                Rectangle {
                                    objectName: "attachmentRetry"
                                    visible: status === "failed"
                                    anchors.fill: parent
                                    radius: StyleTheme.w(4)
                                    color: "#99000000"
                                    border.width: 1
                                    border.color: StyleTheme.red246Color
                                    Column {
                                        anchors.centerIn: parent
                                        spacing: StyleTheme.w(3)
                                        Rectangle {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            width: StyleTheme.w(18); height: width
                                            radius: width / 2
                                            color: StyleTheme.red246Color
                                            Text {
                                                anchors.centerIn: parent
                                                text: "!"
                                                color: "white"
                                                font.bold: true
                                                font.pixelSize: StyleTheme.sp(12)
                                            }
                                        }
                                        Text {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: Utils.txt("chongs")
                                            color: "white"
                                            font.pixelSize: StyleTheme.sp(11)
                                        }
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: barState.retryAttachment(index)
                                    }
                                }
                                LocalPNG {
                                    objectName: "attachmentDelete"
                                    anchors.right: parent.right
                                    anchors.top: parent.top
                                    name: "ko_post_delete"
                                    width: StyleTheme.w(15); height: width
                                    MouseArea {
                                        anchors.fill: parent
                                        anchors.margins: -StyleTheme.w(4)
                                        onClicked: barState.removeAttachment(index)
                                    }
                                }
                            }
                        }
                        Rectangle {
                            objectName: "attachmentAdd"
                            visible: barState.canAdd
                            width: strip.cell; height: width
                            radius: StyleTheme.w(4)
                            color: "transparent"
                            border.width: 1
                            border.color: StyleTheme.gray204Color
                            LocalPNG {
                                anchors.centerIn: parent
                                name: barState.pictureMode ? "ko_mine_imgpicker" : "ko_mine_videopicker"
                                width: StyleTheme.w(30); height: width
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: bar.pick()
                            }
                        }
                    }
                }
                Column {
                    id: modeColumn
                    visible: bar.attachmentsAllowed
                    spacing: StyleTheme.w(8)
                    ModeBox {
                        objectName: "modePictures"
                        text: Utils.txt("tppl")
                        checked: barState.pictureMode
                        onTapped: barState.pictureMode = true
                    }
                    ModeBox {
                        objectName: "modeVideo"
                        text: Utils.txt("sppl")
                        checked: !barState.pictureMode
                        onTapped: barState.pictureMode = false
                    }
                    LocalPNG {
                        objectName: "inputSend"
                        name: "ko_mine_send"
                        width: StyleTheme.w(23); height: StyleTheme.w(22)
                        opacity: barState.sending || barState.sendHeld ? 0.4 : 1
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -StyleTheme.w(6)
                            onClicked: bar.send()
                        }
                    }
                }
            }
            // Without attachments the send icon stands alone at the right.
            LocalPNG {
                objectName: "inputSendPlain"
                visible: !bar.attachmentsAllowed
                anchors.right: parent.right
                anchors.rightMargin: StyleTheme.w(13)
                anchors.verticalCenter: parent.verticalCenter
                name: "ko_mine_send"
                width: StyleTheme.w(23); height: StyleTheme.w(22)
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -StyleTheme.w(6)
                    onClicked: bar.send()
                }
            }
        }
    }
}
