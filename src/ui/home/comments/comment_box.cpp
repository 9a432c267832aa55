/*
 * Tracks whom the next comment answers and runs one send at a time. The overload taking a cid
 * wraps the content comment request and hands it to the general overload, which picks the target,
 * shows the loading toast and waits for the answer. A success clears the target before done runs.
 */
#include "comment_box.h"

#include "api/request_api.h"
#include "common/ui_utils.h"

CommentBox::CommentBox(const QString &restingHint, const QString &fallback, QObject *parent)
    : QObject(parent)
    , m_restingHint(restingHint)
    , m_fallback(fallback)
{
}

void CommentBox::setRestingHint(const QString &hint)
{
    if (m_restingHint == hint)
        return;
    m_restingHint = hint;
    emit targetChanged();
}

void CommentBox::requestReply(const QString &hint, const QString &id)
{
    if (hint.isEmpty()) {
        clear();
        return;
    }
    m_replying = true;
    m_hint = hint;
    m_target = id;
    emit targetChanged();
}

void CommentBox::clear()
{
    if (!m_replying)
        return;
    // All three fields change before the signal, so a slot reading target() or hint() already gets
    // the fallback and the resting hint.
    m_replying = false;
    m_target.clear();
    m_hint.clear();
    emit targetChanged();
}

bool CommentBox::send(const QVariant &cid, const QString &text, std::function<void(bool ok)> done)
{
    return send(
        [cid, text](const QString &target, QObject *context, ApiCallback answered) {
            reqReplayComment(cid, QVariant(target), text, context, std::move(answered));
        },
        std::move(done));
}

bool CommentBox::send(const Request &request, std::function<void(bool ok)> done)
{
    // A guest's text stays in the box for after the login. Whoever sent still hears that
    // nothing went, so that its send button is free again.
    if (m_sending || UiUtils::instance()->promptGuest()) {
        done(false);
        return false;
    }
    m_sending = true;
    emit sendingChanged();
    UiUtils *utils = UiUtils::instance();
    utils->startGif(utils->txt(QStringLiteral("fbioz")));
    request(target(), this, [this, done = std::move(done)](const ApiReply &reply) {
        UiUtils::instance()->closeAllOverlays();
        UiUtils::instance()->showText(reply ? reply->msg : QString());
        // The flag drops before done runs, so done may start another send from inside its own
        // call.
        m_sending = false;
        emit sendingChanged();
        const bool ok = reply && reply->ok();
        if (ok)
            clear();
        done(ok);
    });
    return true;
}
