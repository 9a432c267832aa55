#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

// A post's club subscription as its subscribe controls run it (the post item, the post detail
// page): the checks before the sheet, the sheet, and the join request with its outcome written
// into the post record ("is_fans", and the full "content" the answer carries). One join at a
// time: while one is in flight, taps and confirmations send nothing.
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
    // The sheet's confirmation: the join request for the author aff and the period type, with
    // the balance the price leaves.
    void confirm(qint64 aff, const QString &type, qint64 balanceLeft);

signals:
    void postChanged();
    void joiningChanged();
    // The server took the join; the post record says so already.
    void joined();

private:
    void setJoining(bool joining);

    QVariantMap m_post;
    bool m_joining = false;
};
