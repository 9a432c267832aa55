#pragma once

#include "api/api_request.h"
#include "db/server_db.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Accounts, guests and login sessions.
namespace Users {
inline constexpr qint64 sessionSeconds = 30 * 24 * 3600;

// Sessions are stored under the SHA-256 of their token, so the database never holds a
// usable token.
QString tokenKey(const QString &token);
// The user behind a token that exists and has not expired.
std::optional<qint64> userForToken(ServerDb &db, const QString &token, qint64 nowSeconds);
// A new session for the user; its token.
QString createSession(ServerDb &db, qint64 userId, qint64 nowSeconds);
// The user as the client's own user record reads it (balances, share data, adverts).
QJsonObject userJson(ServerDb &db, qint64 userId, const QString &imgBase);
// The same record for a device without a login. Nothing a guest can do needs a stored row, so
// none is made: every guest reads as user 0 with nothing, and anyone can ask for it freely.
QJsonObject guestJson(ServerDb &db, const QString &imgBase);
// The membership level of the users row called alias as it stands today: 0 once the day in
// its "expired_at" has passed, wherever membership is shown or checked.
QString vipLevelSql(const QString &alias);
// Another user as their public page shows them to viewer (0 for a guest).
QJsonObject publicJson(ServerDb &db, qint64 userId, qint64 viewer, const QString &imgBase);
// The account behind a public number ("aff"); refuses unknown numbers.
qint64 idForAff(ServerDb &db, qint64 aff);
inline constexpr qint64 affOffset = 10000;
// The invitation code of an account, and back.
QString affCode(qint64 userId);
qint64 idForAffCode(const QString &code);
} // namespace Users
