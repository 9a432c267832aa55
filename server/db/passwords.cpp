/*
 * Hashes passwords with PBKDF2 over SHA-256 and checks them against the stored text, which carries
 * its own round count and salt. hash() and verify() share derive(), so a password gives the same
 * bytes in both when salt and rounds are the same.
 */
#include "db/passwords.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {
// High enough to make guessing slow; each login pays it once.
constexpr int iterations = 120000;
constexpr int hashBytes = 32;

// Gives 32 bytes, or an empty array when OpenSSL reports a failure.
QByteArray derive(const QString &password, const QByteArray &salt, int rounds)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(hashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), hashBytes,
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return {};
    return out;
}
} // namespace

QString Passwords::hash(const QString &password)
{
    // The 16 bytes are filled as four 32-bit words, so the length must stay a multiple of 4.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return QStringLiteral("pbkdf2$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(password, salt, iterations).toHex()));
}

bool Passwords::verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // The rounds come from the stored text, so a change of iterations leaves older hashes valid.
    // Any other form gives 0 and is refused below.
    const int rounds = parts.size() == 4 && parts[0] == QLatin1String("pbkdf2") ? parts[1].toInt() : 0;
    const QByteArray expected = parts.size() == 4 ? QByteArray::fromHex(parts[3].toLatin1()) : QByteArray();
    if (rounds <= 0 || expected.size() != hashBytes) {
        // No account, or one without a password: the refusal takes as long as a wrong password,
        // so the time a login takes does not tell whether an account exists.
        derive(password, QByteArrayLiteral("no account here"), iterations);
        return false;
    }
    const QByteArray actual = derive(password, QByteArray::fromHex(parts[2].toLatin1()), rounds);
    // The size is checked first because a failed derive() is empty and the comparison reads 32
    // bytes. CRYPTO_memcmp takes the same time wherever the bytes differ.
    return actual.size() == hashBytes && CRYPTO_memcmp(actual.constData(), expected.constData(), hashBytes) == 0;
}

QString Passwords::randomText(int length, const QString &alphabet)
{
    QString out;
    out.reserve(length);
    // Each character is drawn on its own, so alphabet must hold at least one.
    for (int i = 0; i < length; ++i)
        out.append(alphabet.at(int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))));
    return out;
}
