#pragma once

#include "http/http_limits.h"
#include "http/http_service.h"

#include <QList>
#include <QString>
#include <QThread>

#include <memory>

class HttpAcceptor;
struct HttpCore;

// An HTTP/1.1 server: one thread owns every socket and moves bytes (heads, bodies to memory or
// to disk, answers and files as the client takes them), and lanes of worker threads run the
// service. Nothing a client sends is held beyond the limits, and no client's work waits on
// another client's socket.
class HttpServer
{
public:
    HttpServer(HttpService &service, const HttpLimits &limits);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Where bodies that go to files are written while they arrive; set before listen().
    void setSpoolDir(const QString &dir);
    void setLogging(bool on);

    // Listens on host at every port (0: a free one); ports then holds the bound ones. False
    // with an error text when one cannot be listened on. Connections wait in the system's
    // queue until startAccepting(), so the service can learn its ports before it answers.
    bool listen(const QString &host, QList<quint16> &ports, QString *error = nullptr);
    void startAccepting();
    // Stops accepting, ends the workers and closes every connection; also done on destruction.
    void stop();

    int openConnections() const;

private:
    std::unique_ptr<HttpCore> m_core;
    QThread m_thread;
    HttpAcceptor *m_acceptor = nullptr; // lives in m_thread
};
