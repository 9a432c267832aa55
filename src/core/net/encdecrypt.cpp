/*
 * Encrypts and signs request bodies, decrypts answers, and converts texts and pictures with a
 * second key pair. Both directions go through run(), which does AES-128-CBC with the key and IV it
 * is handed. A request is encrypted, encoded as Base64, stamped with a second that the same text
 * has not used lately, and signed over those values. Texts and pictures use the media keys,
 * requests and answers the request keys, so data made with one pair has to be read with the same
 * pair.
 */
#include "net/encdecrypt.h"

#include "vexa_settings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <openssl/evp.h>

#include <memory>

namespace {

// The backend acts on a signed body once, and bodies are signed by the second: the same request
// sent twice within one second (a like taken back at once) would read as a replay. Such a repeat
// is stamped one second later than the last one, well inside the backend's time window.
qint64 unusedSecond(const QByteArray &jsonText, qint64 now)
{
    // Held from the lookup to the insert, so two threads sending the same text cannot be given the
    // same second.
    static QMutex mutex;
    static QHash<QByteArray, qint64> lastUsed;
    QMutexLocker lock(&mutex);
    if (lastUsed.size() > 256) {
        // An entry older than now no longer affects the choice below, so it can go. Entries at or
        // past now stay, even if that leaves more than 256.
        for (auto it = lastUsed.begin(); it != lastUsed.end();)
            it = it.value() < now ? lastUsed.erase(it) : std::next(it);
    }
    const QByteArray key = QCryptographicHash::hash(jsonText, QCryptographicHash::Sha1);
    const auto used = lastUsed.constFind(key);
    // For one text sent three times at second 100, the results are 100, 101 and 102. Sent again at
    // 105, it gets 105, as the stored 102 has passed.
    const qint64 second = used != lastUsed.cend() && used.value() >= now ? used.value() + 1 : now;
    lastUsed.insert(key, second);
    return second;
}

// Fetched once and shared: EVP_CIPHER objects are immutable and safe across threads.
const EVP_CIPHER *aes128Cbc()
{
    static EVP_CIPHER *cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    return cipher;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<QByteArray> run(const EncDecrypt::Keys &keys, const QByteArray &input, bool encrypting)
{
    // AES-128 needs a key of 16 bytes and CBC an IV of 16; OpenSSL reads them through bare
    // pointers and cannot check their length, so it is checked here.
    if (keys.key.size() != 16 || keys.iv.size() != 16 || !aes128Cbc())
        return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        return std::nullopt;
    const auto *key = reinterpret_cast<const unsigned char *>(keys.key.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(keys.iv.constData());
    if (EVP_CipherInit_ex2(ctx.get(), aes128Cbc(), key, iv, encrypting ? 1 : 0, nullptr) != 1)
        return std::nullopt;

    // Padding adds 1 to 16 bytes when encrypting: 5 bytes become 16, and 16 become 32. One spare
    // block therefore holds the largest output, and truncate() cuts it to what was written.
    QByteArray out(input.size() + 16, Qt::Uninitialized);
    auto *outPtr = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    int finalLen = 0;
    if (EVP_CipherUpdate(ctx.get(), outPtr, &written,
                         reinterpret_cast<const unsigned char *>(input.constData()),
                         int(input.size())) != 1)
        return std::nullopt;
    // Writes the last block after the bytes already written. When decrypting, it fails on
    // malformed padding, which is how a wrong key usually shows.
    if (EVP_CipherFinal_ex(ctx.get(), outPtr + written, &finalLen) != 1)
        return std::nullopt;
    out.truncate(written + finalLen);
    return out;
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

EncDecrypt::Keys EncDecrypt::requestKeys()
{
    // Built from pointer and size, so a zero byte inside a key does not cut it short.
    return {QByteArray(VexaSettings::requestKey.data(), VexaSettings::requestKey.size()),
            QByteArray(VexaSettings::requestIv.data(), VexaSettings::requestIv.size())};
}

EncDecrypt::Keys EncDecrypt::mediaKeys()
{
    return {QByteArray(VexaSettings::mediaKey.data(), VexaSettings::mediaKey.size()),
            QByteArray(VexaSettings::mediaIv.data(), VexaSettings::mediaIv.size())};
}

std::optional<QByteArray> EncDecrypt::encrypt(const Keys &keys, const QByteArray &plain)
{
    return run(keys, plain, true);
}

std::optional<QByteArray> EncDecrypt::decrypt(const Keys &keys, const QByteArray &cipher)
{
    // Padded CBC output is a whole number of 16-byte blocks and at least one, so any other length
    // is refused before a cipher context is made.
    if (cipher.isEmpty() || cipher.size() % 16 != 0)
        return std::nullopt;
    return run(keys, cipher, false);
}

QByteArray EncDecrypt::encryptReqParams(const QByteArray &jsonText)
{
    // The second is chosen by the plain JSON text, before encryption, so two equal requests are
    // recognised as repeats.
    return encryptReqParams(jsonText, unusedSecond(jsonText, QDateTime::currentSecsSinceEpoch()));
}

QByteArray EncDecrypt::encryptReqParams(const QByteArray &jsonText, qint64 unixSeconds)
{
    const QByteArray data = encrypt(requestKeys(), jsonText).value_or(QByteArray()).toBase64();
    const QString timestamp = QString::number(unixSeconds);
    // The signature covers the Base64 text exactly as it is placed in the body, together with the
    // same timestamp string.
    const QString sign = toSign(QStringLiteral("pwa"), QString::fromLatin1(data), timestamp);
    return "client=pwa&timestamp=" + timestamp.toLatin1() + "&data=" + data + "&sign=" + sign.toLatin1();
}

QString EncDecrypt::toSign(const QVariantMap &fields)
{
    return toSign(fields.value(QStringLiteral("client")).toString(),
                  fields.value(QStringLiteral("data")).toString(),
                  fields.value(QStringLiteral("timestamp")).toString());
}

QString EncDecrypt::toSign(const QString &client, const QString &data, const QString &timestamp)
{
    // The signed order is client, data, timestamp and then the salt, which differs from the order
    // in the request body. Changing the order or the labels changes every signature.
    const QString signedText = QStringLiteral("client=") + client + QStringLiteral("&data=") + data
                               + QStringLiteral("&timestamp=") + timestamp
                               + QString::fromLatin1(VexaSettings::signSalt.data(),
                                                     qsizetype(VexaSettings::signSalt.size()));
    // MD5 is taken over the 64 lower-case hex digits of the SHA-256, not over its 32 raw bytes;
    // the signature is 32 hex digits.
    return toMd5(toSha256(signedText).toUtf8());
}

std::optional<QString> EncDecrypt::decryptResData(const QJsonObject &answer)
{
    const QJsonValue data = answer.value(QStringLiteral("data"));
    if (!data.isString())
        return std::nullopt;
    // Strict decoding: a character outside the Base64 alphabet gives nothing instead of being
    // skipped.
    const auto cipher = QByteArray::fromBase64Encoding(data.toString().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!cipher)
        return std::nullopt;
    const auto plain = decrypt(requestKeys(), *cipher);
    if (!plain)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

QByteArray EncDecrypt::encryptResData(const QByteArray &jsonText)
{
    return encrypt(requestKeys(), jsonText).value_or(QByteArray()).toBase64();
}

QString EncDecrypt::encry(const QString &text)
{
    const auto cipher = encrypt(mediaKeys(), text.toUtf8());
    // Falls back to the text itself if encryption fails, so the result is not certain to be
    // hexadecimal.
    return cipher ? hexOf(*cipher) : text;
}

QString EncDecrypt::decry(const QString &hex)
{
    static const QRegularExpression hexOnly(QStringLiteral("^(?:[0-9a-fA-F]{2})+$"));
    // Text that is not whole pairs of hex digits is taken as plain and returned as it is. "ab"
    // passes this test but is a single byte, so decrypt() refuses it and it comes back unchanged
    // as well.
    if (!hexOnly.match(hex).hasMatch())
        return hex;
    const auto plain = decrypt(mediaKeys(), QByteArray::fromHex(hex.toLatin1()));
    return plain ? QString::fromUtf8(*plain) : hex;
}

std::optional<QByteArray> EncDecrypt::decryptImage(const QByteArray &cipher)
{
    // The result is empty when the length or the padding is wrong; the image pipeline reports that
    // as a failed picture.
    return decrypt(mediaKeys(), cipher);
}

QByteArray EncDecrypt::encryptImage(const QByteArray &plain)
{
    return encrypt(mediaKeys(), plain).value_or(QByteArray());
}

QString EncDecrypt::toSha256(const QString &text)
{
    // Hashes the UTF-8 bytes and returns lower-case hex, the form that toSign() feeds into MD5.
    return hexOf(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256));
}

QString EncDecrypt::toMd5(const QByteArray &bytes)
{
    return hexOf(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
}
