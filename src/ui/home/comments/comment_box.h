#pragma once

#include "records/response_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <functional>

// The comment box under a list of comments (the article and post pages, the replies sheets): whom
// the next text answers and the hint that says so, and the one send in flight. A send goes to
// the reply target, or to fallback (the article itself, the sheet's head comment) when none is
// set; the target is kept when the send fails, so trying again answers the same comment.
class CommentBox : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the page that shows the box")
    Q_PROPERTY(bool replying READ replying NOTIFY targetChanged)
    Q_PROPERTY(QString target READ target NOTIFY targetChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY targetChanged)
    // A send is on its way; another waits for its answer.
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
public:
    // restingHint: the hint shown while no reply target is set.
    CommentBox(const QString &restingHint, const QString &fallback, QObject *parent);

    bool replying() const { return m_replying; }
    QString target() const { return m_replying ? m_target : m_fallback; }
    QString hint() const { return m_replying ? m_hint : m_restingHint; }
    bool sending() const { return m_sending; }

    void setFallback(const QString &fallback) { m_fallback = fallback; }
    void setRestingHint(const QString &hint);

    // A row asks to answer comment id with hint; an empty hint clears the target.
    Q_INVOKABLE void requestReply(const QString &hint, const QString &id);
    Q_INVOKABLE void clear();
    // Sends to the target through request, with the loading toast and the server's message
    // after it; done(ok) follows. False, with done(false) at once, when nothing was sent: a
    // send is already on its way, or the user is a guest (the login prompt shows).
    using Request = std::function<void(const QString &target, QObject *context, ApiCallback done)>;
    bool send(const Request &request, std::function<void(bool ok)> done);
    // The same for text as a comment of content cid.
    bool send(const QVariant &cid, const QString &text, std::function<void(bool ok)> done);

signals:
    void targetChanged();
    void sendingChanged();

private:
    QString m_restingHint;
    QString m_fallback;
    bool m_replying = false;
    QString m_target;
    QString m_hint;
    bool m_sending = false;
};
