#pragma once

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// What a plain HTTP call through Qt's own client gave.
struct HttpReply
{
    int status = 0;
    QByteArray body;
};

// Waits for reply while the event loop runs (status 0 when it never finishes) and deletes it.
HttpReply finishReply(QNetworkReply *reply, int timeoutMs = 60000);
// The client a test's plain HTTP calls share.
QNetworkAccessManager &testNetwork();
// A plain GET or POST through that client, waited for.
HttpReply httpGet(const QString &url);
HttpReply httpPost(const QString &url, const QByteArray &body,
                   const QByteArray &contentType = "application/x-www-form-urlencoded;charset=utf-8");
