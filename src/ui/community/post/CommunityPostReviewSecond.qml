import QtQuick
import Vexa

// Every reply to one comment of a post, shown in a bottom sheet.
ReplySheetFrame {
    id: sheet
    objectName: "postReplySheet"
    // The head comment record, and the post it belongs to.
    property var comment: ({})
    property string postId: "0"

    sheetState: PostReplySheetState {
        postId: sheet.postId
        comment: sheet.comment
    }
    headRow: Component {
        CommunityCommentsPage {
            x: StyleTheme.w(13)
            width: sheet.rowWidth
            comment: sheet.comment
            postId: sheet.postId
            secondLevel: true
            head: true
            replyRequest: function(hint, id) { sheet.askReply(hint, id) }
            commentBox: sheet.boxOpener
        }
    }
    replyRow: Component {
        CommunityCommentsPage {
            x: StyleTheme.w(13)
            width: sheet.rowWidth
            comment: model.comment
            postId: sheet.postId
            secondLevel: true
            replyRequest: function(hint, id) { sheet.askReply(hint, id) }
            commentBox: sheet.boxOpener
            onCommentEdited: edited => sheet.sheetState.replies.updateItem(index, { comment: edited })
        }
    }
}
