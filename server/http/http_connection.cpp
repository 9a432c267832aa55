/*
 * Runs one HTTP connection as a state machine on the socket's thread and hands the service's work
 * to worker lanes. Input takes a connection from Idle through Head, an optional Admit step and
 * Body to Work; the response comes back as a queued call and goes out in Send, after which the
 * connection returns to Idle or enters Closing. Jobs work on copies of the request, and one timer
 * holds the deadline of the current state. m_jobRunning and m_gone decide who deletes the object
 * when the client leaves during a job.
 */
#include "http/http_connection.h"

#include <QDateTime>
#include <QDir>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QThread>

#include <sys/socket.h>

#include <cstdio>

namespace {
// How much of a client's input waits in memory while its request is being worked on, and how
// much of a file is queued ahead of a client that reads slowly.
constexpr qint64 readWindow = 64 * 1024;
// sendFile() adds a chunk while less than this is queued, so with 64 KiB chunks a file keeps the
// queue below 320 KiB.
constexpr qint64 sendWindow = 256 * 1024;
constexpr qint64 chunkBytes = 64 * 1024;
// A client refused before its body was read may still be sending it. That body is read and
// dropped, for this long at most, so that the client gets to read the answer instead of a
// reset connection; then our side ends, and the socket closes when the client's side does or
// the linger time is over.
constexpr int drainMs = 5000;
constexpr int lingerMs = 2000;
} // namespace

// A worker count of zero or less in the limits means one derived from the processor: with 8
// threads quick gets 16 workers and the other two 8 each, with a single thread 4 and 2.
HttpCore::HttpCore(HttpService &s, const HttpLimits &l)
    : service(s)
    , limits(l)
    , quota(l)
    , quick(l.workers > 0 ? l.workers : qMax(4, 2 * QThread::idealThreadCount()), l.queueDepth)
    // Lower priority: a flood of slow work or of logins hashing passwords leaves the processor
    // to ordinary requests first.
    , slow(l.slowWorkers > 0 ? l.slowWorkers : qMax(2, QThread::idealThreadCount()), l.queueDepth, 10)
    , hashing(l.hashingWorkers > 0 ? l.hashingWorkers : qMax(2, QThread::idealThreadCount()), l.queueDepth, 10)
{
}

WorkerLane &HttpCore::lane(HttpService::Lane which)
{
    switch (which) {
    case HttpService::Lane::Slow:
        return slow;
    case HttpService::Lane::Hashing:
        return hashing;
    case HttpService::Lane::Quick:
        break;
    }
    return quick;
}

// Posted jobs hold a plain pointer to their connection and a reference to the service, so both
// must outlive every job still running.
void HttpCore::stopWorkers()
{
    quick.stop();
    slow.stop();
    hashing.stop();
}

// Takes no place in the quota; admit() does that separately. m_core.connections counts refused
// connections too, as they live on until their answer is out.
HttpConnection::HttpConnection(QTcpSocket *socket, HttpCore &core, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_core(core)
    , m_peer(socket->peerAddress())
{
    ++m_core.connections;
    m_socket->setParent(this);
    // Once this much lies unread Qt stops reading from the system, and TCP makes the client wait.
    m_socket->setReadBufferSize(readWindow);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpConnection::onTimeout);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readInput);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::onBytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::onSocketGone);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &HttpConnection::onSocketGone);
    arm(m_core.limits.idleTimeoutMs);
}

HttpConnection::~HttpConnection()
{
    // A place is given back only if one was taken; a refused connection would otherwise lower the
    // count for the others.
    dropSpool();
    if (m_admitted)
        m_core.quota.release(m_peer);
    --m_core.connections;
}

void HttpConnection::admit()
{
    switch (m_core.quota.admit(m_peer)) {
    case ConnectionQuota::Verdict::Admitted:
        m_admitted = true;
        break;
    case ConnectionQuota::Verdict::ServerFull:
        answer(HttpResponse::text(503, QByteArrayLiteral("too many connections\n")), true);
        break;
    case ConnectionQuota::Verdict::AddressFull:
        answer(HttpResponse::text(503, QByteArrayLiteral("too many connections from your address\n")), true);
        break;
    }
}

// There is one timer, so each call replaces the previous deadline. A limit of zero or less becomes
// 1 ms.
void HttpConnection::arm(int ms)
{
    m_timer.start(qMax(1, ms));
}

void HttpConnection::readInput()
{
    switch (m_state) {
    case State::Idle:
    case State::Head:
        readHead();
        break;
    case State::Body:
        readBody();
        break;
    case State::Closing:
        drain();
        break;
    case State::Admit:
    case State::Work:
    case State::Send:
        // Left in the socket until this request is answered; the read window bounds it.
        break;
    }
}

