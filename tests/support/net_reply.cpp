/*
 * Turns Qt's asynchronous network calls into blocking ones: httpGet and httpPost hand their reply
 * to finishReply, which runs the event loop until it finishes and copies out status and body.
 */
#include "net_reply.h"

#include "raw_http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

HttpReply finishReply(QNetworkReply *reply, int timeoutMs)
{
    // A reply that never finishes reads as status 0 below.
    static_cast<void>(waitUntil([reply] { return reply->isFinished(); }, timeoutMs));
    // Without an HTTP answer, as on a refused connection, the attribute is invalid and toInt()
    // gives 0.
    HttpReply out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return out;
}

QNetworkAccessManager &testNetwork()
{
    static QNetworkAccessManager manager;
    return manager;
}

HttpReply httpGet(const QString &url)
{
    return finishReply(testNetwork().get(QNetworkRequest(QUrl(url))));
}

HttpReply httpPost(const QString &url, const QByteArray &body, const QByteArray &contentType)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return finishReply(testNetwork().post(request, body));
}
