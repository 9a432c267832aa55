#include "net_reply.h"

#include "raw_http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

HttpReply finishReply(QNetworkReply *reply, int timeoutMs)
{
    // A reply that never finishes reads as status 0 below.
    static_cast<void>(waitUntil([reply] { return reply->isFinished(); }, timeoutMs));
    HttpReply out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return out;
}

QNetworkAccessManager &testNetwork()
{
    static QNetworkAccessManager manager;
    return manager;
}
