/*
 * Sells memberships and coins: it lists the products, opens orders to be paid with money and
 * exchanges coins for a membership. Both ways of buying fetch the item through product() and hand
 * their work to MoneyOnce::run() together with the values that identify the purchase.
 * createPaying() leaves an order with status 0 and the address of its payment page, while
 * exchange() takes the coins at once and writes an order with status 1. orderList() shows both
 * kinds.
 */
#include "api/api_support.h"
#include "api/money_once.h"
#include "db/passwords.h"
#include "db/wallet.h"

#include <QJsonDocument>
#include <QRandomGenerator>

namespace {
// Whole-number arithmetic keeps the amount exact, and the remainder is padded to two digits: 1905
// gives "19.05" and 5 gives "0.05". The cents are expected not to be negative.
QString yuan(qint64 cents)
{
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

ApiAnswer goodsList(ApiRequest &request)
{
    const qint64 type = request.integer(QStringLiteral("type"));
    if (type != 1 && type != 2)
        throw ApiRefusal{QStringLiteral("参数错误：type 只能是 1（会员）或 2（金币）")};
    // Prices are stored in cents and formatted in SQL the way yuan() does it. The picture base is
    // put into rights by replacing the exact text "img":" so a stored value with a space after the
    // colon would keep its bare path.
    const QJsonArray products = request.db.objects(
        QStringLiteral("SELECT json_object('id', id, 'pname', pname, 'promo_price_yuan', printf('%d.%02d', promo_price_cents / 100, "
                       "promo_price_cents % 100), 'price_yuan', printf('%d.%02d', price_cents / 100, price_cents % 100), "
                       "'give_tip', give_tip, 'coins', coins, 'vip_days', vip_days, 'coin_price', coin_price, "
                       "'pay', json(pay_ways), 'right', json(replace(rights, '\"img\":\"', '\"img\":\"' || ?1))) "
                       "FROM products WHERE type = ?2 ORDER BY sort, id"),
        {request.imgBase(), type});
    return ApiAnswer::ok(QJsonObject{
        {QStringLiteral("product"), products},
        {QStringLiteral("product_vip_text"), QStringLiteral("1. 会员开通后立即生效。\n2. 支付遇到问题请联系在线客服。")},
        {QStringLiteral("product_coins_text"), QStringLiteral("1. 金币充值后立即到账。\n2. 金币可用于解锁短剧和加入圈子。")},
    });
}

// Both purchases read the product here and take price, coins and days from the row, never from the
// request. The promo price stays in cents, unlike the formatted one of goodsList().
QJsonObject product(ApiRequest &request)
{
    const QJsonObject found = request.db.object(
        QStringLiteral("SELECT json_object('id', id, 'type', type, 'pname', pname, 'promo', promo_price_cents, 'coins', coins, "
                       "'days', vip_days, 'level', vip_level, 'coin_price', coin_price, 'pay', json(pay_ways)) "
                       "FROM products WHERE id = ?1"),
        {request.id(QStringLiteral("product_id"))});
    if (found.isEmpty())
        throw ApiRefusal{QStringLiteral("商品不存在")};
    return found;
}

// Opens an order to be paid on the payment page. Nothing is credited here: the order starts with
// status 0, which orderList() shows as waiting for payment.
ApiAnswer createPaying(ApiRequest &request)
{
    const qint64 me = request.me();
    const QString way = request.requiredText(QStringLiteral("pay_way"), 20);
    const QString payType = request.optionalText(QStringLiteral("pay_type"), 20, QStringLiteral("online"));
    const QJsonObject item = product(request);
    // The way must be one of the channels listed for this product. "money" is ruled out even when
    // it is listed, because it stands for paying with coins, which goes through exchange().
    bool offered = false;
    for (const QJsonValue &entry : item.value(QStringLiteral("pay")).toArray())
        offered = offered || (entry.toObject().value(QStringLiteral("channel")).toString() == way && way != QLatin1String("money"));
    if (!offered || payType != QLatin1String("online"))
        throw ApiRefusal{QStringLiteral("该商品不支持此支付方式")};
    const qint64 productId = item.value(QStringLiteral("id")).toInteger();
    // A retry of the same purchase gets the order made the first time, not a second one.
    return MoneyOnce::run(request, {{QStringLiteral("pay_way"), way}, {QStringLiteral("product_id"), productId}}, [&] {
        // The number is VX, 14 digits of local time and 5 random digits, so two orders of the same
        // second still differ in all but rare cases.
        const QString orderNo = QStringLiteral("VX%1%2")
                                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")))
                                    .arg(QRandomGenerator::system()->bounded(100000), 5, 10, QLatin1Char('0'));
        // The payment page is addressed by this random token and not by the order number, which is
        // built mostly from the time.
        const QString payToken = Passwords::randomText(32);
        ApiSupport::mustWrite(request.db.sql(),
                              QStringLiteral("INSERT INTO orders (order_no, user_id, product_id, descp, amount, pay_way, status, "
                                             "created_at, pay_token) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8)"),
                              {orderNo, me, productId, item.value(QStringLiteral("pname")).toString(),
                               yuan(item.value(QStringLiteral("promo")).toInteger()), way, ApiSupport::nowText(), payToken});
        // No payment provider stands behind the demo: its payment page is served by this server.
        return ApiAnswer::ok(QJsonObject{{QStringLiteral("payUrl"), request.config.primaryBase() + QStringLiteral("/pay/") + payToken},
                                         {QStringLiteral("order_no"), orderNo}},
                             QStringLiteral("订单已创建"));
    });
}

// Buys a membership with gold coins.
ApiAnswer exchange(ApiRequest &request)
{
    const qint64 me = request.me();
    const QJsonObject item = product(request);
    // A product without a coin price has 0 here and is refused below; otherwise a membership could
    // be had for nothing. Type 1 is the membership.
    const qint64 price = item.value(QStringLiteral("coin_price")).toInteger();
    if (item.value(QStringLiteral("type")).toInt() != 1 || price <= 0)
        throw ApiRefusal{QStringLiteral("该商品不能用金币兑换")};
    const qint64 productId = item.value(QStringLiteral("id")).toInteger();
    // The product alone identifies this purchase, as there is no way of paying to choose.
    return MoneyOnce::run(request, {{QStringLiteral("product_id"), productId}}, [&] {
        // Spending comes first, so a balance that is too small refuses the purchase before the
        // membership is extended or an order is written.
        if (!Wallet::spend(request.db, me, price, QStringLiteral("兑换会员"), item.value(QStringLiteral("pname")).toString()))
            throw ApiRefusal{QStringLiteral("金币不足，请先充值")};
        Wallet::extendMembership(request.db, me, item.value(QStringLiteral("level")).toInt(),
                                 item.value(QStringLiteral("days")).toInteger());
        // The order is written as finished, with status 1 and "money" as its way. Its number is 16
        // random hex digits, and its amount is a text in coins such as "300 金币", where
        // createPaying() stores one in yuan: the column is for display, not for sums.
        ApiSupport::mustWrite(request.db.sql(),
                              QStringLiteral("INSERT INTO orders (order_no, user_id, product_id, descp, amount, pay_way, status, "
                                             "created_at) VALUES (lower(hex(randomblob(8))), ?1, ?2, ?3, ?4, 'money', 1, ?5)"),
                              {me, productId, item.value(QStringLiteral("pname")).toString(), QStringLiteral("%1 金币").arg(price),
                               ApiSupport::nowText()});
        // The balance is read after the coins were spent, so the client can show it without asking
        // again.
        return ApiAnswer::ok(QJsonObject{{QStringLiteral("money"), Wallet::balance(request.db, me)}}, QStringLiteral("兑换成功"));
    });
}

ApiAnswer orderList(ApiRequest &request)
{
    const qint64 me = request.me();
    const int pageNo = request.page();
    const int limit = request.limit(15);
    const qint64 type = request.integer(QStringLiteral("type"), 0);
    // Type 0, the default, lists orders of every type. The type belongs to the product, hence the
    // join, which also means that an order whose product row is gone does not appear. The id given
    // out is the order number, not the row id by which the list is sorted.
    return ApiAnswer::ok(request.db.objects(
        QStringLiteral("SELECT json_object('id', o.order_no, 'descp', o.descp, 'amount', o.amount, 'created_at', o.created_at, "
                       "'status_text', CASE o.status WHEN 1 THEN '已完成' ELSE '待支付' END) FROM orders o "
                       "JOIN products p ON p.id = o.product_id WHERE o.user_id = ?1 AND (?2 = 0 OR p.type = ?2) "
                       "ORDER BY o.id DESC LIMIT ?3 OFFSET ?4"),
        {me, type, limit, (pageNo - 1) * limit}));
}
} // namespace

// goodsList() is open to guests; the other three work on an account, call me() and are registered
// with true.
void registerOrdersApi(ApiRegistry &registry)
{
    registry.addRead(QStringLiteral("/api/order/goodsList"), {goodsList});
    registry.add(QStringLiteral("/api/order/createPaying"), {createPaying, true});
    registry.add(QStringLiteral("/api/order/exchange"), {exchange, true});
    registry.addRead(QStringLiteral("/api/order/orderList"), {orderList, true});
}
