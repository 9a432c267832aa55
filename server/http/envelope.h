#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The backend's side of the request envelope: checks the form body's signature and age,
// deciphers its "data" into the parameter object, and seals answers.
namespace Envelope {
// How far a request's timestamp may stray from the server's clock, either way.
inline constexpr qint64 maxSkewSeconds = 300;

struct Opened
{
    QJsonObject params;
    QString error; // empty when the body was accepted
    QByteArray sign;       // the body's signature, which names this exact request
    qint64 timestamp = 0;  // the seconds it was signed with
};

Opened open(const QByteArray &body, qint64 nowSeconds);

// {"data": base64 of the request cipher's encryption of the wrapper's JSON text}
QByteArray seal(const QJsonObject &wrapper);
} // namespace Envelope
