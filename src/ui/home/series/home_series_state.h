#pragma once

#include "common/money_retry.h"
#include "home/article/home_content_detail_state.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The series page's state: the article frame's state loaded from the series answer, plus the
// series record ("skits"), the current episode and the purchases. A purchase acts once: from
// its dialog until its answer (or, after a lost answer, until it is settled) every further
// play, buy or unlock-all tap is ignored.
class HomeSeriesState : public HomeContentDetailState
{
    Q_OBJECT
    QML_ELEMENT
    // The "skits" record of the answer, with the edits of purchases.
    Q_PROPERTY(QVariantMap series READ series NOTIFY seriesChanged)
    // The unlock-all button: the series is sold whole, has episodes and is not owned yet.
    Q_PROPERTY(bool canUnlockAll READ canUnlockAll NOTIFY seriesChanged)
    // One map per episode tile: "number", "pre" (announced), "paid", "price" (the tag's
    // text, empty when paid) and "current".
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY seriesChanged)
    // The poster's episode: -1 when the series has none.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY seriesChanged)
    Q_PROPERTY(QString currentThumb READ currentThumb NOTIFY seriesChanged)
    // A purchase dialog is open or its request is in flight.
    Q_PROPERTY(bool purchasing READ purchasing NOTIFY purchasingChanged)
public:
    explicit HomeSeriesState(QObject *parent = nullptr);

    QVariantMap series() const;
    bool canUnlockAll() const;
    QVariantList tiles() const;
    int currentIndex() const;
    QString currentThumb() const;
    bool purchasing() const { return m_purchasing; }

    // The player's route for an episode record: its poster and its address, each encoded.
    static QString playerRoute(const QVariantMap &episode);

public slots:
    // The poster's tap, after the comment box had been closed: plays the current episode, or
    // offers to buy it.
    void playCurrent();
    // An episode tile's tap: an announced episode does nothing; another one becomes the current
    // episode and, with play (the comment box was not open), plays or is offered.
    void tapEpisode(int index, bool play = true);
    // The unlock-all button's tap, after the comment box had been closed.
    void unlockAll();

signals:
    void seriesChanged();
    void purchasingChanged();

protected:
    void requestDetail(QObject *context, ApiCallback done) override;
    void applyArticle(const QVariantMap &data) override;

private:
    QVariantList episodes() const;
    int indexOf(const QVariant &id) const;
    QVariantMap episodeById(const QVariant &id) const;
    void playOrBuy(const QVariantMap &episode);
    // The purchase dialog for a price: the shortage dialog (to the gold page) when the balance
    // does not cover the charge, else the price dialog whose confirmation calls buy with the
    // balance that will remain.
    void offerPurchase(qint64 price, std::function<void()> buy);
    // The unlock requests of the purchase under way; also its retries after a lost answer.
    void buyEpisode(const QVariant &id);
    void buySeries();
    // An episode just bought: the player, a moment later, once its address is there.
    void playBought(const QVariant &id);
    // An episode marked playable without an address: the answer again, then the player or a
    // notice.
    void fetchAddress(const QVariant &id);
    // A money request that got no answer may have gone through: the balance and the series are
    // asked for again; when bought() then holds the purchase was made (onBought goes on with
    // it), otherwise the user may retry the same purchase.
    void afterSilence(std::function<void()> retry, std::function<bool()> bought, std::function<void()> onBought = {});
    void setPurchasing(bool purchasing);

    // The current episode by its id, so that a reload keeps it when it is still listed.
    QVariant m_currentId;
    bool m_purchasing = false;
    bool m_fetchingAddress = false;
    MoneyRetry m_purchase;
};
