#pragma once

#include "media/media_store.h"
#include "db/server_db.h"
#include "upload/multipart_form.h"
#include "server_config.h"

#include <QJsonObject>

// The upload servers' side: picture and direct video uploads (multipart, signed with the
// configured keys) answer {"code": 1, "msg": stored path} or {"code": 0, "msg": reason}; the
// presigned PUT answers with an HTTP status alone. Bodies arrive as files, written while they
// came in; nothing here holds an upload in memory but a picture.
namespace UploadEndpoints {
// The signatures, apart from how the body arrives.
bool pictureSigned(ServerDb &db, const MultipartForm &form);
bool videoSigned(ServerDb &db, const MultipartForm &form);
// The upload path a PUT to path with query may store, or "" when its address is not one this
// server signed or has expired.
QString putTarget(ServerDb &db, const QString &path, const QString &query, qint64 nowSeconds);
// How long a client's upload signature is taken after the moment it signs: a picture is sent at
// once, a large video may take long to arrive.
inline constexpr qint64 pictureSignatureSeconds = 10 * 60;
inline constexpr qint64 videoSignatureSeconds = 60 * 60;
inline constexpr qint64 clockSkewSeconds = 5 * 60;

QJsonObject picture(ServerDb &db, MediaStore &media, const UploadLimits &limits, const QByteArray &contentType,
                    const QString &bodyFile);
QJsonObject video(ServerDb &db, MediaStore &media, const UploadLimits &limits, const QByteArray &contentType,
                  const QString &bodyFile);
int put(ServerDb &db, MediaStore &media, const UploadLimits &limits, const QString &path, const QString &query,
        const QString &bodyFile, qint64 nowSeconds);
// The signing key with its first "head" removed, as both ends use it.
QString effectiveKey(const QString &key);
} // namespace UploadEndpoints
