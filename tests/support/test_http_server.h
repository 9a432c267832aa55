#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUrl>

#include <functional>

// A programmable HTTP server on 127.0.0.1 for client tests: each path answers with a chosen
// status, body and delay, and every request is recorded.
class TestHttpServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QString path;
        QByteArray body;
    };
    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0;
    };
    using Handler = std::function<Response(const Request &)>;

    TestHttpServer();

    void on(const QString &path, Handler handler) { m_handlers.insert(path, std::move(handler)); }
    void on(const QString &path, const Response &response)
    {
        on(path, [response](const Request &) { return response; });
    }
    quint16 port() const { return m_port; }
    QString url(const QString &path = QString()) const;
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QString &path) const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    quint16 m_port = 0;
    QHash<QString, Handler> m_handlers;
    QList<Request> m_requests;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort();
