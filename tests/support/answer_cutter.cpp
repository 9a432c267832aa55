/*
 * Pairs each client connection with one of its own to the server and copies bytes both ways. On
 * the way out it follows the HTTP framing to learn which request is current and whether a rule
 * takes it; on the way back that decides between passing the answer on and dropping both sockets.
 * The counts of answers to cut and the set of lost requests are shared by all connections, so a
 * resend on a new connection is recognised too.
 */
#include "answer_cutter.h"

#include "app/app_global.h"

#include <QTcpSocket>

#include <memory>

AnswerCutter::AnswerCutter(quint16 serverPort)
    : m_serverPort(serverPort)
{
    // Port 0 lets the system choose a free port, which line() reads back, so listening has to come
    // first.
    if (!m_listener.listen(QHostAddress::LocalHost, 0))
        qFatal("answer cutter cannot listen");
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_listener.nextPendingConnection())
            relay(client);
    });
    // Saved before it is overwritten, for the destructor to restore. Nested cutters must therefore
    // go in reverse order of creation.
    m_clientLine = AppGlobal::currentLine;
    AppGlobal::currentLine = line();
}

AnswerCutter::~AnswerCutter()
{
    AppGlobal::currentLine = m_clientLine;
}

QString AnswerCutter::line() const
{
    return QStringLiteral("http://127.0.0.1:%1/api.php").arg(m_listener.serverPort());
}

void AnswerCutter::cutNext(const QString &pathEnd, int n)
{
    m_toCut[pathEnd] += n;
}

void AnswerCutter::relay(QTcpSocket *client)
{
    // A child of the client socket, so deleting the client frees both.
    auto *server = new QTcpSocket(client);
    server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    // What the client has sent of its current request, read only to find where each request
    // starts, which path it asks for and what it is; the bytes go on unchanged.
    struct Reading
    {
        QByteArray head;
        QByteArray request; // the current request's head and body so far
        // Zero means that the next bytes belong to a new head.
        qint64 bodyLeft = 0;
        bool armed = false; // a rule for its path took it
    };
    auto reading = std::make_shared<Reading>();
    connect(client, &QTcpSocket::readyRead, server, [this, client, server, reading] {
        QByteArray bytes = client->readAll();
        // Sent on before parsing, yet the answer can't overtake the decision below: it is
        // delivered by the event loop, after this handler returns.
        server->write(bytes);
        // Chunks need not match requests. With a Content-Length of 10 and 4 body bytes behind the
        // head, the first pass sets bodyLeft to 10, the second takes 4, and the other 6 are
        // awaited in a later chunk.
        while (!bytes.isEmpty()) {
            if (reading->bodyLeft > 0) {
                const qint64 taken = qMin<qint64>(reading->bodyLeft, bytes.size());
                reading->request += bytes.left(taken);
                reading->bodyLeft -= taken;
                bytes.remove(0, taken);
                continue;
            }
            reading->head += bytes;
            bytes.clear();
            const qsizetype end = reading->head.indexOf("\r\n\r\n");
            if (end < 0)
                break;
            const QByteArray head = reading->head.left(end);
            bytes = reading->head.mid(end + 4);
            reading->head.clear();
            reading->request = head;
            reading->armed = false;
            const QByteArray path = head.left(head.indexOf("\r\n")).split(' ').value(1);
            for (const QByteArray &line : head.split('\n')) {
                if (line.trimmed().toLower().startsWith("content-length:"))
                    reading->bodyLeft = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
            for (auto it = m_toCut.begin(); it != m_toCut.end(); ++it) {
                // One request uses up one count of one rule. QHash has no fixed order, so if two
                // endings match, either may be the one used.
                if (it.value() > 0 && QString::fromLatin1(path).endsWith(it.key())) {
                    --it.value();
                    reading->armed = true;
                    break;
                }
            }
        }
    });
    connect(server, &QTcpSocket::readyRead, client, [this, client, server, reading] {
        const QByteArray answer = server->readAll();
        if (!reading->armed && !m_lost.contains(reading->request)) {
            client->write(answer);
            return;
        }
        // The server has answered, so whatever it did is done: the client hears nothing of it.
        if (std::exchange(reading->armed, false)) {
            m_lost.insert(reading->request);
            ++m_cut;
        }
        server->abort();
        client->abort();
        client->deleteLater();
    });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    // disconnectFromHost first sends what is still waiting to be written, so an answer passed on
    // just before the server closes still arrives whole.
    connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
}