void HttpConnection::readHead()
{
    const qint64 cap = m_core.limits.maxHeadBytes;
    // Reads no more than the cap, so the buffer may also hold the start of the body or of the next
    // request; readBody() and the next readHead() take it from there.
    if (m_buffer.size() < cap)
        m_buffer += m_socket->read(cap - m_buffer.size());
    // Empty lines between requests are allowed and mean nothing.
    qsizetype start = 0;
    while (m_buffer.mid(start, 2) == "\r\n")
        start += 2;
    // If only empty lines came, the state stays Idle and the idle deadline keeps running.
    m_buffer.remove(0, start);
    if (m_buffer.isEmpty())
        return;
    if (m_state == State::Idle) {
        // The head's time runs from its first byte, however slowly the rest comes.
        m_state = State::Head;
        // If the head is refused, drain() must not wait for a body whose length is unknown.
        m_bodyLeft = 0;
        m_clock.start();
        arm(m_core.limits.headTimeoutMs);
    }
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0 || end + 4 > cap) {
        // A full buffer without one complete line means that the request line itself is too long,
        // hence 414; otherwise the header fields are, hence 431.
        if (m_buffer.size() >= cap)
            answer(HttpResponse::text(m_buffer.contains("\r\n") ? 431 : 414, QByteArrayLiteral("request head too large\n")),
                   true);
        return;
    }
    const HttpHead::Parsed parsed = HttpHead::parse(QByteArrayView(m_buffer).first(end + 4));
    m_buffer.remove(0, end + 4);
    if (parsed.error) {
        answer(HttpResponse::text(parsed.error, QByteArrayLiteral("malformed request\n")), true);
        return;
    }
    m_request = HttpRequest{parsed.head, {}, {}, m_socket->peerAddress().toString()};
    m_bodyLeft = parsed.head.contentLength;
    m_keepAlive = parsed.head.keepAlive;
    // The plan is made on the socket thread, so a slow one would hold up the other connections
    // there. An exception becomes a 500 answer instead of reaching the event loop.
    try {
        m_plan = m_core.service.plan(m_request.head);
    } catch (...) {
        m_plan = {};
        m_plan.answer = HttpResponse::text(500, QByteArrayLiteral("internal error\n"));
    }
    const bool hasBody = m_request.head.contentLength > 0;
    if (m_plan.answer) {
        // A body nobody reads cannot be told from the next request: the connection ends.
        answer(*m_plan.answer, hasBody);
        return;
    }
    // Checked against the announced length, before a byte of the body is stored.
    if (m_request.head.contentLength > m_plan.maxBody) {
        answer(HttpResponse::text(413, QByteArrayLiteral("request body too large\n")), true);
        return;
    }
    if (!m_plan.admitFirst) {
        startBody();
        return;
    }
    m_state = State::Admit;
    m_timer.stop();
    // Keeps onSocketGone() from deleting this object while the job still points to it; the queued
    // call below then does the deletion.
    m_jobRunning = true;
    HttpService &service = m_core.service;
    // The job gets its own copy, as m_request belongs to the socket thread.
    const HttpHead head = m_request.head;
    const bool posted = m_core.lane(m_plan.lane).post([this, &service, head] {
        std::optional<HttpResponse> refusal;
        try {
            refusal = service.admit(head);
        } catch (...) {
            refusal = HttpResponse::text(500, QByteArrayLiteral("internal error\n"));
        }
        // The only use the job makes of this object: the queued call runs on the object's thread,
        // where the members may be touched.
        QMetaObject::invokeMethod(
            this,
            [this, refusal = std::move(refusal)]() mutable {
                m_jobRunning = false;
                if (m_gone)
                    deleteLater();
                else if (refusal)
                    answer(std::move(*refusal), m_request.head.contentLength > 0);
                else
                    startBody();
            },
            Qt::QueuedConnection);
    });
    if (!posted) {
        m_jobRunning = false;
        answer(HttpResponse::text(503, QByteArrayLiteral("server busy\n")), true);
    }
}

void HttpConnection::startBody()
{
    m_bodyLeft = m_request.head.contentLength;
    if (m_plan.bodyToFile) {
        auto spool = std::make_unique<QTemporaryFile>(QDir(m_core.spoolDir).filePath(QStringLiteral("body-XXXXXX")));
        // The file has to outlive the QTemporaryFile, because dispatch() drops that object and
        // passes only the path to the worker. Removal is therefore done by hand, in dropSpool() or
        // after the job.
        spool->setAutoRemove(false);
        if (!spool->open()) {
            answer(HttpResponse::text(500, QByteArrayLiteral("cannot store the body\n")), true);
            return;
        }
        m_request.bodyFile = spool->fileName();
        m_spool = std::move(spool);
    } else {
        m_request.body.reserve(m_bodyLeft);
    }
    if (m_request.head.expectsContinue && m_bodyLeft > 0) {
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        // Remembered for drain(): after this line the client does send its body, even if the
        // answer is a refusal.
        m_continued = true;
    }
    m_state = State::Body;
    arm(m_core.limits.transferTimeoutMs);
    // Called directly because the body may have arrived along with the head, in which case no
    // readyRead need follow. An empty body goes straight on to dispatch().
    readBody();
}

