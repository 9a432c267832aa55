#include "upload/upload_targets.h"

#include "media/media_paths.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QUrlQuery>

#include <openssl/crypto.h>

namespace {
QByteArray signature(ServerDb &db, const QString &name, qint64 expires)
{
    return QMessageAuthenticationCode::hash(QStringLiteral("%1:%2").arg(name).arg(expires).toUtf8(),
                                            db.secret(QStringLiteral("r2_secret")).toUtf8(), QCryptographicHash::Sha256)
        .toHex();
}
} // namespace

QJsonObject UploadTargets::presign(ServerDb &db, const QString &base)
{
    const QString path = MediaPaths::newUpload(QStringLiteral("mp4"));
    const QString name = path.section(QLatin1Char('/'), 1);
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + lifetimeSeconds;
    return QJsonObject{
        {QStringLiteral("uploadUrl"), QStringLiteral("%1/r2/%2?expires=%3&sig=%4")
                                          .arg(base, name)
                                          .arg(expires)
                                          .arg(QString::fromLatin1(signature(db, name, expires)))},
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
    if (!MediaPaths::isUpload(stored))
        return {};
    const QUrlQuery fields(query);
    bool ok = false;
    const qint64 expires = fields.queryItemValue(QStringLiteral("expires")).toLongLong(&ok);
    const QByteArray given = fields.queryItemValue(QStringLiteral("sig")).toLatin1();
    const QByteArray expected = signature(db, name, expires);
    if (!ok || expires < nowSeconds || given.size() != expected.size()
        || CRYPTO_memcmp(given.constData(), expected.constData(), size_t(expected.size())) != 0)
        return {};
    return stored;
}
