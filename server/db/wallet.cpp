/*
 * Moves coins in and out of an account and extends its membership through SQL on the users row.
 * spend() and credit() pair the balance change with a coin_log row, type 2 for coins out and type
 * 1 for coins in. Given coins are counted in both money and gift_money, so the two columns have to
 * change in the same statement. No function here opens a transaction; the caller's keeps balance
 * and log in step.
 */
#include "db/wallet.h"

#include "api/api_support.h"
#include "db/users.h"

std::optional<qint64> Wallet::spend(ServerDb &db, qint64 userId, qint64 amount, const QString &source,
                                    const QString &description)
{
    if (amount < 0)
        return std::nullopt;
    if (amount == 0)
        return 0;
    // Read inside the caller's write transaction, so nobody changes it before the update.
    const qint64 gift = qMin(amount, db.count(QStringLiteral("SELECT gift_money FROM users WHERE id = ?1"), {userId}));
    ApiSupport::mustWrite(db.sql(),
                          QStringLiteral("UPDATE users SET money = money - ?1, gift_money = gift_money - ?2 "
                                         "WHERE id = ?3 AND money >= ?1 AND gift_money >= ?2"),
                          {amount, gift, userId});
    // No row matched: the balance is short or the user does not exist, and nothing has been logged
    // yet.
    if (db.sql().changes() != 1)
        return std::nullopt;
    ApiSupport::mustWrite(db.sql(),
                          QStringLiteral("INSERT INTO coin_log (user_id, type, coin, gift_coin, source_str, descr, created_at) "
                                         "VALUES (?1, 2, ?2, ?3, ?4, ?5, ?6)"),
                          {userId, amount, gift, source, description, ApiSupport::nowText()});
    return amount - gift;
}

void Wallet::credit(ServerDb &db, qint64 userId, qint64 amount, Origin origin, const QString &source,
                    const QString &description)
{
    if (amount <= 0)
        return;
    const qint64 gift = origin == Origin::Gift ? amount : 0;
    ApiSupport::mustWrite(db.sql(), QStringLiteral("UPDATE users SET money = money + ?1, gift_money = gift_money + ?2 WHERE id = ?3"),
                          {amount, gift, userId});
    ApiSupport::mustWrite(db.sql(),
                          QStringLiteral("INSERT INTO coin_log (user_id, type, coin, gift_coin, source_str, descr, created_at) "
                                         "VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6)"),
                          {userId, amount, gift, source, description, ApiSupport::nowText()});
}

qint64 Wallet::balance(ServerDb &db, qint64 userId)
{
    return db.count(QStringLiteral("SELECT money FROM users WHERE id = ?1"), {userId});
}

qint64 Wallet::discounted(qint64 price, qint64 discountPercent)
{
    if (discountPercent <= 0)
        return price;
    // Adding 99 before the integer division rounds up: 99 at 80 percent is 7920, plus 99 is 8019,
    // giving 80.
    return (price * discountPercent + 99) / 100;
}

// Counts the days from the later of the stored end and today, an empty end counting as today: ten
// days left plus 30 bought ends 40 days from now. max() compares text here, which works because
// year-month-day strings sort by date.
void Wallet::extendMembership(ServerDb &db, qint64 userId, int level, qint64 days)
{
    if (days <= 0)
        return;
    // A membership that has ended starts again at the level bought, not the old one.
    ApiSupport::mustWrite(db.sql(), QStringLiteral("UPDATE users SET vip_level = CASE WHEN %1 > 0 THEN max(vip_level, ?1) ELSE ?1 END, "
                                 "expired_at = date(max(CASE WHEN expired_at = '' THEN date('now', 'localtime') "
                                 "ELSE expired_at END, date('now', 'localtime')), ?2) WHERE id = ?3")
                      .arg(Users::vipLevelSql(QStringLiteral("users"))),
                          {level, QStringLiteral("+%1 days").arg(days), userId});
}
