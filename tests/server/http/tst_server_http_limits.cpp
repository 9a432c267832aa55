#include "api_session.h"
#include "client_fixture.h"
#include "db/wallet.h"
#include "json_text.h"
#include "local_server.h"
#include "net_reply.h"
#include "raw_http.h"
#include "upload_calls.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
// The server runs in this process: its memory is this process's resident set. The peak is
// read from the kernel (reset before each measure) and also sampled, whichever is available.
class PeakMemory
{
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        m_kernelPeak = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        m_baseline = field("VmRSS:");
        m_sampled = m_baseline;
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_sampled = qMax(m_sampled, field("VmRSS:")); });
        m_timer.start(10);
    }
    // How far the resident set rose above where it was at construction, in MiB.
    qint64 growthMib() const
    {
        const qint64 peak = qMax(m_sampled, m_kernelPeak ? field("VmHWM:") : 0);
        return (peak - m_baseline) / 1024;
    }

private:
    static qint64 field(const QByteArray &name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(name))
                return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }

    QTimer m_timer;
    bool m_kernelPeak = false;
    qint64 m_baseline = 0;
    qint64 m_sampled = 0;
};

QByteArray mp4Like(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    bytes.replace(0, 12, QByteArray("\0\0\0\x18" "ftypisom", 12));
    for (qint64 i = 12; i < size; ++i)
        bytes[i] = char(i * 7 + i / 4096);
    return bytes;
}

QByteArray get(const QByteArray &path, const QByteArray &extra = {})
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}
} // namespace

