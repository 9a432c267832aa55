#pragma once

#include "db/server_db.h"

#include <QString>

// Addresses that open a file only until they expire: the query carries the expiry and an
// HMAC-SHA256 over the signed subject and that expiry under a secret of this database, so only
// addresses this server handed out open, only for the subject they were made for, and only
// for a while. Paid media and presigned uploads both use it.
namespace MediaSigning {
// How long an address handed out for paid media opens its file: enough to watch an episode,
// short enough that a shared address soon stops working.
inline constexpr qint64 lifetimeSeconds = 30 * 60;
// Expiries are rounded up to this step, so that one viewer asking again soon gets the same
// address, and the client's picture cache, keyed by address, keeps its pictures.
inline constexpr qint64 stepSeconds = 10 * 60;
inline const QString mediaSecret = QStringLiteral("media_secret");

// "expires=<unix seconds>&sig=<hex>" for subject under the named secret.
QString query(ServerDb &db, const QString &secretName, const QString &subject, qint64 expires);
// True when query carries an unexpired signature made by query() for exactly this subject.
bool verify(ServerDb &db, const QString &secretName, const QString &subject, const QString &query, qint64 nowSeconds);
// base + path + "?" + a query that opens that media path for lifetimeSeconds or a little more.
QString address(ServerDb &db, const QString &base, const QString &path, qint64 nowSeconds);
} // namespace MediaSigning
