#pragma once

#include "common/money_retry.h"

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

// A post's club subscription as its subscribe controls run it (the post item, the post detail
// page): the checks before the sheet, the sheet, and the join request with its outcome written
// into the post record ("is_fans", and the full "content" the answer carries). One join at a
// time: while one is in flight, taps and confirmations send nothing. A join that went through
// is told to every page that shows the author (the "clubJoined" event with the author's "aff"),
// since the membership is the author's, not the post's.
class ClubJoin : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The post record; edited in place after a join.
    Q_PROPERTY(QVariantMap post READ post WRITE setPost NOTIFY postChanged)
    Q_PROPERTY(bool subscribed READ subscribed NOTIFY postChanged)
    Q_PROPERTY(bool joining READ joining NOTIFY joiningChanged)
public:
    explicit ClubJoin(QObject *parent = nullptr);

    QVariantMap post() const { return m_post; }
    void setPost(const QVariantMap &post);
    bool subscribed() const;
    bool joining() const { return m_joining; }

    // The record the sheet is opened with: the post with the club's prices ("clubs", each 0 when
    // absent) copied into its "user" record, when the post carries them.
    static QVariantMap sheetRecord(const QVariantMap &post);

    // The subscribe control's tap: one's own club shows "bdyuezj"; a subscribed post or a join in
    // flight do nothing; otherwise the sheet opens.
    Q_INVOKABLE void subscribe();
    // The sheet's confirmation: a new purchase, the join request for the author aff and the
    // period type.
    void confirm(qint64 aff, const QString &type);

signals:
    void postChanged();
    void joiningChanged();
    // The server took the join; the post record says so already.
    void joined();

private:
    void setJoining(bool joining);
    // The join request of the purchase under way; also the retry after a lost answer.
    void send(qint64 aff, const QString &type);
    // The join went through: the post record, the balance and every page showing the author.
    void applyJoined(qint64 aff, const QVariant &postId, const QJsonObject &data);
    // After no answer: whether the post's detail now says subscribed.
    void recheck(const QVariant &postId, qint64 aff, std::function<void(bool)> done);

    QVariantMap m_post;
    bool m_joining = false;
    MoneyRetry m_purchase;
};
