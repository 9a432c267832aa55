import QtQuick
import Vexa

// Every reply to one comment of an article or series, shown in a bottom sheet: the head
// comment, its replies page by page, and a comment box that answers the head comment unless a
// reply's text or chip chose another.
Item {
    id: sheet
    objectName: "contentReplySheet"
    // The head comment record, and the content it belongs to.
    property var comment: ({})
    property string contentId: "0"
    property var boxOpener: function(open) { return false }
    property var pendingSend: null
    signal closeRequested()

    ContentReplySheetState {
        id: sheetState
        contentId: sheet.contentId
        comment: sheet.comment
        onSendFinished: ok => {
            const done = sheet.pendingSend
            sheet.pendingSend = null
            if (done)
                done(ok)
        }
    }

    Item {
        id: headLine
        width: parent.width
        height: StyleTheme.w(50)
        Text {
            anchors.centerIn: parent
            text: Utils.txt("gdhf")
            color: StyleTheme.black31Color
            font.pixelSize: StyleTheme.sp(16)
            font.weight: Font.Medium
        }
        LocalPNG {
            objectName: "sheetClose"
            x: StyleTheme.w(16)
            anchors.verticalCenter: parent.verticalCenter
            name: "ko_close_gray_n"
            width: StyleTheme.w(11); height: width
            MouseArea {
                anchors.fill: parent
                anchors.margins: -StyleTheme.w(12)
                onClicked: sheet.closeRequested()
            }
        }
    }

    InputContainer {
        id: input
        objectName: "sheetInput"
        anchors { left: parent.left; right: parent.right; top: headLine.bottom; bottom: parent.bottom }
        hint: sheetState.box.hint
        submit: function(text, done) {
            sheet.pendingSend = done
            sheetState.submit(text)
        }
        onEventComplete: opener => sheet.boxOpener = opener
        onOutEventComplete: sheetState.box.clear()

        PagedListView {
            id: list
            objectName: "replyList"
            anchors.fill: parent
            pagedModel: sheetState.replies
            canRefresh: false
            listHeader: Component {
                HomeCommentsPage {
                    x: StyleTheme.w(13)
                    width: list.width - 2 * StyleTheme.w(13)
                    comment: sheet.comment
                    secondLevel: true
                    head: true
                    replyRequest: function(hint, coid) { sheet.askReply(hint, coid) }
                    commentBox: sheet.boxOpener
                }
            }
            delegate: HomeCommentsPage {
                x: StyleTheme.w(13)
                width: list.width - 2 * StyleTheme.w(13)
                comment: model.comment
                secondLevel: true
                replyRequest: function(hint, coid) { sheet.askReply(hint, coid) }
                commentBox: sheet.boxOpener
                onCommentEdited: edited => sheetState.replies.updateItem(index, { comment: edited })
            }
        }
    }

    function askReply(hint, coid) {
        sheetState.box.requestReply(hint, String(coid))
        sheet.boxOpener(true)
    }
}
