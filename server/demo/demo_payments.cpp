/*
 * Serves a payment page for an order found by its token and completes the order when the page's
 * form is sent. order() reads the order and its product as one JSON object, page() draws it, and
 * confirm() changes the status and delivers through Wallet in a single transaction. For an unknown
 * token both return an empty QByteArray, which the caller has to tell apart from a page.
 */
#include "demo/demo_payments.h"

#include "api/api_support.h"
#include "db/wallet.h"

#include <QJsonObject>

namespace {
// A token of another length is turned down without a query. Because of the join, an order whose
// product row is gone counts as not found too.
QJsonObject order(ServerDb &db, const QString &token)
{
    if (token.size() != 32)
        return {};
    return db.object(QStringLiteral("SELECT json_object('id', o.id, 'user', o.user_id, 'descp', o.descp, 'amount', o.amount, "
                                    "'status', o.status, 'coins', p.coins, 'days', p.vip_days, 'level', p.vip_level) "
                                    "FROM orders o JOIN products p ON p.id = o.product_id WHERE o.pay_token = ?1"),
                     {token});
}

// Escapes the title but inserts body as markup, so callers escape the values they put into it.
// Both go in through one arg() call, which does not scan inserted text again: a "%2" inside the
// title stays as it is.
QByteArray html(const QString &title, const QString &body)
{
    return QStringLiteral("<!doctype html><html lang=\"zh\"><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;max-width:420px;margin:60px auto;text-align:center}"
                          "button{background:#f64a52;color:#fff;border:0;border-radius:6px;padding:12px 40px;font-size:16px}"
                          "</style></head><body><h2>%1</h2>%2</body></html>")
        .arg(title.toHtmlEscaped(), body)
        .toUtf8();
}
} // namespace

QByteArray DemoPayments::page(ServerDb &db, const QString &token)
{
    const QJsonObject found = order(db, token);
    if (found.isEmpty())
        return {};
    const QString what = QStringLiteral("<p>%1</p><p>￥%2</p>")
                             .arg(found.value(QStringLiteral("descp")).toString().toHtmlEscaped(),
                                  found.value(QStringLiteral("amount")).toString().toHtmlEscaped());
    if (found.value(QStringLiteral("status")).toInt() == 1)
        return html(QStringLiteral("订单已支付"), what);
    // The form names no action, so the browser posts to the address this page was loaded from.
    return html(QStringLiteral("演示支付"),
                what + QStringLiteral("<form method=\"post\"><button type=\"submit\">确认支付（演示）</button></form>"
                                      "<p>这是演示服务器的支付页，不会产生真实扣款。</p>"));
}

QByteArray DemoPayments::confirm(ServerDb &db, const QString &token)
{
    const QJsonObject found = order(db, token);
    if (found.isEmpty())
        return {};
    const qint64 user = found.value(QStringLiteral("user")).toInteger();
    bool delivered = false;
    try {
        delivered = db.sql().transaction([&] {
            // Only the request that moves the order out of "pending" delivers it.
            ApiSupport::mustWrite(db.sql(), QStringLiteral("UPDATE orders SET status = 1 WHERE pay_token = ?1 AND status = 0"),
                                  {token});
            // A second confirmation finds status 1, changes no row and delivers nothing; delivered
            // stays false and the answer says the order is already paid.
            if (db.sql().changes() != 1)
                return false;
        // This page stands where a payment provider's confirmation would: what it delivers counts as paid.
            Wallet::credit(db, user, found.value(QStringLiteral("coins")).toInteger(), Wallet::Origin::Paid,
                           QStringLiteral("充值"), found.value(QStringLiteral("descp")).toString());
            // No test for the kind of product is needed: credit() returns at once for 0 coins and
            // extendMembership() for 0 days.
            Wallet::extendMembership(db, user, found.value(QStringLiteral("level")).toInt(),
                                     found.value(QStringLiteral("days")).toInteger());
            return true;
        });
    } catch (const ApiRefusal &failure) {
        // Rolled back: the order is still pending and this page can be sent again.
        return html(QStringLiteral("支付未完成"), QStringLiteral("<p>%1</p>").arg(failure.msg.toHtmlEscaped()));
    }
    return html(delivered ? QStringLiteral("支付成功") : QStringLiteral("订单已支付"),
                QStringLiteral("<p>请回到应用查看。</p>"));
}