void HttpConnection::readBody()
{
    bool moved = false;
    while (m_bodyLeft > 0) {
        QByteArray chunk;
        // Bytes left over from the head came first, so they go before those in the socket. With 10
        // bytes due and 14 buffered, 4 stay for the next request.
        if (!m_buffer.isEmpty()) {
            chunk = m_buffer.left(m_bodyLeft);
            m_buffer.remove(0, chunk.size());
        } else if (m_socket->bytesAvailable() > 0) {
            chunk = m_socket->read(qMin(m_bodyLeft, chunkBytes));
        }
        if (chunk.isEmpty())
            break;
        moved = true;
        // Lowered before the write can fail, so that drain() waits only for bytes that were not
        // read yet.
        m_bodyLeft -= chunk.size();
        if (m_spool) {
            if (m_spool->write(chunk) != chunk.size()) {
                answer(HttpResponse::text(500, QByteArrayLiteral("cannot store the body\n")), true);
                return;
            }
        } else {
            m_request.body += chunk;
        }
    }
    // Restarted only when bytes came: the limit applies to a pause, not to the whole upload.
    if (moved)
        arm(m_core.limits.transferTimeoutMs);
    if (m_bodyLeft == 0)
        dispatch();
}

void HttpConnection::dispatch()
{
    // Closing flushes the file before the worker opens it by name. With m_spool empty, dropSpool()
    // does nothing, so from here on the job owns the file.
    if (m_spool) {
        m_spool->close();
        m_spool.reset();
    }
    m_state = State::Work;
    m_timer.stop();
    m_jobRunning = true;
    HttpService &service = m_core.service;
    // Shared so that the failure branch below can still reach the file name. The head stays in
    // m_request, where answer() and log() need it.
    auto request = std::make_shared<HttpRequest>(m_request);
    m_request.body.clear();
    const bool posted = m_core.lane(m_plan.lane).post([this, &service, request] {
        HttpResponse response;
        try {
            response = service.handle(*request);
        } catch (...) {
            response = HttpResponse::text(500, QByteArrayLiteral("internal error\n"));
        }
        // Removed as soon as handle() returns or throws, so a service that wants to keep the body
        // must have moved or copied it by then.
        if (!request->bodyFile.isEmpty())
            QFile::remove(request->bodyFile);
        QMetaObject::invokeMethod(
            this, [this, response = std::move(response)]() mutable { workDone(std::move(response)); },
            Qt::QueuedConnection);
    });
    if (!posted) {
        m_jobRunning = false;
        if (!request->bodyFile.isEmpty())
            QFile::remove(request->bodyFile);
        answer(HttpResponse::text(503, QByteArrayLiteral("server busy\n")), true);
    }
    m_request.bodyFile.clear();
}

void HttpConnection::workDone(HttpResponse response)
{
    m_jobRunning = false;
    if (m_gone) {
        deleteLater();
        return;
    }
    answer(std::move(response));
}

// Every response passes through here, refusals included. It drops a half-received body file,
// queues head and body, and leaves the rest to sendFile(), which also finishes answers without a
// file.
void HttpConnection::answer(HttpResponse response, bool close)
{
    dropSpool();
    m_closeAfter = close || !m_keepAlive;
    const bool headOnly = m_request.head.method == "HEAD";
    QByteArray out = response.headBytes(!m_closeAfter, m_request.head.minorVersion);
    if (!headOnly)
        out += response.body;
    m_socket->write(out);
    log(response.status);
    m_state = State::Send;
    arm(m_core.limits.transferTimeoutMs);
    m_sendLeft = 0;
    if (!headOnly && !response.file.isEmpty() && response.fileLength > 0) {
        m_sendFile = std::make_unique<QFile>(response.file);
        if (!m_sendFile->open(QIODevice::ReadOnly) || !m_sendFile->seek(response.fileOffset)) {
            // The head promised bytes that cannot come: only a cut connection tells the truth.
            m_sendFile.reset();
            m_socket->abort();
            onSocketGone();
            return;
        }
        m_sendLeft = response.fileLength;
    }
    sendFile();
}

