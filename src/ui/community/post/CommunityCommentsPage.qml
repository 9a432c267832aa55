import QtQuick
import Vexa

// One post comment: the comment row of contents with the post's media under the text. A tap on
// an advert comment opens the advert instead of answering it; the all-replies line opens the
// replies sheet of the post.
HomeCommentsPage {
    id: row
    property string postId: "0"
    readonly property PostCommentRowState postState: rowState

    stateType: Component { PostCommentRowState {} }
    mediaSection: Component {
        PostCommentMedia {
            rowState: row.postState
            guarded: function(action) { row.guarded(action) }
        }
    }
    bodyTap: function() {
        if (Object.keys(row.postState.advert).length > 0)
            row.guarded(function () { Utils.openRoute(row.postState.advertRoute()) })
        else
            row.askReply(row.postState.comment)
    }
    onAllRepliesRequested: (comment) => Utils.showSheet("CommunityPostReviewSecond", { comment: comment, postId: row.postId })
}
