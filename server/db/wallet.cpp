#include "db/wallet.h"

#include "api/api_support.h"
#include "db/users.h"

bool Wallet::spend(ServerDb &db, qint64 userId, qint64 amount, const QString &source, const QString &description)
{
    if (amount < 0)
        return false;
    if (amount == 0)
        return true;
    db.sql().exec(QStringLiteral("UPDATE users SET money = money - ?1 WHERE id = ?2 AND money >= ?1"), {amount, userId});
    if (db.sql().changes() != 1)
        return false;
    db.sql().exec(QStringLiteral("INSERT INTO coin_log (user_id, type, coin, source_str, descr, created_at) "
                                 "VALUES (?1, 2, ?2, ?3, ?4, ?5)"),
                  {userId, amount, source, description, ApiSupport::nowText()});
    return true;
}

void Wallet::credit(ServerDb &db, qint64 userId, qint64 amount, const QString &source, const QString &description)
{
    if (amount <= 0)
        return;
    db.sql().exec(QStringLiteral("UPDATE users SET money = money + ?1 WHERE id = ?2"), {amount, userId});
    db.sql().exec(QStringLiteral("INSERT INTO coin_log (user_id, type, coin, source_str, descr, created_at) "
                                 "VALUES (?1, 1, ?2, ?3, ?4, ?5)"),
                  {userId, amount, source, description, ApiSupport::nowText()});
}

qint64 Wallet::balance(ServerDb &db, qint64 userId)
{
    return db.count(QStringLiteral("SELECT money FROM users WHERE id = ?1"), {userId});
}

qint64 Wallet::discounted(qint64 price, qint64 discountPercent)
{
    if (discountPercent <= 0)
        return price;
    return (price * discountPercent + 99) / 100;
}

void Wallet::extendMembership(ServerDb &db, qint64 userId, int level, qint64 days)
{
    if (days <= 0)
        return;
    // A membership that has ended starts again at the level bought, not the old one.
    db.sql().exec(QStringLiteral("UPDATE users SET vip_level = CASE WHEN %1 > 0 THEN max(vip_level, ?1) ELSE ?1 END, "
                                 "expired_at = date(max(CASE WHEN expired_at = '' THEN date('now', 'localtime') "
                                 "ELSE expired_at END, date('now', 'localtime')), ?2) WHERE id = ?3")
                      .arg(Users::vipLevelSql(QStringLiteral("users"))),
                  {level, QStringLiteral("+%1 days").arg(days), userId});
}
