#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QTest>
#include <QUrl>

// Plain HTTP exchanges with a server under test, below the API client: for what the client
// would not show (the envelope's refusals, the statuses of media addresses, the payment page).
namespace RawHttp {
struct Reply
{
    int status = 0; // 0 when no answer came
    QByteArray body;
};

inline QNetworkAccessManager &network()
{
    static QNetworkAccessManager manager;
    return manager;
}

// Waits for the reply and takes it over.
inline Reply finish(QNetworkReply *reply)
{
    // A reply that never finishes reads as status 0 below.
    static_cast<void>(QTest::qWaitFor([reply] { return reply->isFinished(); }, 60000));
    Reply out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return out;
}

inline Reply get(const QString &url)
{
    return finish(network().get(QNetworkRequest(QUrl(url))));
}

inline Reply post(const QString &url, const QByteArray &body,
                  const QByteArray &contentType = "application/x-www-form-urlencoded;charset=utf-8")
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return finish(network().post(request, body));
}
} // namespace RawHttp
