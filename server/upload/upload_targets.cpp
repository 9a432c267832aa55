/*
 * Makes and checks upload addresses of the form /r2/<name>?<query>. What presign signs, the name
 * and its expiry under one secret, verify checks again, so both must cut the name from the path
 * alike.
 */
#include "upload/upload_targets.h"

#include "media/media_paths.h"
#include "media/media_signing.h"

#include <QDateTime>

namespace {
const QString secretName = QStringLiteral("r2_secret");
} // namespace

QJsonObject UploadTargets::presign(ServerDb &db, const QString &base)
{
    const QString path = MediaPaths::newUpload(QStringLiteral("mp4"));
    // Drops the first folder: "upload/a.mp4" gives "a.mp4", and verify puts "upload/" back.
    const QString name = path.section(QLatin1Char('/'), 1);
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + lifetimeSeconds;
    return QJsonObject{
        {QStringLiteral("uploadUrl"),
         QStringLiteral("%1/r2/%2?%3").arg(base, name, MediaSigning::query(db, secretName, name, expires))},
        {QStringLiteral("UploadName"), name},
        {QStringLiteral("publicUrl"), base + QStringLiteral("/media/") + path},
    };
}

QString UploadTargets::verify(ServerDb &db, const QString &path, const QString &query, qint64 nowSeconds)
{
    if (!path.startsWith(QLatin1String("/r2/")))
        return {};
    const QString name = path.mid(4);
    const QString stored = QStringLiteral("upload/") + name;
    // The rebuilt path must have an upload's shape as well as a valid signature.
    if (!MediaPaths::isUpload(stored) || !MediaSigning::verify(db, secretName, name, query, nowSeconds))
        return {};
    return stored;
}
