/*
 * Carries a purchase from the tap to its settled answer. pay() takes the in-flight flag and begins
 * the purchase, send() puts up the loading overlay and picks the coin exchange or the online
 * order, and the reply handler takes the overlay down. An answer, accepted or refused, ends the
 * purchase and releases the flag. A lost answer goes to afterSilence(), which can lead back to
 * send() without a new begin(), so m_paying and m_purchase span all tries of one purchase.
 */
#include "mine/shop/nvideourl_minxin.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "common/ui_utils.h"

#include <QHash>
#include <QJsonObject>

NVideoURLMinxin *NVideoURLMinxin::instance()
{
    // Built on the first call and never deleted, so pointers and connections to it hold until the
    // process ends.
    static NVideoURLMinxin *minxin = new NVideoURLMinxin();
    return minxin;
}

NVideoURLMinxin *NVideoURLMinxin::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would own the singleton and delete it on shutdown, while C++
    // callers still reach it through instance().
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QString NVideoURLMinxin::channelIcon(const QString &channel)
{
    // The lookup is exact and case-sensitive; value() gives an empty string for a key that isn't
    // listed.
    static const QHash<QString, QString> icons{
        {QStringLiteral("alipay"), QStringLiteral("ko_xfb_n")}, {QStringLiteral("wechat"), QStringLiteral("ko_mx_n")},
        {QStringLiteral("bankcard"), QStringLiteral("ko_yt_n")}, {QStringLiteral("usdt"), QStringLiteral("ko_us_n")},
        {QStringLiteral("agent"), QStringLiteral("ko_agn_n")},   {QStringLiteral("money"), QStringLiteral("ko_con_n")},
        {QStringLiteral("ecny"), QStringLiteral("ko_ecny_n")},
    };
    return icons.value(channel);
}

int NVideoURLMinxin::showPayAlert(const QVariantMap &product, const QString &notes)
{
    return UiUtils::instance()->showSheet(QStringLiteral("PayAlertSheet"),
                                          {{QStringLiteral("product"), product}, {QStringLiteral("notes"), notes}});
}

bool NVideoURLMinxin::pay(const QVariantMap &product, const QString &channel)
{
    // A missing or non-numeric id converts to 0, so the test below refuses it together with
    // negative ids.
    const qint64 productId = product.value(QStringLiteral("id")).toLongLong();
    if (m_paying || productId <= 0 || channel.isEmpty())
        return false;
    // The flag goes up before the request leaves, so a second tap is refused even while no answer
    // can have come yet.
    setPaying(true);
    // Must come before send(), which passes m_purchase.key() to the request. It runs once per
    // accepted payment; a repeat after a lost answer enters at send() and skips it.
    m_purchase.begin();
    send(productId, channel);
    return true;
}

void NVideoURLMinxin::send(qint64 productId, const QString &channel)
{
    // Shown on every try, since the reply handlers close all overlays each time, a lost answer
    // included.
    UiUtils::instance()->showSLoading(Utils::txt(QStringLiteral("zzqqzf")));
    // Only "money" is settled in coins. Every other channel, even one without an icon, becomes an
    // online order and its name is passed on to the server request.
    if (channel == QLatin1String("money"))
        exchange(productId);
    else
        createPaying(productId, channel);
}

// Entered with the purchase not ended and m_paying still true, so pay() keeps refusing until the
// last callback releases the flag. The first callback reports false at once without asking the
// server; the second repeats the request with the same product and channel.
void NVideoURLMinxin::afterSilence(qint64 productId, const QString &channel)
{
    // What a payment buys shows in the user's record, which is fetched again in any case; whether
    // this one went through cannot be told from it, so the user may send it again, as the same
    // purchase.
    m_purchase.afterSilence(
        this, [](auto done) { done(false); }, [this, productId, channel] { send(productId, channel); },
        [this] { setPaying(false); });
}

void NVideoURLMinxin::exchange(qint64 productId)
{
    reqOrderExchange(productId, m_purchase.key(), this, [this, productId](const ApiReply &reply) {
        UiUtils *utils = UiUtils::instance();
        // Comes before any message or retry question, which would otherwise be closed along with
        // the loading overlay.
        utils->closeAllOverlays();
        // A null reply means no answer came, and the coins may already be spent. The purchase
        // therefore stays open here, unlike for a refusal, which is an answer.
        if (!reply)
            return afterSilence(productId, QStringLiteral("money"));
        m_purchase.end();
        setPaying(false);
        if (!reply->ok()) {
            utils->showText(reply->msg);
            return;
        }
        // The membership bought is in the user's record.
        reqUserInfo(this, [](const ApiReply &) {});
        utils->showText(Utils::txt(QStringLiteral("dhhc")));
    });
}

void NVideoURLMinxin::createPaying(qint64 productId, const QString &channel)
{
    reqCreatePaying(channel, productId, m_purchase.key(), this, [this, productId, channel](const ApiReply &reply) {
        UiUtils *utils = UiUtils::instance();
        utils->closeAllOverlays();
        if (!reply)
            return afterSilence(productId, channel);
        m_purchase.end();
        setPaying(false);
        // A success whose data isn't an object has no payment page to open, so it ends like a
        // refusal, with the reply's message.
        if (!reply->ok() || !reply->data.isObject()) {
            utils->showText(reply->msg);
            return;
        }
        // A missing payUrl, or one that isn't a string, reads as an empty string and gets the
        // failure text below.
        const QString payUrl = reply->data.toObject().value(QStringLiteral("payUrl")).toString();
        if (payUrl.isEmpty())
            utils->showText(Utils::txt(QStringLiteral("cddsb")));
        else
            utils->openURL(payUrl); // web addresses only; anything else shows "wzcw"
    });
}

void NVideoURLMinxin::setPaying(bool paying)
{
    // Listeners hear real changes only; each open sheet passes this signal on as its own
    // canSubmitChanged.
    if (paying == m_paying)
        return;
    m_paying = paying;
    emit payingChanged();
}
