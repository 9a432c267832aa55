/*
 * Looks each request up by its exact path among the registered handlers; a match is recorded,
 * answered by its handler and written at once or after a delay, while a miss ends as a 404.
 * Listening starts in the constructor, so url() works right away, but answers need a running event
 * loop.
 */
#include "test_http_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

TestHttpServer::TestHttpServer()
{
    m_port = listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QList<TestHttpServer::Request> TestHttpServer::requestsTo(const QString &path) const
{
    QList<Request> out;
    for (const Request &r : m_requests) {
        if (r.path == path)
            out.append(r);
    }
    return out;
}

bool TestHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    const auto it = m_handlers.constFind(path);
    // Returning false passes the request on to missingHandler; it isn't recorded.
    if (it == m_handlers.cend())
        return false;
    // A method other than POST is recorded as "GET", so a PUT reads "GET" too.
    const Request recorded{request.method() == QHttpServerRequest::Method::Post ? "POST" : "GET", path,
                           request.body()};
    m_requests.append(recorded);
    const Response response = (*it)(recorded);
    // The responder can be moved but not copied; sharing it keeps it alive until a delayed send.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // The client may give up first; its socket is gone by then.
    const auto send = [responder, response, alive = QPointer<QTcpSocket>(socket)] {
        if (!alive || alive->state() != QAbstractSocket::ConnectedState)
            return;
        responder->write(response.body, response.contentType,
                         static_cast<QHttpServerResponder::StatusCode>(response.status));
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, send);
    else
        send();
    return true;
}

void TestHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

quint16 closedPort()
{
    // Port 0 lets the system choose; the number must be read before close() resets it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
