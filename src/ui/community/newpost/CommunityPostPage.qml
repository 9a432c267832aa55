import QtQuick
import QtQuick.Controls.Basic
import Vexa

// The new post page (route "communitypostpage"): the topic, the title, free or for subscribers
// and the markdown body at the left; the posting notes at the right; preview and publish below.
// What is chosen and typed is kept as a draft until the server took the post.
BaseWidgetState {
    id: page
    objectName: "postPage"
    readonly property alias pageState: postState
    property string previewHtml: ""

    // Back asks first while the page holds a post the server has not taken.
    function canLeave() { return leaveDialog.allowsLeaving() }

    onCreate: {
        setAppTitle(Utils.txt("fbtwbjq"))
        postState.start()
    }

    CommunityPostState {
        id: postState
        objectName: "postState"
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

    // A tap on an empty part of the page takes the keyboard focus away.
    MouseArea {
        anchors.fill: parent
        onClicked: if (Utils.unFocusNode()) page.forceActiveFocus()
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

            Rectangle {
                id: topicRow
                objectName: "postTopic"
                width: parent.width
                height: StyleTheme.w(40)
                radius: StyleTheme.w(3)
                color: StyleTheme.gray245Color
                Text {
                    objectName: "postTopicName"
                    anchors { left: parent.left; leftMargin: StyleTheme.w(12); right: arrow.left; verticalCenter: parent.verticalCenter }
                    text: "#" + (postState.topicName !== "" ? postState.topicName : Utils.txt("xzht"))
                    textFormat: Text.PlainText
                    color: postState.topicName !== "" ? StyleTheme.black31Color : StyleTheme.gray153Color
                    font.pixelSize: StyleTheme.sp(14)
                    elide: Text.ElideRight
                }
                LocalPNG {
                    id: arrow
                    anchors { right: parent.right; rightMargin: StyleTheme.w(10); verticalCenter: parent.verticalCenter }
                    width: StyleTheme.w(16)
                    height: width
                    name: "ko_mine_arrow"
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: GoSplitRouters.prepJumpRoute(postState.chooserRoute())
                }
            }
            EditorTitleField {
                id: titleField
                objectName: "postTitle"
                onTextChanged: postState.title = text
            }
            Rectangle {
                id: subscribeRow
                objectName: "postSubscribe"
                width: parent.width
                height: StyleTheme.w(40)
                radius: StyleTheme.w(3)
                border.width: 1
                border.color: StyleTheme.gray204Color
                Text {
                    anchors { left: parent.left; leftMargin: StyleTheme.w(12); verticalCenter: parent.verticalCenter }
                    text: Utils.txt("sfszdyt")
                    color: StyleTheme.black31Color
                    font.pixelSize: StyleTheme.sp(14)
                }
                Row {
                    anchors { right: parent.right; rightMargin: StyleTheme.w(12); verticalCenter: parent.verticalCenter }
                    spacing: StyleTheme.w(20)
                    Repeater {
                        model: [{ key: "manfei", value: 0 }, { key: "sofei", value: 1 }]
                        Row {
                            required property var modelData
                            objectName: "postChoice_" + modelData.key
                            spacing: StyleTheme.w(5)
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: Utils.txt(modelData.key)
                                color: StyleTheme.black31Color
                                font.pixelSize: StyleTheme.sp(14)
                            }
                            LocalPNG {
                                anchors.verticalCenter: parent.verticalCenter
                                width: StyleTheme.w(16)
                                height: width
                                name: postState.subscribe === modelData.value ? "ko_check_circle_h" : "ko_check_circle_n"
                            }
                            TapHandler { onTapped: postState.chooseSubscribe(modelData.value) }
                        }
                    }
                }
            }
            MarkDownToolView {
                id: editor
                objectName: "postBody"
                width: parent.width
                height: parent.height - topicRow.height - titleField.height - subscribeRow.height - 3 * parent.spacing
                initialText: postState.body
                hintText: Utils.txt("qsrnr")
                changeCallback: function (text) { postState.body = text }
            }
        }

        Column {
            id: rightColumn
            anchors { right: parent.right; top: parent.top }
            width: StyleTheme.w(320)
            spacing: StyleTheme.w(10)
            Text {
                text: Utils.txt("qsrcup")
                color: StyleTheme.red246Color
                font.pixelSize: StyleTheme.sp(14)
            }
            Text {
                width: parent.width
                text: Utils.txt("qtxwznrtz")
                color: StyleTheme.gray153Color
                font.pixelSize: StyleTheme.sp(13)
                wrapMode: Text.Wrap
                maximumLineCount: 10
                elide: Text.ElideRight
            }
            Text {
                objectName: "sampleArticle"
                text: Utils.txt("smsdzfw")
                color: StyleTheme.red246Color
                font.pixelSize: StyleTheme.sp(13)
                TapHandler { onTapped: postState.useSampleArticle() }
            }
        }
    }

    Row {
        id: bottomBar
        anchors { right: parent.right; bottom: parent.bottom; margins: StyleTheme.w(15) }
        height: StyleTheme.w(32)
        spacing: StyleTheme.w(10)
        EditorBarButton {
            objectName: "postPreview"
            width: StyleTheme.w(60)
            text: Utils.txt("yulan")
            onClicked: postState.preview()
        }
        EditorBarButton {
            objectName: "postPublish"
            width: StyleTheme.w(120)
            text: Utils.txt("fbtw")
            onClicked: postState.publish()
        }
    }

    MarkDownBodyFlows {
        id: bodyFlows
        toolView: editor
        uploadPicture: picked => postState.uploadPicture(picked)
    }
    MarkDownPreviewDialog {
        id: previewDialog
        title: Utils.txt("twyl")
        html: page.previewHtml
    }
    DraftOfferDialog {
        id: draftDialog
        draftState: postState
        message: Utils.txt("fxtzcg")
    }
    DraftLeaveDialog {
        id: leaveDialog
        draftState: postState
        message: Utils.txt("tzwfbl")
        onDecided: page.finish()
    }
}
