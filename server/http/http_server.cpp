#include "http/http_server.h"

#include "http/http_connection.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/resource.h>

// The listening sockets, on the server's socket thread; connections are its children.
class HttpAcceptor : public QObject
{
public:
    explicit HttpAcceptor(HttpCore &core)
        : m_core(core)
    {
    }

    bool listen(const QString &host, QList<quint16> &ports, QString *error)
    {
        for (quint16 &port : ports) {
            auto *server = new QTcpServer(this);
            // Many clients may connect in the same instant (a benchmark, a crowd after a
            // restart); the default queue of 50 would make some wait a second for a retry.
            server->setListenBacklogSize(1024);
            if (!server->listen(QHostAddress(host), port)) {
                if (error)
                    *error = QStringLiteral("cannot listen on %1:%2: %3").arg(host).arg(port).arg(server->errorString());
                return false;
            }
            server->pauseAccepting();
            port = server->serverPort();
            connect(server, &QTcpServer::newConnection, this, [this, server] { accept(server); });
            m_servers.append(server);
        }
        return true;
    }

    void startAccepting()
    {
        for (QTcpServer *server : std::as_const(m_servers))
            server->resumeAccepting();
    }

    void stopListening()
    {
        for (QTcpServer *server : std::as_const(m_servers))
            server->close();
    }

private:
    void accept(QTcpServer *server)
    {
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            auto *connection = new HttpConnection(socket, m_core, this);
            connection->admit();
        }
    }

    HttpCore &m_core;
    QList<QTcpServer *> m_servers;
};

namespace {
// Each connection is a file descriptor; the usual soft limit of 1024 would be reached long
// before the connection cap, so take what the system allows.
void raiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}
} // namespace

HttpServer::HttpServer(HttpService &service, const HttpLimits &limits)
    : m_core(std::make_unique<HttpCore>(service, limits))
{
    m_thread.setObjectName(QStringLiteral("http sockets"));
}

HttpServer::~HttpServer()
{
    stop();
}

void HttpServer::setSpoolDir(const QString &dir)
{
    m_core->spoolDir = dir;
}

void HttpServer::setLogging(bool on)
{
    m_core->logging = on;
}

int HttpServer::openConnections() const
{
    return m_core->connections;
}

bool HttpServer::listen(const QString &host, QList<quint16> &ports, QString *error)
{
    if (m_acceptor) {
        if (error)
            *error = QStringLiteral("already listening");
        return false;
    }
    raiseDescriptorLimit();
    m_thread.start();
    m_acceptor = new HttpAcceptor(*m_core);
    m_acceptor->moveToThread(&m_thread);
    bool ok = false;
    QMetaObject::invokeMethod(
        m_acceptor, [&] { ok = m_acceptor->listen(host, ports, error); }, Qt::BlockingQueuedConnection);
    if (!ok)
        stop();
    return ok;
}

void HttpServer::startAccepting()
{
    if (m_acceptor)
        QMetaObject::invokeMethod(m_acceptor, [this] { m_acceptor->startAccepting(); }, Qt::QueuedConnection);
}

void HttpServer::stop()
{
    if (m_acceptor)
        QMetaObject::invokeMethod(m_acceptor, [this] { m_acceptor->stopListening(); }, Qt::BlockingQueuedConnection);
    // Workers first: a running job calls back into its connection, which must still be there.
    m_core->stopWorkers();
    if (m_acceptor) {
        QMetaObject::invokeMethod(m_acceptor, [this] { delete m_acceptor; }, Qt::BlockingQueuedConnection);
        m_acceptor = nullptr;
    }
    m_thread.quit();
    m_thread.wait();
}
