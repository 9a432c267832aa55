#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QTcpSocket>

#include <functional>
#include <optional>

// One connection to a server on 127.0.0.1 spoken to byte by byte, for what an ordinary client
// never does: heads that trickle or overflow, sockets left idle, many connections at once.
class RawHttpConnection
{
public:
    struct Answer
    {
        int status = 0;
        QByteArray head; // status line and headers
        QByteArray body;
        // A header's value by its name in any case; empty when absent.
        QByteArray header(const QByteArray &name) const;
    };

    // Connects from the given address of the loopback (127.0.0.2 is another client to the
    // server, for limits kept per address).
    explicit RawHttpConnection(quint16 port, const QHostAddress &from = QHostAddress::LocalHost);
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray &bytes);
    // Whether everything sent has left for the server.
    bool sent() const { return m_socket.bytesToWrite() == 0; }
    // The next whole answer, if one has arrived; with headOnly, as soon as its head has.
    std::optional<Answer> take(bool headOnly = false);
    // The next whole answer, waiting up to timeoutMs while the event loop runs.
    std::optional<Answer> answer(int timeoutMs = 10000, bool headOnly = false);
    // Whether the server ends the connection within timeoutMs.
    bool closedWithin(int timeoutMs);
    QTcpSocket &socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_input;
};

// Runs the event loop until done() holds or timeoutMs pass; whether it holds. Unlike
// QTest::qWaitFor it does not pause between rounds, so a transfer between a client and a server
// of the same process runs at full speed.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);

// A request envelope of the API with these parameters, as the client seals it.
QByteArray envelopeRequest(const QByteArray &line, const QByteArray &operation, const QByteArray &json);
// The wrapper inside a sealed API answer; empty when it is not one.
QJsonObject openedAnswer(const QByteArray &body);
