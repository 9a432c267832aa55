#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <optional>

// The two AES-128-CBC ciphers of the protocol: the request cipher that wraps every request
// and answer payload, and the media cipher that protects pictures and texts passed between
// pages. Both use a fixed IV and PKCS#7 padding; keys, IVs and the signing salt are build
// settings shared with the backend.
class EncDecrypt
{
public:
    struct Keys
    {
        QByteArray key;
        QByteArray iv;
    };
    static Keys requestKeys();
    static Keys mediaKeys();

    static std::optional<QByteArray> encrypt(const Keys &keys, const QByteArray &plain);
    static std::optional<QByteArray> decrypt(const Keys &keys, const QByteArray &cipher);

    // "client=pwa&timestamp=..&data=..&sign=.." for the JSON text of a parameter map.
    static QByteArray encryptReqParams(const QByteArray &jsonText);
    static QByteArray encryptReqParams(const QByteArray &jsonText, qint64 unixSeconds);

    // Signature over client, data and timestamp in that order, salted: md5(hex(sha256(...))).
    static QString toSign(const QVariantMap &fields);
    static QString toSign(const QString &client, const QString &data, const QString &timestamp);

    // Decrypted text of an answer's "data" member; nothing when it cannot be deciphered.
    static std::optional<QString> decryptResData(const QJsonObject &answer);
    // The reverse, used by the backend: the base64 "data" that carries an answer's JSON text.
    static QByteArray encryptResData(const QByteArray &jsonText);

    // Media cipher over texts: lower-case hex. Both give their input back on failure.
    static QString encry(const QString &text);
    static QString decry(const QString &hex);
    static std::optional<QByteArray> decryptImage(const QByteArray &cipher);
    static QByteArray encryptImage(const QByteArray &plain);

    static QString toSha256(const QString &text);
    static QString toMd5(const QByteArray &bytes);
};