// Runs again on each bytesWritten until the file is read and the queue empty; only then does the
// answer count as finished.
void HttpConnection::sendFile()
{
    while (m_sendLeft > 0 && m_socket->bytesToWrite() < sendWindow) {
        const QByteArray chunk = m_sendFile->read(qMin(m_sendLeft, chunkBytes));
        if (chunk.isEmpty()) {
            // The file shrank under us; see answer().
            m_socket->abort();
            onSocketGone();
            return;
        }
        m_socket->write(chunk);
        m_sendLeft -= chunk.size();
    }
    if (m_sendLeft == 0)
        m_sendFile.reset();
    if (m_sendLeft == 0 && m_socket->bytesToWrite() == 0)
        finishAnswer();
}

void HttpConnection::onBytesWritten()
{
    if (m_state == State::Send) {
        arm(m_core.limits.transferTimeoutMs);
        sendFile();
    } else if (m_state == State::Closing) {
        drain();
    }
}

void HttpConnection::finishAnswer()
{
    if (m_closeAfter) {
        m_state = State::Closing;
        arm(drainMs);
        drain();
        return;
    }
    // The per-request state is cleared before reading on, so nothing of this request shows in the
    // next one.
    m_state = State::Idle;
    m_request = {};
    m_plan = {};
    m_continued = false;
    arm(m_core.limits.idleTimeoutMs);
    // A client may have sent its next request already.
    if (!m_buffer.isEmpty() || m_socket->bytesAvailable() > 0)
        readInput();
}

// Called repeatedly while Closing: first the unread body is dropped, then the sending side is
// shut, then whatever still arrives is thrown away. It does not restart the timer for incoming
// bytes, so a client that keeps sending cannot prolong either phase.
void HttpConnection::drain()
{
    if (m_halfClosed) {
        m_socket->skip(m_socket->bytesAvailable());
        return;
    }
    // A client that waits for "100 Continue" sends no body after a refusal.
    if (m_request.head.expectsContinue && !m_continued)
        m_bodyLeft = 0;
    // For example, with 100000 bytes due and 3000 buffered, 3000 go from the buffer and 97000 from
    // the socket, in steps of at most 65536.
    while (m_bodyLeft > 0) {
        qint64 dropped = qMin<qint64>(m_bodyLeft, m_buffer.size());
        m_buffer.remove(0, dropped);
        if (dropped == 0)
            dropped = m_socket->skip(qMin(m_bodyLeft, chunkBytes));
        if (dropped <= 0)
            return; // more comes with the next readyRead
        m_bodyLeft -= dropped;
    }
    if (m_socket->bytesToWrite() > 0)
        return; // onBytesWritten() comes back when the answer is out
    // Ends only the sending direction, so the client sees the end of the answer while its own
    // bytes can still be read. Closing with unread input could reset the connection and lose the
    // answer.
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    m_halfClosed = true;
    m_buffer.clear();
    arm(lingerMs);
    m_socket->skip(m_socket->bytesAvailable());
}

void HttpConnection::onSocketGone()
{
    // An error and a disconnect can both report the same end, and abort() is followed by a direct
    // call; only the first one acts.
    if (m_gone)
        return;
    m_gone = true;
    m_timer.stop();
    dropSpool();
    // A worker still holds this object: it is deleted when the worker's answer arrives.
    if (!m_jobRunning)
        deleteLater();
}

void HttpConnection::onTimeout()
{
    switch (m_state) {
    // The client is still sending its request and can be told why it ends. In the states below
    // there is no answer left to give, so the socket is cut.
    case State::Head:
    case State::Body:
        answer(HttpResponse::text(408, QByteArrayLiteral("request took too long\n")), true);
        break;
    case State::Idle:
    case State::Send:
    case State::Closing:
        m_socket->abort();
        onSocketGone();
        break;
    // The timer is stopped in these two states: the service's work has no deadline here.
    case State::Admit:
    case State::Work:
        break;
    }
}

void HttpConnection::dropSpool()
{
    if (!m_spool)
        return;
    // The name has to be read before the reset destroys the object that holds it.
    const QString name = m_spool->fileName();
    m_spool.reset();
    QFile::remove(name);
    m_request.bodyFile.clear();
}

// Called when the answer is queued, so the time runs from the head's first byte to that point and
// leaves out the sending. A connection refused before any head logs "-" for method and path, and 0
// ms.
void HttpConnection::log(int status) const
{
    if (!m_core.logging)
        return;
    // The path only: queries may carry signatures, and bodies carry tokens and passwords.
    const QByteArray method = m_request.head.method.isEmpty() ? QByteArrayLiteral("-") : m_request.head.method;
    QString path = m_request.head.path.isEmpty() ? QStringLiteral("-") : m_request.head.path;
    // A decoded path may hold line breaks; one request stays one line.
    for (QChar &c : path) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    std::fprintf(stderr, "%s %s %s %d %lldms\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)),
                 method.constData(), qPrintable(path), status,
                 static_cast<long long>(m_clock.isValid() ? m_clock.elapsed() : 0));
}
