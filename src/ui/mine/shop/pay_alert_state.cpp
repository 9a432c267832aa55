/*
 * Turns a product's raw pay list into display rows and keeps the chosen one. Setting the product
 * rebuilds the rows and picks the first; submit() hands the whole product and the chosen channel
 * to the shared NVideoURLMinxin, whose in-flight flag also decides canSubmit().
 */
#include "mine/shop/pay_alert_state.h"

#include "app/utils.h"
#include "mine/shop/nvideourl_minxin.h"

PayAlertState::PayAlertState(QObject *parent)
    : QObject(parent)
{
    connect(NVideoURLMinxin::instance(), &NVideoURLMinxin::payingChanged, this, &PayAlertState::canSubmitChanged);
}

void PayAlertState::setProduct(const QVariantMap &product)
{
    m_product = product;
    m_payWays.clear();
    for (const QVariant &entry : product.value(QStringLiteral("pay")).toList()) {
        const QVariantMap way = entry.toMap();
        const QString channel = way.value(QStringLiteral("channel")).toString();
        // pay() refuses an empty channel, so such an entry gets no row. Indexes count the rows
        // kept: of "alipay", "", "wechat", index 1 is "wechat".
        if (channel.isEmpty())
            continue;
        m_payWays.append(QVariantMap{{QStringLiteral("channel"), channel},
                                     {QStringLiteral("name"), way.value(QStringLiteral("name")).toString()},
                                     {QStringLiteral("icon"), NVideoURLMinxin::channelIcon(channel)}});
    }
    m_selectedIndex = m_payWays.isEmpty() ? -1 : 0;
    // The signals wait until rows and index agree, so a handler never reads an old index against
    // new rows.
    emit productChanged();
    emit selectedIndexChanged();
    emit canSubmitChanged();
}

QString PayAlertState::amountText() const
{
    return m_product.value(QStringLiteral("promo_price_yuan")).toString() + Utils::txt(QStringLiteral("rmbd"));
}

bool PayAlertState::canSubmit() const
{
    return m_selectedIndex >= 0 && !NVideoURLMinxin::instance()->paying();
}

void PayAlertState::select(int index)
{
    if (index < 0 || index >= m_payWays.size() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    // canSubmit() can't change here: where there are rows, an index of 0 or more was already
    // chosen.
    emit selectedIndexChanged();
}

bool PayAlertState::submit()
{
    if (m_selectedIndex < 0)
        return false;
    // A payment already in flight isn't tested here; pay() does that and returns false.
    return NVideoURLMinxin::instance()->pay(m_product, m_payWays.at(m_selectedIndex).toMap().value(QStringLiteral("channel")).toString());
}
