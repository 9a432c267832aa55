#pragma once

#include "media/media_store.h"
#include "db/server_db.h"

#include <QJsonObject>

// The upload servers' side: picture and direct video uploads (multipart, signed with the
// configured keys) answer {"code": 1, "msg": stored path} or {"code": 0, "msg": reason}; the
// presigned PUT answers with an HTTP status alone.
namespace UploadEndpoints {
inline constexpr qint64 maxPictureBytes = 1024000;
inline constexpr qint64 maxVideoBytes = 200ll * 1024 * 1024;
// How long a client's upload signature is taken after the moment it signs: a picture is sent at
// once, a large video may take long to arrive.
inline constexpr qint64 pictureSignatureSeconds = 10 * 60;
inline constexpr qint64 videoSignatureSeconds = 60 * 60;
inline constexpr qint64 clockSkewSeconds = 5 * 60;

QJsonObject picture(ServerDb &db, MediaStore &media, const QByteArray &contentType, const QByteArray &body);
QJsonObject video(ServerDb &db, MediaStore &media, const QByteArray &contentType, const QByteArray &body);
int put(ServerDb &db, MediaStore &media, const QString &path, const QString &query, const QByteArray &body,
        qint64 nowSeconds);
// The signing key with its first "head" removed, as both ends use it.
QString effectiveKey(const QString &key);
} // namespace UploadEndpoints
