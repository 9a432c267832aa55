/*
 * Joins a paged reply list and a comment box around one head comment. Setting the comment points
 * the box at it and starts the list; submitting goes through the box to the subclass's send(), and
 * a success refreshes the list.
 */
#include "home/comments/reply_sheet_state.h"

#include "home/comments/comment_row_state.h"

ReplySheetState::ReplySheetState(const ListFields &fields, QObject *parent)
    : QObject(parent)
    , m_replies(new PagedListModel(fields, this))
    , m_box(new CommentBox(QString(), QString(), this))
{
    m_replies->setFetch([this](const PagedListRequest &request, QObject *context, ApiCallback done) {
        fetch(request.page, context, [done](const ApiReply &reply) {
            // A refusal is passed on as no answer, so the list never receives a refused reply's
            // data as a page.
            if (!reply || !reply->ok())
                return done(std::nullopt);
            done(reply);
        });
    });
}

void ReplySheetState::setComment(const QVariantMap &comment)
{
    if (m_comment == comment)
        return;
    m_comment = comment;
    // headId() may read the head comment, so m_comment has to be stored first. The list starts
    // last because fetch() can depend on it as well.
    m_box->setFallback(headId());
    m_box->setRestingHint(CommentRowState::replyHint(m_comment));
    emit commentChanged();
    m_replies->start();
}

void ReplySheetState::submit(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        m_box->clear();
        emit sendFinished(false);
        return;
    }
    m_box->send(
        [this, text](const QString &target, QObject *context, ApiCallback done) {
            send(target, text, context, std::move(done));
        },
        [this](bool ok) {
            // The new reply belongs at the end of the thread: ask for the first page again.
            if (ok)
                m_replies->refresh();
            emit sendFinished(ok);
        });
}
