/*
 * Speaks HTTP over a bare socket and gathers what arrives in m_input. take() cuts one answer off
 * the front of that buffer without waiting, and answer() repeats it through waitUntil until one is
 * complete. Bytes beyond that answer stay buffered, so several answers on one connection come out
 * in order. The last two functions seal a request and open an answer's envelope.
 */
#include "raw_http.h"

#include "net/encdecrypt.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

QByteArray RawHttpConnection::Answer::header(const QByteArray &name) const
{
    for (const QByteArray &line : head.split('\n')) {
        // The status line has no colon and is passed over. Only the first colon splits, so a value
        // may hold more of them, and trimmed() drops the \r left by splitting on \n.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

RawHttpConnection::RawHttpConnection(quint16 port, const QHostAddress &from)
{
    // Binding before connecting fixes the source address the server sees.
    m_socket.bind(from);
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // A connection that fails shows as not connected to the test.
    static_cast<void>(m_socket.waitForConnected(10000));
}

void RawHttpConnection::send(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

std::optional<RawHttpConnection::Answer> RawHttpConnection::take(bool headOnly)
{
    m_input += m_socket.readAll();
    const qsizetype end = m_input.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    Answer answer;
    answer.head = m_input.left(end);
    // In "HTTP/1.1 200 OK" the code starts at index 9, after eight characters of version and a
    // space.
    answer.status = answer.head.mid(9, 3).toInt();
    const qint64 length = answer.header("Content-Length").toLongLong();
    // A head of 120 bytes with Content-Length 30 needs 120 + 4 + 30 = 154 bytes. Until then
    // m_input is left untouched for the next try. A missing length reads as 0.
    if (!headOnly && m_input.size() < end + 4 + length)
        return std::nullopt;
    if (!headOnly)
        answer.body = m_input.mid(end + 4, length);
    // With headOnly the body is empty here, so body bytes stay at the front of m_input.
    m_input.remove(0, end + 4 + answer.body.size());
    return answer;
}

std::optional<RawHttpConnection::Answer> RawHttpConnection::answer(int timeoutMs, bool headOnly)
{
    std::optional<Answer> out;
    static_cast<void>(waitUntil([&] { return (out = take(headOnly)).has_value(); }, timeoutMs));
    return out;
}

bool RawHttpConnection::closedWithin(int timeoutMs)
{
    return waitUntil(
        [this] {
            m_input += m_socket.readAll();
            return m_socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    // done() is asked once per round and its last answer kept: it may consume what it finds.
    bool held = done();
    if (held)
        return true;
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        held = done();
        // The clock is checked after done(), so a success in the last round still counts.
        if (held || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return held;
}

QByteArray envelopeRequest(const QByteArray &line, const QByteArray &operation, const QByteArray &json)
{
    const QByteArray body = EncDecrypt::encryptReqParams(json, QDateTime::currentSecsSinceEpoch());
    return "POST " + line + operation + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QJsonObject openedAnswer(const QByteArray &body)
{
    const auto wrapper = EncDecrypt::decryptResData(QJsonDocument::fromJson(body).object());
    return wrapper ? QJsonDocument::fromJson(wrapper->toUtf8()).object() : QJsonObject();
}
