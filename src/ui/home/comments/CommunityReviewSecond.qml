import QtQuick
import Vexa

// Every reply to one comment of an article or series, shown in a bottom sheet.
ReplySheetFrame {
    id: sheet
    objectName: "contentReplySheet"
    // The head comment record, and the content it belongs to.
    property var comment: ({})
    property string contentId: "0"

    sheetState: ContentReplySheetState {
        contentId: sheet.contentId
        comment: sheet.comment
    }
    headRow: Component {
        HomeCommentsPage {
            x: StyleTheme.w(13)
            width: sheet.rowWidth
            comment: sheet.comment
            secondLevel: true
            head: true
            replyRequest: function(hint, coid) { sheet.askReply(hint, coid) }
            commentBox: sheet.boxOpener
        }
    }
    replyRow: Component {
        HomeCommentsPage {
            x: StyleTheme.w(13)
            width: sheet.rowWidth
            comment: model.comment
            secondLevel: true
            replyRequest: function(hint, coid) { sheet.askReply(hint, coid) }
            commentBox: sheet.boxOpener
            onCommentEdited: edited => sheet.sheetState.replies.updateItem(index, { comment: edited })
        }
    }
}
