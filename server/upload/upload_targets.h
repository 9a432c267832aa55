#pragma once

#include "db/server_db.h"

#include <QJsonObject>
#include <QString>

// Presigned addresses for video uploads by PUT: the address names the object, its expiry and
// an HMAC over both under a secret of this database, so only addresses this server handed out
// are accepted, and only until they expire.
namespace UploadTargets {
inline constexpr qint64 lifetimeSeconds = 3600;
// {"uploadUrl", "UploadName"} for a new object under base.
QJsonObject presign(ServerDb &db, const QString &base);
// The upload path ("upload/<name>") a PUT to path with query may store, or "" when refused.
QString verify(ServerDb &db, const QString &path, const QString &query, qint64 nowSeconds);
} // namespace UploadTargets