// The HTTP layer under the real client: what a client sends is capped before it is read,
// every resource a client holds times out, slow work runs beside the rest, and files and
// uploads pass through in pieces.
class TestServerHttpLimits : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;
    quint16 m_port = 0;
    QString m_base;
    static constexpr int headTimeoutMs = 1500;
    static constexpr int idleTimeoutMs = 1000;
    static constexpr int transferTimeoutMs = 3000;
    static constexpr qint64 videoLimit = 48ll * 1024 * 1024;

    QByteArray line() const { return QByteArrayLiteral("/api.php"); }

    // A file of size bytes under the picture base; sparse, so it costs no disk.
    QByteArray largeUpload(qint64 size)
    {
        const QString name = QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(size), QCryptographicHash::Md5).toHex());
        QFile file(QDir(m_server->config().dataDir).filePath(QStringLiteral("uploads/%1.mp4").arg(name)));
        if (!file.open(QIODevice::ReadWrite) || !file.resize(size))
            qFatal("cannot make a large file");
        return "/media/upload/" + name.toLatin1() + ".mp4";
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        ServerConfig config;
        config.http.headTimeoutMs = headTimeoutMs;
        config.http.idleTimeoutMs = idleTimeoutMs;
        config.http.transferTimeoutMs = transferTimeoutMs;
        config.http.slowWorkers = 2;
        config.uploads.videoBytes = videoLimit;
        m_server = &m_client->startServer(1, config);
        m_port = m_server->config().ports.first();
        m_base = m_server->config().primaryBase();
    }

    // The limits a deployment gets without setting any are the client's own.
    void defaultLimitsAreTheClientsOwn_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("status");
        const qint64 form = UploadLimits::formOverheadBytes;
        const qint64 video = 500ll * 1024 * 1024;
        QTest::newRow("video of 500 MiB") << QByteArray("POST /upload/video") << video + form << 100;
        QTest::newRow("video a byte more") << QByteArray("POST /upload/video") << video + form + 1 << 413;
        QTest::newRow("picture of 1,024,000 bytes") << QByteArray("POST /upload/image") << 1024000 + form << 100;
        QTest::newRow("picture a byte more") << QByteArray("POST /upload/image") << 1024000 + form + 1 << 413;
        QTest::newRow("envelope of 32 KiB") << QByteArray("POST /api.php/api/callback/checkLine") << qint64(32 * 1024) << 100;
        QTest::newRow("envelope a byte more") << QByteArray("POST /api.php/api/callback/checkLine") << qint64(32 * 1024 + 1) << 413;
        QTest::newRow("article envelope") << QByteArray("POST /api.php/api/usercontents/create_update") << qint64(1024 * 1024) << 100;
    }
    void defaultLimitsAreTheClientsOwn()
    {
        QFETCH(QByteArray, request);
        QFETCH(qint64, length);
        QFETCH(int, status);
        QCOMPARE(UploadLimits().pictureBytes, qint64(1024000));
        QCOMPARE(UploadLimits().videoBytes, 500ll * 1024 * 1024);
        QCOMPARE(HttpLimits().maxHeadBytes, qint64(16 * 1024));
        LocalServer server;
        // Only the head is sent: the server decides on the announced length before any body.
        RawHttpConnection client(server.port());
        client.send(request + " HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Type: multipart/form-data; "
                              "boundary=x\r\nContent-Length: "
                    + QByteArray::number(length) + "\r\n\r\n");
        const auto answer = client.answer(10000, true);
        QVERIFY(answer);
        QCOMPARE(answer->status, status);
        if (status == 413)
            QVERIFY(client.closedWithin(5000));
    }

    void bodyOverItsCapIsRefusedUnread()
    {
        const QByteArray body(20 * 1024 * 1024, 'x');
        const PeakMemory memory;
        QNetworkRequest request(QUrl(m_base + "/api.php/api/home/config"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        const HttpReply reply = finishReply(testNetwork().post(request, body));
        QCOMPARE(reply.status, 413);
        QVERIFY2(memory.growthMib() < 8, qPrintable(QString::number(memory.growthMib())));
        QVERIFY(ApiSession(*m_server).call("/api/callback/checkLine").ok());
    }

    // Heads over the cap or outside the rules are refused and their connections closed.
    void headsOutsideTheLimitsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("long header") << get("/backup-line.txt", "X-Long: " + QByteArray(20 * 1024, 'a') + "\r\n") << 431;
        QTest::newRow("many headers") << get("/backup-line.txt", QByteArray("X-Many: a\r\n").repeated(2000)) << 431;
        QTest::newRow("long request line") << get("/backup-line.txt?" + QByteArray(20 * 1024, 'q')) << 414;
        QTest::newRow("just under the cap") << get("/backup-line.txt", "X-Long: " + QByteArray(15 * 1024, 'a') + "\r\n") << 200;
        QTest::newRow("not HTTP/1") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505;
        QTest::newRow("folded header") << get("/backup-line.txt", "X-A: a\r\n b\r\n") << 400;
        QTest::newRow("chunked body") << QByteArray("POST /api/callback/checkLine HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n") << 411;
        QTest::newRow("two lengths") << QByteArray("POST /api/callback/checkLine HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n") << 400;
        // An HTTP/1.1 request names its host once; HTTP/1.0 has no such rule.
        QTest::newRow("1.1 without Host") << QByteArray("GET /backup-line.txt HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("1.1 with two Hosts") << get("/backup-line.txt", "Host: 127.0.0.1\r\n") << 400;
        QTest::newRow("1.1 with two Hosts, one empty") << QByteArray("GET /backup-line.txt HTTP/1.1\r\nHost:\r\nhost: 127.0.0.1\r\n\r\n") << 400;
        QTest::newRow("1.1 with one Host, in other case") << QByteArray("GET /backup-line.txt HTTP/1.1\r\nhOsT: 127.0.0.1\r\n\r\n") << 200;
        QTest::newRow("1.0 without Host") << QByteArray("GET /backup-line.txt HTTP/1.0\r\n\r\n") << 200;
        QTest::newRow("1.0 with two Hosts") << QByteArray("GET /backup-line.txt HTTP/1.0\r\nHost: a\r\nHost: b\r\n\r\n") << 200;
    }
    void headsOutsideTheLimitsAreRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        RawHttpConnection client(m_port);
        client.send(request);
        const auto answer = client.answer();
        QVERIFY(answer);
        QCOMPARE(answer->status, status);
        if (status == 200)
            QCOMPARE(answer->body.trimmed(), m_server->config().effectiveBackupLine().toUtf8());
        else
            QVERIFY(client.closedWithin(5000));
    }

    // A body is framed by its length only when no Transfer-Encoding line comes with it: with
    // one, wherever it stands and whatever it holds, the request is refused and the connection
    // closed. A front that frames by that line would otherwise see one request where this
    // server saw two, and the one hidden in the body would be answered.
    void transferEncodingIsNeverFramedByLength_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("empty line before chunked") << QByteArray("Transfer-Encoding:\r\nTransfer-Encoding: chunked\r\n") << QByteArray();
        QTest::newRow("chunked before an empty line") << QByteArray("Transfer-Encoding: chunked\r\nTransfer-Encoding:\r\n") << QByteArray();
        QTest::newRow("empty line alone") << QByteArray("Transfer-Encoding: \r\n") << QByteArray();
        QTest::newRow("identity") << QByteArray("Transfer-Encoding: identity\r\n") << QByteArray();
        QTest::newRow("after the length, in other case") << QByteArray() << QByteArray("transfer-encoding: Chunked\r\n");
    }
    void transferEncodingIsNeverFramedByLength()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // The length covers the chunked body's end alone; the hidden request follows it.
        const QByteArray lastChunk("0\r\n\r\n");
        RawHttpConnection client(m_port);
        client.send("POST /api.php/api/callback/checkLine HTTP/1.1\r\nHost: 127.0.0.1\r\n" + before + "Content-Length: "
                    + QByteArray::number(lastChunk.size()) + "\r\n" + after + "\r\n" + lastChunk + get("/backup-line.txt"));
        const auto answer = client.answer();
        QVERIFY(answer);
        QCOMPARE(answer->status, 411);
        QVERIFY(client.closedWithin(5000));
        QVERIFY(!client.take());
    }

    void slowHeadsDoNotStarveOthers()
    {
        std::vector<std::unique_ptr<RawHttpConnection>> slow;
        for (int i = 0; i < 60; ++i) {
            slow.push_back(std::make_unique<RawHttpConnection>(m_port));
            slow.back()->send("GET /backup-line.txt HTTP/1.1\r\nX-Slow: ");
        }
        QTimer drip;
        connect(&drip, &QTimer::timeout, this, [&slow] {
            for (auto &connection : slow) {
                if (connection->isConnected())
                    connection->send("a");
            }
        });
        drip.start(100);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer call;
            call.start();
            QVERIFY(ApiSession(*m_server).call("/api/callback/checkLine").ok());
            QVERIFY2(call.elapsed() < 3000, qPrintable(QString::number(call.elapsed())));
        }
        // However slowly the bytes come, a head has its time, then the connection ends.
        for (auto &connection : slow) {
            const auto answer = connection->answer(headTimeoutMs + 10000);
            QVERIFY(answer);
            QCOMPARE(answer->status, 408);
            QVERIFY(connection->closedWithin(5000));
        }
        QVERIFY2(clock.elapsed() >= headTimeoutMs - 200, qPrintable(QString::number(clock.elapsed())));
    }

    // One address holds at most its share of the connections. Its next ones are refused at
    // once and take no place of another address's, however many it opens (a client that opened
    // more than the whole server's cap from one address left others nothing).
    void connectionsAreCappedPerAddress()
    {
        ServerConfig config;
        config.http.maxConnections = 8;
        config.http.maxConnectionsPerAddress = 3;
        config.http.headTimeoutMs = 60000;
        LocalServer local(config);
        const QByteArray slowHead("GET /backup-line.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
        std::vector<std::unique_ptr<RawHttpConnection>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<RawHttpConnection>(local.port()));
            held.back()->send(slowHead);
        }
        std::vector<std::unique_ptr<RawHttpConnection>> refused;
        for (int i = 0; i < 10; ++i) {
            refused.push_back(std::make_unique<RawHttpConnection>(local.port()));
            refused.back()->send(get("/backup-line.txt"));
        }
        // Asked while the refused ones are still open: more than the whole cap from one address.
        std::vector<std::unique_ptr<RawHttpConnection>> others;
        for (int i = 0; i < 3; ++i) {
            others.push_back(std::make_unique<RawHttpConnection>(local.port(), QHostAddress("127.0.0.2")));
            others.back()->send(get("/backup-line.txt"));
        }
        for (auto &other : others) {
            const auto answer = other->answer();
            QVERIFY(answer);
            QCOMPARE(answer->status, 200);
        }
        for (auto &connection : refused) {
            const auto answer = connection->answer();
            QVERIFY(answer);
            QCOMPARE(answer->status, 503);
            QVERIFY(connection->closedWithin(5000));
        }
        // The held ones were kept; when one ends, its address has a place again.
        held.front()->send("a\r\nConnection: close\r\n\r\n");
        const auto finished = held.front()->answer();
        QVERIFY(finished);
        QCOMPARE(finished->status, 200);
        QVERIFY(held.front()->closedWithin(5000));
        QVERIFY(waitUntil(
            [&local] {
                RawHttpConnection again(local.port());
                again.send(get("/backup-line.txt"));
                const auto answer = again.answer();
                return answer && answer->status == 200;
            },
            5000));
    }

    void idleConnectionsAreClosed()
    {
        QElapsedTimer clock;
        clock.start();
        RawHttpConnection silent(m_port);
        RawHttpConnection served(m_port);
        served.send(get("/backup-line.txt"));
        QVERIFY(served.answer());
        QVERIFY(silent.closedWithin(idleTimeoutMs + 5000));
        QVERIFY(served.closedWithin(idleTimeoutMs + 5000));
        QVERIFY2(clock.elapsed() >= idleTimeoutMs - 200, qPrintable(QString::number(clock.elapsed())));
    }

    void connectionEndsWhenAskedTo_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QByteArray>("connectionHeader");
        QTest::newRow("1.1") << get("/backup-line.txt") << true << QByteArray();
        QTest::newRow("1.1 close") << get("/backup-line.txt", "Connection: close\r\n") << false << QByteArray("close");
        QTest::newRow("1.1 Close in capitals") << get("/backup-line.txt", "Connection: Close\r\n") << false << QByteArray("close");
        QTest::newRow("1.0") << QByteArray("GET /backup-line.txt HTTP/1.0\r\n\r\n") << false << QByteArray("close");
        QTest::newRow("1.0 keep-alive") << QByteArray("GET /backup-line.txt HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << true
                                        << QByteArray("keep-alive");
        QTest::newRow("1.1 refused") << get("/nothing", "Connection: close\r\n") << false << QByteArray("close");
    }
    void connectionEndsWhenAskedTo()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, kept);
        QFETCH(QByteArray, connectionHeader);
        RawHttpConnection client(m_port);
        client.send(request);
        const auto answer = client.answer();
        QVERIFY(answer);
        QCOMPARE(answer->header("Connection").toLower(), connectionHeader);
        if (!kept) {
            QVERIFY(client.closedWithin(3000));
            return;
        }
        // Kept: a second request on the same connection is answered too.
        client.send(request);
        const auto second = client.answer();
        QVERIFY(second);
        QCOMPARE(second->status, 200);
    }

    // Password hashing has workers of its own: a flood of logins does not hold up a cheap call.
    void loginFloodLeavesOtherRequestsAlone()
    {
        QVERIFY(ApiSession::registered(*m_server, "flooder").token().size() > 0);
        constexpr int logins = 20;
        std::vector<std::unique_ptr<RawHttpConnection>> flood;
        for (int i = 0; i < logins; ++i) {
            flood.push_back(std::make_unique<RawHttpConnection>(m_port));
            flood.back()->send(envelopeRequest(
                line(), "/api/account/loginByPassword",
                jsonText("{'username':'flooder','password':'secret123','n':") + QByteArray::number(i) + "}"));
        }
        QVERIFY(waitUntil([&flood] {
            return std::all_of(flood.begin(), flood.end(), [](const auto &c) { return c->sent(); });
        }, 10000));
        QTest::qWait(100);
        std::vector<std::optional<RawHttpConnection::Answer>> answers(logins);
        const auto answered = [&] {
            int done = 0;
            for (int i = 0; i < logins; ++i) {
                if (!answers[i])
                    answers[i] = flood[i]->take();
                done += answers[i] ? 1 : 0;
            }
            return done;
        };
        QElapsedTimer call;
        call.start();
        QVERIFY(ApiSession(*m_server).call("/api/callback/checkLine").ok());
        const qint64 cheapMs = call.elapsed();
        const int doneBefore = answered();
        QVERIFY(waitUntil([&] { return answered() == logins; }, 60000));
        const qint64 floodMs = call.elapsed();
        for (const auto &answer : answers)
            QCOMPARE(openedAnswer(answer->body)["status"].toInt(), 1);
        QVERIFY2(doneBefore < logins / 2, qPrintable(QStringLiteral("%1 of %2 logins done before a cheap call answered in %3 ms")
                                                        .arg(doneBefore).arg(logins).arg(cheapMs)));
        QVERIFY2(cheapMs * 2 < floodMs, qPrintable(QStringLiteral("cheap %1 ms, flood %2 ms").arg(cheapMs).arg(floodMs)));
    }

    // Drawing and hashing passwords each have workers of their own: while many pictures are
    // drawn for the first time, a login takes about what it takes alone (with shared workers it
    // waited for every drawing asked before it).
    void loginsDoNotWaitForDrawings()
    {
        QVERIFY(ApiSession::registered(*m_server, "drawn_out").token().size() > 0);
        int sent = 0;
        const auto loginMs = [&] {
            RawHttpConnection client(m_port);
            QElapsedTimer clock;
            clock.start();
            client.send(envelopeRequest(line(), "/api/account/loginByPassword",
                                        jsonText("{'username':'drawn_out','password':'secret123','n':")
                                            + QByteArray::number(++sent) + "}"));
            const auto answer = client.answer(60000);
            const qint64 elapsed = clock.elapsed();
            return answer && openedAnswer(answer->body)["status"].toInt() == 1 ? elapsed : -1;
        };
        QList<qint64> alone;
        for (int i = 0; i < 3; ++i)
            alone.append(loginMs());
        std::sort(alone.begin(), alone.end());
        QVERIFY(alone.first() > 0);
        const qint64 baselineMs = alone[1];

        // Pictures of the demo's posts that nobody has asked for yet, all at once.
        std::vector<std::unique_ptr<RawHttpConnection>> flood;
        for (const SqliteDb::Row &row : m_server->db().sql().query("SELECT m.media_url FROM post_medias m JOIN posts p ON p.id = m.post_id "
                                                                   "WHERE p.is_subscribe = 0 AND m.type = 1 ORDER BY m.id LIMIT 160")) {
            flood.push_back(std::make_unique<RawHttpConnection>(m_port));
            flood.back()->send(get("/media/" + row.value(0).toByteArray()));
        }
        QVERIFY(waitUntil([&flood] { return std::all_of(flood.begin(), flood.end(), [](const auto &c) { return c->sent(); }); },
                          10000));
        QTest::qWait(100);
        const qint64 duringMs = loginMs();
        std::vector<std::optional<RawHttpConnection::Answer>> pictures(flood.size());
        const auto drawn = [&] {
            size_t done = 0;
            for (size_t i = 0; i < flood.size(); ++i) {
                if (!pictures[i])
                    pictures[i] = flood[i]->take();
                done += pictures[i] ? 1 : 0;
            }
            return done;
        };
        const size_t drawnByThen = drawn();
        QVERIFY(waitUntil([&] { return drawn() == flood.size(); }, 60000));
        for (const auto &picture : pictures)
            QCOMPARE(picture->status, 200);
        qInfo("login alone %lld ms, while %zu pictures were drawn %lld ms (%zu drawn by then)", baselineMs, flood.size(),
              duringMs, drawnByThen);
        QVERIFY(duringMs > 0);
        // The drawings were still under way when the login was answered.
        QVERIFY2(drawnByThen < flood.size() / 2, qPrintable(QString::number(drawnByThen)));
        QVERIFY2(duringMs < 4 * baselineMs + 300, qPrintable(QStringLiteral("alone %1 ms, during %2 ms").arg(baselineMs).arg(duringMs)));
    }

    // A large file is read from disk as each client takes it, and a range reads only itself.
    void largeFilesAreSentAsTheClientTakesThem()
    {
        const qint64 size = 1024ll * 1024 * 1024;
        const QByteArray path = largeUpload(size);
        {
            const PeakMemory memory;
            QElapsedTimer clock;
            clock.start();
            RawHttpConnection client(m_port);
            client.send(get(path, "Range: bytes=500000000-500000000\r\n"));
            const auto answer = client.answer();
            QVERIFY(answer);
            QCOMPARE(answer->status, 206);
            QCOMPARE(answer->body, QByteArray(1, '\0'));
            QCOMPARE(answer->header("Content-Range"), QByteArray("bytes 500000000-500000000/") + QByteArray::number(size));
            QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
            QVERIFY2(memory.growthMib() < 16, qPrintable(QString::number(memory.growthMib())));
        }
        const PeakMemory memory;
        std::vector<std::unique_ptr<RawHttpConnection>> readers;
        for (int i = 0; i < 10; ++i) {
            readers.push_back(std::make_unique<RawHttpConnection>(m_port));
            readers.back()->socket().setReadBufferSize(64 * 1024);
            readers.back()->send(get(path));
        }
        // They read nothing for a while: the server queues a little for each, not the file.
        QTest::qWait(1500);
        QVERIFY2(memory.growthMib() < 48, qPrintable(QString::number(memory.growthMib())));
        const auto head = readers.front()->answer(5000, true);
        QVERIFY(head);
        QCOMPARE(head->status, 200);
        QCOMPARE(head->header("Content-Length"), QByteArray::number(size));
        // One reader that takes its bytes gets them; the stalled ones are cut off in time.
        readers.front()->socket().setReadBufferSize(0);
        qint64 received = 0;
        QVERIFY(waitUntil([&] {
            received += readers.front()->socket().readAll().size();
            return received >= 32 * 1024 * 1024;
        }, 20000));
        readers.front()->socket().abort();
        // The others have taken nothing for the transfer time-out: the server has let them go.
        QVERIFY(waitUntil([this] { return m_server->openConnections() == 0; }, transferTimeoutMs + 10000));
        QVERIFY2(memory.growthMib() < 48, qPrintable(QString::number(memory.growthMib())));
    }

    // Uploads go to disk as they arrive; the configured limit is checked before the body.
    void uploadsAreStreamedToDisk()
    {
        const ApiSession user = ApiSession::registered(*m_server, "streamer");
        const QByteArray video = mp4Like(40 * 1024 * 1024);
        const QJsonObject target = user.call("/api/home/r2upload_info").data.toObject();
        {
            const PeakMemory memory;
            QNetworkRequest request(QUrl(target["uploadUrl"].toString()));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "video/mp4");
            QCOMPARE(finishReply(testNetwork().put(request, video)).status, 200);
            QVERIFY2(memory.growthMib() < 24, qPrintable(QString::number(memory.growthMib())));
        }
        QFile stored(QDir(m_server->config().dataDir).filePath("uploads/" + target["UploadName"].toString()));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(stored.readAll(), QCryptographicHash::Sha256),
                 QCryptographicHash::hash(video, QCryptographicHash::Sha256));

        // Over the limit: refused from the head, before a byte of the body is taken.
        const QJsonObject second = user.call("/api/home/r2upload_info").data.toObject();
        const QUrl url(second["uploadUrl"].toString());
        RawHttpConnection client(m_port);
        client.send("PUT " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                    "Expect: 100-continue\r\nContent-Length: " + QByteArray::number(videoLimit + 1) + "\r\n\r\n");
        const auto refused = client.answer(10000, true);
        QVERIFY(refused);
        QCOMPARE(refused->status, 413);
        // A bad address is refused before its body as well.
        RawHttpConnection forged(m_port);
        forged.send("PUT " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority).replace("sig=", "sig=0")
                    + " HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\nContent-Length: 1000\r\n\r\n");
        const auto forgedAnswer = forged.answer(10000, true);
        QVERIFY(forgedAnswer);
        QCOMPARE(forgedAnswer->status, 403);

        // The multipart upload of the same size, streamed the same way.
        const QJsonObject site = user.call("/api/home/config").data.toObject()["config"].toObject();
        const PeakMemory memory;
        const HttpReply answer = uploadVideo(site["mp4_upload_url"].toString(), site["upload_mp4_key"].toString(), video,
                                             videoUploaderId());
        QVERIFY2(memory.growthMib() < 24, qPrintable(QString::number(memory.growthMib())));
        const QJsonObject result = QJsonDocument::fromJson(answer.body).object();
        QCOMPARE(result["code"].toInt(), 1);
        QFile multipartStored(QDir(m_server->config().dataDir).filePath("uploads/" + result["msg"].toString().section('/', 1)));
        QVERIFY(multipartStored.open(QIODevice::ReadOnly));
        QCOMPARE(multipartStored.size(), video.size());
        QCOMPARE(multipartStored.read(64), video.left(64));
        // Nothing is left behind in the folder bodies arrive in.
        QCOMPARE(QDir(QDir(m_server->config().dataDir).filePath("incoming")).entryList(QDir::Files).size(), 0);
    }

    // Pages read after the cursor are the pages read by number, and stay right when the list grows.
    void cursorPagesMatchNumberedPages()
    {
        SqliteDb &sql = m_server->db().sql();
        const qint64 front = sql.scalar("SELECT id FROM categories WHERE show_first = 1").toLongLong();
        const qint64 author = sql.scalar("SELECT MIN(id) FROM users").toLongLong();
        for (int i = 0; i < 40; ++i)
            QVERIFY(sql.exec("INSERT INTO contents (title, author_id, category_id, status, created_at) "
                             "VALUES (?1, ?2, ?3, 2, '2024-01-01 00:00:00')",
                             {QStringLiteral("paging %1").arg(i), author, front}));
        const ApiSession guest(*m_server);
        const auto ids = [](const ResponseModel &reply) {
            QList<qint64> out;
            for (const QJsonValue &item : reply.data.toObject()["list"].toArray())
                out.append(item.toObject()["cid"].toInteger());
            return out;
        };
        QList<qint64> byNumber;
        QList<qint64> byCursor;
        QString cursor;
        for (int page = 1; page < 100; ++page) {
            const ResponseModel numbered = guest.call("/api/contents/list_contents", QJsonObject{{"mid", front}, {"page", page}});
            const ResponseModel after = guest.call("/api/contents/list_contents",
                                                   QJsonObject{{"mid", front}, {"page", page}, {"last_ix", cursor}});
            QVERIFY(numbered.ok() && after.ok());
            QCOMPARE(ids(after), ids(numbered));
            if (ids(numbered).isEmpty())
                break;
            byNumber += ids(numbered);
            byCursor += ids(after);
            cursor = after.data.toObject()["last_ix"].toString();
        }
        const QList<qint64> all = [&sql, front] {
            QList<qint64> out;
            for (const SqliteDb::Row &row : sql.query("SELECT id FROM contents WHERE status = 2 ORDER BY id DESC"))
                out.append(row.value(0).toLongLong());
            return out;
        }();
        QVERIFY(front > 0);
        QCOMPARE(byCursor, all);
        QCOMPARE(byNumber, all);

        // A content published between two pages: the next page by cursor repeats nothing.
        const ResponseModel first = guest.call("/api/contents/list_contents", QJsonObject{{"mid", front}, {"page", 1}});
        QVERIFY(sql.exec("INSERT INTO contents (title, author_id, category_id, status, created_at) "
                         "VALUES ('newest', ?1, ?2, 2, '2024-01-02 00:00:00')",
                         {author, front}));
        const QList<qint64> next = ids(guest.call("/api/contents/list_contents",
                                                  QJsonObject{{"mid", front}, {"page", 2},
                                                              {"last_ix", first.data.toObject()["last_ix"].toString()}}));
        const QList<qint64> firstPage = ids(first);
        QCOMPARE(next.first(), all.at(15));
        QVERIFY(!QSet<qint64>(next.begin(), next.end()).intersects(QSet<qint64>(firstPage.begin(), firstPage.end())));
    }

    // Many purchases at once by one account on the worker threads: the coins add up exactly.
    void coinsStayExactUnderConcurrentPurchases()
    {
        const ApiSession buyer = ApiSession::registered(*m_server, "racer");
        const qint64 me = buyer.userId();
        Wallet::credit(m_server->db(), me, 200, Wallet::Origin::Paid, QStringLiteral("test"), QStringLiteral("race"));
        const qint64 before = Wallet::balance(m_server->db(), me);
        QList<qint64> episodes;
        for (const SqliteDb::Row &row : m_server->db().sql().query("SELECT id FROM episodes WHERE coins > 0 AND is_pre = 0 ORDER BY id"))
            episodes.append(row.value(0).toLongLong());
        QVERIFY(episodes.size() > 20);
        constexpr int requests = 200;
        std::vector<std::unique_ptr<RawHttpConnection>> clients;
        for (int i = 0; i < requests; ++i) {
            clients.push_back(std::make_unique<RawHttpConnection>(m_port));
            clients.back()->send(envelopeRequest(line(), "/api/contents/unlockEpisode",
                                                 QJsonDocument(QJsonObject{{"token", buyer.token()},
                                                                           {"episode_id", episodes.at(i % episodes.size())},
                                                                           {"n", i}})
                                                     .toJson(QJsonDocument::Compact)));
        }
        int unlocked = 0;
        for (auto &client : clients) {
            const auto answer = client->answer(60000);
            QVERIFY(answer);
            QCOMPARE(answer->status, 200);
            unlocked += openedAnswer(answer->body)["msg"].toString() == QStringLiteral("解锁成功") ? 1 : 0;
        }
        const qint64 after = Wallet::balance(m_server->db(), me);
        const qint64 bought = m_server->db().count("SELECT COUNT(*) FROM episode_purchases WHERE user_id = ?1", {me});
        const qint64 price = m_server->db().count("SELECT COALESCE(SUM(e.coins), 0) FROM episode_purchases p "
                                                  "JOIN episodes e ON e.id = p.episode_id WHERE p.user_id = ?1",
                                                  {me});
        QVERIFY(after >= 0);
        QVERIFY(bought > 0);
        QCOMPARE(qint64(unlocked), bought);
        QCOMPARE(before - after, price);
        // Nothing more was affordable: every episode left costs more than the rest.
        QVERIFY(after < 20);
    }

    // The kept configuration follows a change made on another connection at once.
    void keptConfigurationFollowsChanges()
    {
        const ApiSession guest(*m_server);
        for (int i = 0; i < 6; ++i)
            QVERIFY(guest.call("/api/home/config").ok());
        m_server->db().setSetting("office_site", "https://changed.example");
        for (int i = 0; i < 6; ++i) {
            const ResponseModel reply = guest.call("/api/home/config");
            QCOMPARE(reply.data.toObject()["config"].toObject()["office_site"].toString(), QString("https://changed.example"));
            QVERIFY(qAbs(reply.data.toObject()["timestamp"].toInteger() - QDateTime::currentSecsSinceEpoch()) < 5);
        }
    }

    // A picture asked for by many at once for the first time is drawn once and the same for all.
    void firstRequestsOfAPictureShareOneDrawing()
    {
        std::vector<std::unique_ptr<RawHttpConnection>> clients;
        for (int i = 0; i < 8; ++i) {
            clients.push_back(std::make_unique<RawHttpConnection>(m_port));
            clients.back()->send(get("/media/pic/1200x400/blogger-banner.jpg"));
        }
        QByteArray first;
        for (auto &client : clients) {
            const auto answer = client->answer(30000);
            QVERIFY(answer);
            QCOMPARE(answer->status, 200);
            if (first.isEmpty())
                first = answer->body;
            QCOMPARE(answer->body, first);
        }
        QVERIFY(first.size() > 1000);
    }
};

QTEST_MAIN(TestServerHttpLimits)
#include "tst_server_http_limits.moc"
