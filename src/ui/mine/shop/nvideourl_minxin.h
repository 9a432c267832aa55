#pragma once

#include "common/money_retry.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

// The payment sheet that both purchase pages open (showPayAlert) and the payment it sends: a
// coin exchange ("money") or an online order whose payment page opens in the system browser.
// One payment at a time: while one is in flight (or its lost answer is being settled) every
// further submit is ignored, whichever sheet it comes from. The answers are handled here, so a
// sheet closed meanwhile still has its loading overlay closed and the user reloaded.
class NVideoURLMinxin : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool paying READ paying NOTIFY payingChanged)
public:
    static NVideoURLMinxin *instance();
    static NVideoURLMinxin *create(QQmlEngine *, QJSEngine *);

    bool paying() const { return m_paying; }

    // The sheet for product, with the payment notes under it; gives the sheet's overlay id.
    Q_INVOKABLE int showPayAlert(const QVariantMap &product, const QString &notes);
    // Pays product by channel; false, with nothing sent, while a payment is in flight or when
    // there is no product or channel to pay with.
    Q_INVOKABLE bool pay(const QVariantMap &product, const QString &channel);
    // A pay way's icon picture; empty for a channel without one.
    static QString channelIcon(const QString &channel);

signals:
    void payingChanged();

private:
    explicit NVideoURLMinxin(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    // The request of the purchase under way: first sent, or retried with the same key.
    void send(qint64 productId, const QString &channel);
    void exchange(qint64 productId);
    void createPaying(qint64 productId, const QString &channel);
    void afterSilence(qint64 productId, const QString &channel);
    void setPaying(bool paying);

    bool m_paying = false;
    MoneyRetry m_purchase;
};
