/*
 * Binds the generic reply sheet to the post comment requests. Replies are fetched by the head
 * comment's id, while answers go out under the post id, which must therefore be set before a send.
 */
#include "community/post/post_reply_sheet_state.h"

#include "api/request_api.h"
#include "community/post/post_comment_row_state.h"

PostReplySheetState::PostReplySheetState(QObject *parent)
    : ReplySheetState(PostCommentRowState::listFields(), parent)
{
}

void PostReplySheetState::setPostId(const QString &id)
{
    if (m_postId == id)
        return;
    m_postId = id;
    // The post id shares its notify signal with the comment.
    emit commentChanged();
}

QString PostReplySheetState::headId() const
{
    return comment().value(QStringLiteral("id")).toString();
}

void PostReplySheetState::fetch(int page, QObject *context, ApiCallback done)
{
    reqPostReplayList(QVariant(headId()), page, context, std::move(done));
}

void PostReplySheetState::send(const QString &target, const QString &text, QObject *context, ApiCallback done)
{
    reqPostReplayComment(QVariant(m_postId), QVariant(target), QVariant(text), QVariant(), context, std::move(done));
}
