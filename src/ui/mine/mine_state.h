#pragma once

#include "store/util_eventbus.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

// The user center: who the user is, balances, the server's navigation adverts, the entries
// into the other pages of the user center and the unread count. Shows the loading view until
// its first fetch (the user, then the unread counts) ends, whatever the outcome; a refresh
// runs the same fetch without the loading view. It redraws whenever the stored user changes
// (an edit on the settings page, a login elsewhere) and on the "login", "logout" and "unread"
// events.
class MineState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QVariantMap user READ user NOTIFY userChanged)
    Q_PROPERTY(bool guest READ guest NOTIFY userChanged)
    Q_PROPERTY(QString uid READ uid NOTIFY userChanged)
    Q_PROPERTY(qint64 money READ money NOTIFY userChanged)
    Q_PROPERTY(qint64 clubNumber READ clubNumber NOTIFY userChanged)
    // The unread replies as the comment entry's badge shows them; empty for no badge.
    Q_PROPERTY(QString unreadBadge READ unreadBadge NOTIFY userChanged)
    // The navigation adverts: the small ones in their order (ad2, then ad1), and the large one,
    // which shows only above small ones (empty otherwise).
    Q_PROPERTY(QVariantList smallAds READ smallAds NOTIFY userChanged)
    Q_PROPERTY(QVariantMap bigAd READ bigAd NOTIFY userChanged)
    // [{"icon", "title", "route"}], fixed when the state is made.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
public:
    explicit MineState(QObject *parent = nullptr);
    ~MineState() override;

    bool loading() const { return m_loading; }
    QVariantMap user() const { return m_user; }
    bool guest() const;
    QString uid() const;
    qint64 money() const;
    qint64 clubNumber() const;
    QString unreadBadge() const;
    QVariantList smallAds() const { return m_smallAds; }
    QVariantMap bigAd() const { return m_bigAd; }
    QVariantList entries() const { return m_entries; }

    static QString badgeFor(std::optional<qint64> unread);

public slots:
    // Asks for the user, then the unread counts; fetched() tells that both answered.
    void fetch();
    // The community card: the user's club page, or the login prompt for a guest.
    void openCommunity();

signals:
    void loadingChanged();
    void userChanged();
    void fetched();

private:
    void redraw();

    bool m_loading = true;
    QVariantMap m_user;
    QVariantList m_smallAds;
    QVariantMap m_bigAd;
    QVariantList m_entries;
    UtilEventbus::Subscription m_subscription = 0;
};
