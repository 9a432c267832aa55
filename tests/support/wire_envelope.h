#pragma once

#include "net/encdecrypt.h"
#include "json_text.h"

#include <QByteArray>

// What tests see of the envelope on the wire.
namespace WireEnvelope {
// The JSON text a request carried, exactly as the client wrote it.
inline QByteArray sentJson(const QByteArray &body)
{
    for (const QByteArray &field : body.split('&')) {
        if (field.startsWith("data="))
            return EncDecrypt::decrypt(EncDecrypt::requestKeys(), QByteArray::fromBase64(field.mid(5))).value_or("");
    }
    return {};
}

// An answer body whose "data" carries wrapperJson, enciphered as the backend does.
inline QByteArray sealedAnswer(const QByteArray &wrapperJson)
{
    return "{\"data\":\"" + EncDecrypt::encryptResData(wrapperJson) + "\"}";
}
} // namespace WireEnvelope
