/*
 * Supplies the content comment's ids and requests to the shared sheet, which decides when to page
 * and send. Both requests read contentId() when they are made, so a changed id applies from the
 * next one.
 */
#include "home/comments/content_reply_sheet_state.h"

#include "api/request_api.h"
#include "home/comments/comment_row_state.h"

ContentReplySheetState::ContentReplySheetState(QObject *parent)
    : ReplySheetState(CommentRowState::listFields(), parent)
{
}

QString ContentReplySheetState::contentId() const
{
    // "0" counts as not given, like an empty id: with "0" set and a head comment whose "cid" is
    // 77, requests use 77.
    if (!m_contentId.isEmpty() && m_contentId != QLatin1String("0"))
        return m_contentId;
    return comment().value(QStringLiteral("cid")).toString();
}

void ContentReplySheetState::setContentId(const QString &id)
{
    if (m_contentId == id)
        return;
    m_contentId = id;
    emit commentChanged();
}

QString ContentReplySheetState::headId() const
{
    return comment().value(QStringLiteral("coid")).toString();
}

void ContentReplySheetState::fetch(int page, QObject *context, ApiCallback done)
{
    reqReplayList(QVariant(contentId()), QVariant(headId()), page, context, std::move(done));
}

void ContentReplySheetState::send(const QString &target, const QString &text, QObject *context, ApiCallback done)
{
    reqReplayComment(QVariant(contentId()), QVariant(target), text, context, std::move(done));
}
