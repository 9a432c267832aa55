#include "mine/shop/nvideourl_minxin.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "common/ui_utils.h"

#include <QHash>
#include <QJsonObject>

NVideoURLMinxin *NVideoURLMinxin::instance()
{
    static NVideoURLMinxin *minxin = new NVideoURLMinxin();
    return minxin;
}

NVideoURLMinxin *NVideoURLMinxin::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QString NVideoURLMinxin::channelIcon(const QString &channel)
{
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
    const qint64 productId = product.value(QStringLiteral("id")).toLongLong();
    if (m_paying || productId <= 0 || channel.isEmpty())
        return false;
    setPaying(true);
    UiUtils::instance()->showSLoading(Utils::txt(QStringLiteral("zzqqzf")));
    if (channel == QLatin1String("money"))
        exchange(productId);
    else
        createPaying(productId, channel);
    return true;
}

void NVideoURLMinxin::exchange(qint64 productId)
{
    reqOrderExchange(productId, this, [this](const ApiReply &reply) {
        setPaying(false);
        UiUtils *utils = UiUtils::instance();
        utils->closeAllOverlays();
        // Without an answer the coins may or may not have gone: the user's record tells, rather
        // than a second submit.
        if (!reply || reply->ok())
            reqUserInfo(this, [](const ApiReply &) {});
        if (!reply)
            utils->showText(Utils::txt(QStringLiteral("dhhs")));
        else if (reply->ok())
            utils->showText(Utils::txt(QStringLiteral("dhhc")));
        else
            utils->showText(reply->msg);
    });
}

void NVideoURLMinxin::createPaying(qint64 productId, const QString &channel)
{
    reqCreatePaying(channel, productId, this, [this](const ApiReply &reply) {
        setPaying(false);
        UiUtils *utils = UiUtils::instance();
        utils->closeAllOverlays();
        if (!reply || !reply->ok() || !reply->data.isObject()) {
            utils->showText(reply ? reply->msg : QString());
            return;
        }
        const QString payUrl = reply->data.toObject().value(QStringLiteral("payUrl")).toString();
        if (payUrl.isEmpty())
            utils->showText(Utils::txt(QStringLiteral("cddsb")));
        else
            utils->openURL(payUrl); // web addresses only; anything else shows "wzcw"
    });
}

void NVideoURLMinxin::setPaying(bool paying)
{
    if (paying == m_paying)
        return;
    m_paying = paying;
    emit payingChanged();
}
