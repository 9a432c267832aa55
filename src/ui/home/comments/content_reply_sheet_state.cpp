#include "home/comments/content_reply_sheet_state.h"

#include "api/request_api.h"
#include "common/ui_utils.h"
#include "home/comments/comment_row_state.h"

ContentReplySheetState::ContentReplySheetState(QObject *parent)
    : QObject(parent)
    , m_replies(new PagedListModel(CommentRowState::listFields(), this))
    , m_box(new CommentBox(QString(), QString(), this))
{
    m_replies->setFetch([this](const PagedListRequest &request, QObject *context, ApiCallback done) {
        reqReplayList(QVariant(contentId()), QVariant(headCoid()), request.page, context, [done](const ApiReply &reply) {
            if (!reply || !reply->ok())
                return done(std::nullopt);
            done(reply);
        });
    });
}

void ContentReplySheetState::setComment(const QVariantMap &comment)
{
    if (m_comment == comment)
        return;
    m_comment = comment;
    m_box->setFallback(headCoid());
    m_box->setRestingHint(CommentRowState::replyHint(m_comment));
    emit commentChanged();
    m_replies->start();
}

QString ContentReplySheetState::contentId() const
{
    if (!m_contentId.isEmpty() && m_contentId != QLatin1String("0"))
        return m_contentId;
    return m_comment.value(QStringLiteral("cid")).toString();
}

void ContentReplySheetState::setContentId(const QString &id)
{
    if (m_contentId == id)
        return;
    m_contentId = id;
    emit commentChanged();
}

QString ContentReplySheetState::headCoid() const
{
    return m_comment.value(QStringLiteral("coid")).toString();
}

void ContentReplySheetState::submit(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        m_box->clear();
        emit sendFinished(false);
        return;
    }
    m_box->send(QVariant(contentId()), text, [this](bool ok) {
        // The new reply belongs at the end of the thread: ask for the first page again.
        if (ok)
            m_replies->refresh();
        emit sendFinished(ok);
    });
}
