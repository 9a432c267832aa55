import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Vexa

// The article editor (route "homeeditorpage"): the title and the markdown body at the left; the
// cover, the tags and the preview and publish buttons at the right. What is typed is kept as a
// draft until the server took the article; an earlier draft is offered back on opening.
BaseWidgetState {
    id: page
    objectName: "editorPage"
    readonly property alias pageState: editorState
    readonly property alias bodyEditor: editor
    property string previewHtml: ""

    // Back asks first while the editor holds an article the server has not taken.
    function canLeave() { return leaveDialog.allowsLeaving() }

    onCreate: {
        setAppTitle(Utils.txt("fbwzbjq"), undefined, sampleButton)
        editorState.start()
    }

    HomeEditorState {
        id: editorState
        objectName: "editorState"
        onTitleChanged: if (titleField.text !== title) titleField.text = title
        onBodyChanged: if (editor.textField.text !== body) editor.textField.text = body
        onDraftFound: draftDialog.open()
        onPreviewReady: html => {
            page.previewHtml = html
            previewDialog.open()
        }
        onPictureUploaded: (name, address) => bodyFlows.pictureUploaded(name, address)
        onFinishRequested: page.finishIfTop()
    }
    FileDialog {
        id: coverPicker
        nameFilters: ["Pictures (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        onAccepted: editorState.uploadCover(selectedFile.toString())
    }

    Component {
        id: sampleButton
        Text {
            objectName: "sampleArticle"
            text: Utils.txt("smsdzfw")
            color: StyleTheme.gray153Color
            font.pixelSize: StyleTheme.sp(12)
            TapHandler { onTapped: editorState.useSampleArticle() }
        }
    }

    Item {
        id: columns
        anchors {
            left: parent.left; right: parent.right; top: parent.top; bottom: bottomBar.top
            margins: StyleTheme.w(15)
        }

        Column {
            id: leftColumn
            width: columns.width - rightColumn.width - StyleTheme.w(15)
            height: columns.height
            spacing: StyleTheme.w(10)

            EditorTitleField {
                id: titleField
                objectName: "editorTitle"
                onTextChanged: editorState.title = text
            }
            MarkDownToolView {
                id: editor
                objectName: "editorBody"
                width: parent.width
                height: parent.height - titleField.height - parent.spacing
                initialText: editorState.body
                hintText: Utils.txt("qtxwznr")
                changeCallback: function (text) { editorState.body = text }
            }
        }

        Flickable {
            id: rightColumn
            anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
            width: StyleTheme.w(320)
            contentHeight: side.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: side
                width: rightColumn.width
                spacing: StyleTheme.w(10)

                Text {
                    width: parent.width
                    text: Utils.txt("qscsptp")
                    color: StyleTheme.gray102Color
                    font.pixelSize: StyleTheme.sp(13)
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Item {
                    objectName: "editorCover"
                    width: parent.width
                    height: width * 640 / 1300
                    NetImageTool {
                        objectName: "editorCoverPicture"
                        visible: editorState.cover !== ""
                        anchors.fill: parent
                        radius: StyleTheme.w(3)
                        address: editorState.coverAddress
                    }
                    LocalPNG {
                        objectName: "editorCoverDelete"
                        visible: editorState.cover !== ""
                        anchors { right: parent.right; top: parent.top; margins: StyleTheme.w(5) }
                        width: StyleTheme.w(22)
                        height: width
                        name: "ko_photo_delete"
                        MouseArea { anchors.fill: parent; onClicked: editorState.clearCover() }
                    }
                    Rectangle {
                        objectName: "editorCoverPicker"
                        visible: editorState.cover === ""
                        anchors.fill: parent
                        radius: StyleTheme.w(3)
                        border.width: 1
                        border.color: StyleTheme.gray204Color
                        LocalPNG {
                            anchors.centerIn: parent
                            width: StyleTheme.w(40)
                            height: width
                            name: "ko_mine_imgpicker"
                        }
                        MouseArea { anchors.fill: parent; onClicked: coverPicker.open() }
                    }
                }
                Text {
                    text: Utils.txt("qtjibq")
                    color: StyleTheme.black31Color
                    font.pixelSize: StyleTheme.sp(14)
                }
                Flow {
                    objectName: "editorTags"
                    width: parent.width
                    spacing: StyleTheme.w(8)
                    Repeater {
                        model: editorState.tags
                        Rectangle {
                            required property string modelData
                            required property int index
                            objectName: "editorTag"
                            height: StyleTheme.w(32)
                            width: tagRow.implicitWidth + 2 * StyleTheme.w(10)
                            radius: StyleTheme.w(3)
                            color: StyleTheme.gray245Color
                            Row {
                                id: tagRow
                                anchors.centerIn: parent
                                spacing: StyleTheme.w(6)
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: modelData
                                    textFormat: Text.PlainText
                                    color: StyleTheme.gray102Color
                                    font.pixelSize: StyleTheme.sp(12)
                                }
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 1
                                    height: StyleTheme.w(12)
                                    color: StyleTheme.gray204Color
                                }
                                LocalPNG {
                                    objectName: "editorTagRemove"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: StyleTheme.w(14)
                                    height: width
                                    name: "ko_close_gray_n"
                                    MouseArea {
                                        anchors.fill: parent
                                        onClicked: if (Utils.unFocusNode()) editorState.removeTag(index)
                                    }
                                }
                            }
                        }
                    }
                    Rectangle {
                        objectName: "editorAddTag"
                        width: StyleTheme.w(100)
                        height: StyleTheme.w(32)
                        radius: StyleTheme.w(3)
                        color: StyleTheme.gray245Color
                        Row {
                            anchors.centerIn: parent
                            spacing: StyleTheme.w(4)
                            LocalPNG {
                                anchors.verticalCenter: parent.verticalCenter
                                width: StyleTheme.w(14)
                                height: width
                                name: "ko_search_label"
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Utils.txt("tjibq")
                                color: StyleTheme.gray102Color
                                font.pixelSize: StyleTheme.sp(12)
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: tagDialog.openEmpty() }
                    }
                }
            }
        }
    }

    Row {
        id: bottomBar
        anchors { right: parent.right; bottom: parent.bottom; margins: StyleTheme.w(15) }
        height: StyleTheme.w(32)
        spacing: StyleTheme.w(10)
        EditorBarButton {
            objectName: "editorPreview"
            width: StyleTheme.w(60)
            text: Utils.txt("yulan")
            onClicked: editorState.preview()
        }
        EditorBarButton {
            objectName: "editorPublish"
            width: StyleTheme.w(120)
            text: Utils.txt("fbtz")
            onClicked: editorState.publish()
        }
    }

    MarkDownBodyFlows {
        id: bodyFlows
        toolView: editor
        uploadPicture: picked => editorState.uploadPicture(picked)
    }

    EditorDialog {
        id: tagDialog
        objectName: "tagDialog"
        function openEmpty() {
            tagEntry.text = ""
            open()
            tagEntry.field.forceActiveFocus()
        }
        onConfirmed: {
            editorState.addTag(tagEntry.text)
            close()
        }
        EditorTextField {
            id: tagEntry
            objectName: "tagText"
            width: parent.width
            label: "Text"
            hint: Utils.txt("tjibq")
            maximumLength: 15
            onAccepted: tagDialog.confirmed()
        }
    }

    MarkDownPreviewDialog {
        id: previewDialog
        title: Utils.txt("wzyl")
        html: page.previewHtml
    }

    DraftOfferDialog {
        id: draftDialog
        draftState: editorState
        message: Utils.txt("fxcgao")
    }

    DraftLeaveDialog {
        id: leaveDialog
        draftState: editorState
        message: Utils.txt("wzwfbl")
        onDecided: page.finish()
    }
}
