/*
 * Makes and checks signatures that expire. query() and verify() both go through signature(), so
 * the signed text, subject and expiry joined by a colon, is built in one place. address() rounds
 * an expiry and has query() sign it for a media path.
 */
#include "media/media_signing.h"

#include <QMessageAuthenticationCode>
#include <QUrlQuery>

#include <openssl/crypto.h>

namespace {
QByteArray signature(ServerDb &db, const QString &secretName, const QString &subject, qint64 expires)
{
    return QMessageAuthenticationCode::hash(QStringLiteral("%1:%2").arg(subject).arg(expires).toUtf8(),
                                            db.secret(secretName).toUtf8(), QCryptographicHash::Sha256)
        .toHex();
}
} // namespace

QString MediaSigning::query(ServerDb &db, const QString &secretName, const QString &subject, qint64 expires)
{
    return QStringLiteral("expires=%1&sig=%2").arg(expires).arg(QString::fromLatin1(signature(db, secretName, subject, expires)));
}

bool MediaSigning::verify(ServerDb &db, const QString &secretName, const QString &subject, const QString &query,
                          qint64 nowSeconds)
{
    const QUrlQuery fields(query);
    bool ok = false;
    const qint64 expires = fields.queryItemValue(QStringLiteral("expires")).toLongLong(&ok);
    // A missing or non-numeric expiry leaves ok false; one equal to nowSeconds still passes.
    if (!ok || expires < nowSeconds)
        return false;
    const QByteArray given = fields.queryItemValue(QStringLiteral("sig")).toLatin1();
    const QByteArray expected = signature(db, secretName, subject, expires);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes are compared
    // first; its time does not depend on where the bytes differ.
    return given.size() == expected.size()
           && CRYPTO_memcmp(given.constData(), expected.constData(), size_t(expected.size())) == 0;
}

QString MediaSigning::address(ServerDb &db, const QString &base, const QString &path, qint64 nowSeconds)
{
    // Rounds up to a full step: any nowSeconds from 601 to 1200 gives 3000, so an address lasts
    // 1800 to 2399 seconds.
    const qint64 expires = (nowSeconds + lifetimeSeconds + stepSeconds - 1) / stepSeconds * stepSeconds;
    return base + path + QLatin1Char('?') + query(db, mediaSecret, path, expires);
}
