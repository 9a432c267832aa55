#pragma once

#include "server_db.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Accounts, guests and login sessions.
namespace Users {
inline constexpr qint64 sessionSeconds = 30 * 24 * 3600;

// The user behind a token that exists and has not expired.
std::optional<qint64> userForToken(ServerDb &db, const QString &token, qint64 nowSeconds);
// The guest user of a device, made on first sight.
std::optional<qint64> guestFor(ServerDb &db, const QString &oauthId, const QString &oauthType);
// A new session for the user; its token.
QString createSession(ServerDb &db, qint64 userId, qint64 nowSeconds);
// The user as the client's user record reads it.
QJsonObject userJson(ServerDb &db, qint64 userId);
} // namespace Users
