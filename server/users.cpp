/*
 * Finds users by session token or device id, makes guests and sessions, and builds the client's
 * user record, all through SQL on the given database with no state of its own. A user id, such as
 * the one guestFor returns, goes into createSession, and userForToken later turns the token back
 * into that id. Both take the present time from the caller in seconds, and must be given the same
 * clock for the expiry to hold.
 */
#include "users.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

namespace {
QString randomToken()
{
    // Eight 32-bit words from the system's generator fill the 32 bytes, which become 64 hex
    // digits. The size must stay a multiple of four, or the last bytes would be left
    // uninitialised.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

std::optional<qint64> Users::userForToken(ServerDb &db, const QString &token, qint64 nowSeconds)
{
    if (token.isEmpty())
        return std::nullopt;
    // The comparison is strict: a session that expires at 1000 is already refused at 1000.
    const QVariant id = db.sql().scalar(
        QStringLiteral("SELECT user_id FROM sessions WHERE token = ?1 AND expires_at > ?2"), {token, nowSeconds});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

std::optional<qint64> Users::guestFor(ServerDb &db, const QString &oauthId, const QString &oauthType)
{
    if (oauthId.isEmpty())
        return std::nullopt;
    // The empty username limits this to guests: a user with the same oauth_id and a username is
    // not found.
    const auto find = [&] {
        return db.sql().scalar(QStringLiteral("SELECT id FROM users WHERE oauth_id = ?1 AND username = ''"),
                               {oauthId});
    };
    QVariant id = find();
    if (!id.isValid()) {
        // An insert that would break a uniqueness constraint is skipped without an error, so the
        // second find() decides: it returns the row that is there, whoever made it.
        db.sql().exec(QStringLiteral("INSERT OR IGNORE INTO users (uuid, oauth_id, oauth_type, nickname, created_at) "
                                     "VALUES (?1, ?2, ?3, '', ?4)"),
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), oauthId, oauthType, nowText()});
        id = find();
        if (!id.isValid())
            return std::nullopt;
        // The name needs the id, which is known only after the insert: id 7 becomes number 10007,
        // the same as "aff" in userJson. A nickname already set is kept.
        db.sql().exec(QStringLiteral("UPDATE users SET nickname = ?1 WHERE id = ?2 AND nickname = ''"),
                      {QStringLiteral("游客%1").arg(id.toLongLong() + 10000), id});
    }
    return id.toLongLong();
}

QString Users::createSession(ServerDb &db, qint64 userId, qint64 nowSeconds)
{
    const QString token = randomToken();
    db.sql().exec(QStringLiteral("INSERT INTO sessions (token, user_id, expires_at) VALUES (?1, ?2, ?3)"),
                  {token, userId, nowSeconds + sessionSeconds});
    return token;
}

QJsonObject Users::userJson(ServerDb &db, qint64 userId)
{
    const auto rows = db.sql().query(
        QStringLiteral("SELECT id, uuid, username, nickname, thumb, email, money, vip_level, expired_at, "
                       "invited_by, created_at FROM users WHERE id = ?1"),
        {userId});
    if (rows.isEmpty())
        return {};
    // Columns are read by position, so a change to the SELECT list must be carried over to the
    // indexes below. Column 6 is sent twice, as "money" and as "coins".
    const auto &r = rows.first();
    const qint64 id = r.at(0).toLongLong();
    return QJsonObject{
        {QStringLiteral("uid"), id},
        {QStringLiteral("aff"), id + 10000},
        {QStringLiteral("uuid"), r.at(1).toString()},
        {QStringLiteral("username"), r.at(2).toString()},
        {QStringLiteral("nickname"), r.at(3).toString()},
        {QStringLiteral("thumb"), r.at(4).toString()},
        {QStringLiteral("email"), r.at(5).toString()},
        {QStringLiteral("money"), r.at(6).toLongLong()},
        {QStringLiteral("coins"), r.at(6).toLongLong()},
        {QStringLiteral("vip_level"), r.at(7).toLongLong()},
        {QStringLiteral("vip_str"), r.at(7).toLongLong() > 0 ? QStringLiteral("VIP会员") : QString()},
        {QStringLiteral("expired_at"), r.at(8).toString()},
        {QStringLiteral("invited_by"), r.at(9).toString()},
        {QStringLiteral("created_at"), r.at(10).toString()},
        {QStringLiteral("work_score"), QStringLiteral("0.0")},
        {QStringLiteral("new_user"), false},
    };
}
