/*
 * Sells memberships in an author's club, lists the caller's memberships and sets the club's
 * prices. createClub stores three prices on the author's own user row, and joinClub reads the one
 * for the chosen period, where 0 means that the period is not for sale. The payment, the
 * membership, the owner's income and its log entry are all written inside MoneyOnce::run, so that
 * they stand or fall together.
 */
#include "api/api_support.h"
#include "api/money_once.h"
#include "api/records.h"
#include "db/users.h"
#include "db/wallet.h"

namespace {
// What a membership period means: the price column in users, the name shown to people, and the
// length in days.
struct Period
{
    QString column;
    QString name;
    int days;
};

const QHash<QString, Period> &periods()
{
    // The keys are the values a request may send as type. The column names go into SQL text, so
    // they have to come from this table and never from the request.
    static const QHash<QString, Period> table = {
        {QStringLiteral("month"), {QStringLiteral("post_club_month"), QStringLiteral("月卡"), 30}},
        {QStringLiteral("quarter"), {QStringLiteral("post_club_quarter"), QStringLiteral("季卡"), 90}},
        {QStringLiteral("year"), {QStringLiteral("post_club_year"), QStringLiteral("年卡"), 365}},
    };
    return table;
}

ApiAnswer joinClub(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 owner = Users::idForAff(request.db, request.integer(QStringLiteral("post_aff")));
    const QString type = request.requiredText(QStringLiteral("type"), 10);
    // The post the join was made from: its body comes back with the answer. The club is the
    // author's, not the post's, so a post of someone else changes nothing.
    const qint64 postId = request.integer(QStringLiteral("post_id"), 0);
    if (!periods().contains(type))
        throw ApiRefusal{QStringLiteral("参数错误：type 只能是 month、quarter 或 year")};
    if (owner == me)
        throw ApiRefusal{QStringLiteral("不能加入自己的圈子")};
    const Period period = periods().value(type);
    // A price of 0 closes one period only: with month at 30 and year at 0, joining for a month
    // works and joining for a year is refused.
    const qint64 price = request.db.count(QStringLiteral("SELECT %1 FROM users WHERE id = ?1").arg(period.column), {owner});
    if (price <= 0)
        throw ApiRefusal{QStringLiteral("该作者还没有开通圈子")};
    const QString nickname = request.db.sql().scalar(QStringLiteral("SELECT nickname FROM users WHERE id = ?1"), {me}).toString();
    // Shared by a new member and one who had already joined. The balance is read when this is
    // called, so after a payment it shows what is left.
    const auto answer = [&](const QString &msg) {
        QJsonObject data{{QStringLiteral("money"), Wallet::balance(request.db, me)}, {QStringLiteral("is_fans"), 1}};
        // What a member sees of it now, as the post's detail would give it.
        const QVariant content = request.db.sql().scalar(
            QStringLiteral("SELECT content FROM posts WHERE id = ?1 AND user_id = ?2 AND status = 1"), {postId, owner});
        // A post_id left out is 0 and adds no content; neither does a post that is unpublished or
        // belongs to someone other than the owner.
        if (postId > 0 && content.isValid())
            data.insert(QStringLiteral("content"), content.toString());
        return ApiAnswer::ok(data, msg);
    };
    const QJsonObject params{{QStringLiteral("post_aff"), request.integer(QStringLiteral("post_aff"))},
                             {QStringLiteral("type"), type},
                             {QStringLiteral("post_id"), postId}};
    return MoneyOnce::run(request, params, [&] {
        SqliteDb &sql = request.db.sql();
        // A member pays nothing more: a second button on another of the author's posts, or an
        // older client's retry, finds the membership inside this transaction.
        if (request.db.count(QStringLiteral("SELECT COUNT(*) FROM club_members WHERE user_id = ?1 AND owner_id = ?2 "
                                            "AND expires_at > datetime('now', 'localtime')"),
                             {me, owner})
            > 0)
            return answer(QStringLiteral("已订阅"));
        // The paid part of the price, or nothing when the coins do not suffice. For a price of 100
        // met with 70 paid and 30 given coins it is 70. It may be 0 when given coins cover
        // everything, and that is still a success, so the test below is on the optional and not on
        // the number.
        const std::optional<qint64> earned =
            Wallet::spend(request.db, me, price, QStringLiteral("加入圈子"), QStringLiteral("圈子%1").arg(period.name));
        if (!earned)
            throw ApiRefusal{QStringLiteral("金币不足，请先充值")};
        // A membership that ended starts again from now.
        ApiSupport::mustWrite(sql,
                              QStringLiteral("INSERT INTO club_members (user_id, owner_id, period, expires_at) "
                                             "VALUES (?1, ?2, ?3, datetime('now', 'localtime', ?4)) "
                                             "ON CONFLICT(user_id, owner_id) DO UPDATE SET period = excluded.period, "
                                             "expires_at = excluded.expires_at"),
                              {me, owner, type, QStringLiteral("+%1 days").arg(period.days)});
        // Only paid coins become the owner's income; given ones are spent and gone.
        ApiSupport::mustWrite(sql,
                              QStringLiteral("UPDATE users SET income_money = income_money + ?1, "
                                             "post_club_total = post_club_total + ?1, income_total = income_total + ?1 "
                                             "WHERE id = ?2"),
                              {*earned, owner});
        QString note = QStringLiteral("%1 订阅了你的圈子（%2）").arg(nickname, period.name);
        // With a price of 100 and 70 earned, the note tells the owner that 30 given coins do not
        // count as income.
        if (*earned < price)
            note += QStringLiteral("，其中 %1 赠送金币不计收益").arg(price - *earned);
        // Logs the same amount that was added to the owner's totals above, in the same
        // transaction, so the log and the totals keep agreeing.
        ApiSupport::mustWrite(sql,
                              QStringLiteral("INSERT INTO income_log (user_id, source, type, coin, from_user_id, descr, title, "
                                             "created_at) VALUES (?1, 'post', 1, ?2, ?3, ?4, ?5, ?6)"),
                              {owner, *earned, me, note, QStringLiteral("圈子订阅"), ApiSupport::nowText()});
        return answer(QStringLiteral("加入成功"));
    });
}

ApiAnswer listSubscribe(ApiRequest &request)
{
    const qint64 me = request.me();
    const int pageNo = request.page();
    // Memberships that have ended are listed too, after the running ones, since the latest end
    // comes first. The page size of 15 stands both in LIMIT and in the offset, and the two must
    // change together: page 2 starts at row 15.
    return ApiAnswer::ok(ApiSupport::page(
        request.db.objects(QStringLiteral("SELECT json_insert(%1, '$.expired_at', m.expires_at) FROM club_members m "
                                          "JOIN users u ON u.id = m.owner_id WHERE m.user_id = ?2 "
                                          "ORDER BY m.expires_at DESC LIMIT 15 OFFSET ?3")
                               .arg(Records::user(QStringLiteral("u"))),
                           {request.imgBase(), me, (pageNo - 1) * 15}),
        QStringLiteral("uid")));
}

// Sets all three prices at once, and only after every one has passed its check, so a refusal
// leaves the old prices in place. Memberships already bought are not touched.
ApiAnswer createClub(ApiRequest &request)
{
    const qint64 me = request.me();
    QList<qint64> prices;
    // The order of the keys fixes the indexes used below: 0 is the month, 1 the quarter, 2 the
    // year.
    for (const QString &key : {QStringLiteral("month"), QStringLiteral("quarter"), QStringLiteral("year")}) {
        const qint64 price = request.integer(key);
        if (price < 0 || price > 100000)
            throw ApiRefusal{QStringLiteral("价格必须在 0 到 100000 金币之间")};
        prices.append(price);
    }
    // Longer periods need a monthly price beside them: 0, 80, 300 is refused. Three zeros pass and
    // close the club to new members.
    if (prices[0] == 0 && (prices[1] > 0 || prices[2] > 0))
        throw ApiRefusal{QStringLiteral("请先设置月卡价格")};
    request.db.sql().exec(QStringLiteral("UPDATE users SET post_club_month = ?1, post_club_quarter = ?2, "
                                         "post_club_year = ?3 WHERE id = ?4"),
                          {prices[0], prices[1], prices[2], me});
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("设置成功"));
}
} // namespace

void registerClubsApi(ApiRegistry &registry)
{
    // Handlers that write rows are entered with add, and the one that only selects with addRead.
    registry.add(QStringLiteral("/api/postclub/join_club"), {joinClub, true});
    registry.addRead(QStringLiteral("/api/postclub/list_subscribe"), {listSubscribe, true});
    registry.add(QStringLiteral("/api/postclub/create_club"), {createClub, true});
}
