/*
 * Opens signed and encrypted request bodies and seals answers. A body passes the checks in a fixed
 * order: fields present, signature, timestamp, base64 and cipher, then JSON, and the first failure
 * returns with its error text and empty parameters. Nothing is deciphered before signature and age
 * are accepted.
 */
#include "http/envelope.h"

#include "net/encdecrypt.h"

#include <QJsonDocument>

Envelope::Opened Envelope::open(const QByteArray &body, qint64 nowSeconds)
{
    // The raw body, not percent-decoded: "data" carries base64 with "+", "/" and "=".
    QByteArray client, timestamp, data, sign;
    for (const QByteArray &field : body.split('&')) {
        const qsizetype eq = field.indexOf('=');
        // Skips pieces without "=" or without a name. Only the first "=" splits, so base64 padding
        // stays in the value; of a repeated field the last one counts.
        if (eq <= 0)
            continue;
        const QByteArray name = field.left(eq);
        const QByteArray value = field.mid(eq + 1);
        if (name == "client")
            client = value;
        else if (name == "timestamp")
            timestamp = value;
        else if (name == "data")
            data = value;
        else if (name == "sign")
            sign = value;
    }
    if (client.isEmpty() || timestamp.isEmpty() || data.isEmpty() || sign.isEmpty())
        return {{}, QStringLiteral("malformed body: client, timestamp, data and sign are required")};

    // The signature covers the fields as received, with data still in base64, so they must not be
    // decoded or trimmed before this.
    const QString expected = EncDecrypt::toSign(QString::fromLatin1(client), QString::fromLatin1(data),
                                                QString::fromLatin1(timestamp));
    if (expected.toLatin1() != sign)
        return {{}, QStringLiteral("bad signature")};

    bool numeric = false;
    const qint64 seconds = timestamp.toLongLong(&numeric);
    // The limit is inclusive: 300 seconds off in either direction still passes, 301 does not.
    if (!numeric || qAbs(nowSeconds - seconds) > maxSkewSeconds)
        return {{}, QStringLiteral("stale or invalid timestamp")};

    // Without this option Qt skips invalid characters and would decode a damaged text to something
    // else.
    const auto cipher = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    const auto plain = cipher ? EncDecrypt::decrypt(EncDecrypt::requestKeys(), *cipher) : std::nullopt;
    if (!plain)
        return {{}, QStringLiteral("data cannot be deciphered")};
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(*plain, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return {{}, QStringLiteral("data is not a JSON object")};
    return {doc.object(), {}, sign, seconds};
}

QByteArray Envelope::seal(const QJsonObject &wrapper)
{
    const QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    // Base64 needs no escaping in a JSON string, and writing it through QJsonDocument would copy
    // every byte of a long answer twice more.
    return QByteArrayLiteral("{\"data\":\"") + EncDecrypt::encryptResData(text) + QByteArrayLiteral("\"}");
}
