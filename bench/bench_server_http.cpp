// Requests per second and latency of the reference server's API under 1, 8 and 64 keep-alive
// connections, against a bare server of the same HTTP layer that answers the same sealed
// bytes without any work; and the latency of a cheap call while logins hash passwords.
#include "http/http_server.h"
#include "local_server.h"
#include "net/encdecrypt.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// One keep-alive client connection with blocking calls, as a load generator needs them.
class Connection
{
public:
    // Only remembers the port; the socket is opened by the first exchange.
    explicit Connection(quint16 port)
        : m_port(port)
    {
    }
    ~Connection() { close(); }

    // Sends one request and reads its answer; the status, or 0 when the connection failed.
    int exchange(const QByteArray &request, QByteArray *body = nullptr)
    {
        // Connects on first use and again after a failure or a server's close, so a caller can go
        // on calling exchange without resetting anything.
        if (m_fd < 0 && !open())
            return 0;
        if (!sendAll(request)) {
            close();
            return 0;
        }
        // The buffer starts empty on each call, so a connection carries one request at a time: the
        // answer must be read to its end before the next is sent.
        QByteArray in;
        qsizetype headEnd = -1;
        char buffer[16384];
        while (headEnd < 0) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            // Zero means the peer closed, a negative value an error; either way the partial answer
            // is dropped and body stays as it was.
            if (n <= 0) {
                close();
                return 0;
            }
            in.append(buffer, n);
            headEnd = in.indexOf("\r\n\r\n");
        }
        // Header names may come in any case, so the search runs on a lower-cased copy.
        const QByteArray head = in.left(headEnd).toLower();
        const qsizetype at = head.indexOf("content-length:");
        // The name with its colon is 15 characters long, and the number runs from there to the
        // line's end. An answer without this header counts as having no body.
        const qint64 length = at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        // The head's reads may have brought part or all of the body already. With headEnd at 120
        // and a length of 500, reading goes on until 624 bytes are in, 4 of them the blank line.
        while (in.size() < headEnd + 4 + length) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                close();
                return 0;
            }
            in.append(buffer, n);
        }
        if (body)
            *body = in.mid(headEnd + 4, length);
        // The server will not reuse this connection, so it is dropped here and the next exchange
        // opens a new one.
        if (head.contains("connection: close"))
            close();
        // In "HTTP/1.1 200 OK" the status is the three characters from index 9.
        return in.mid(9, 3).toInt();
    }

private:
    bool open()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Without TCP_NODELAY the kernel could hold back small segments, and that wait would show
        // up as server latency.
        const int yes = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            close();
            return false;
        }
        return true;
    }
    bool sendAll(const QByteArray &bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
            // a closed peer into an error return instead of a SIGPIPE that would end the process.
            const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }
    void close()
    {
        // Can be called repeatedly: -1 marks the closed state, which exchange checks before it
        // connects.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    quint16 m_port;
    int m_fd = -1;
};

QByteArray request(const QByteArray &operation, const QByteArray &envelope)
{
    // No Connection header is sent, because HTTP/1.1 keeps connections open by default.
    return "POST /api.php" + operation + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
           + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope;
}

// Requests that differ in a counter, so that no two of the whole run carry the same signature.
std::vector<QByteArray> distinctRequests(const QByteArray &operation, QJsonObject params, int count)
{
    // Static, so numbering goes on between calls: a batch of one and then a batch of three carry n
    // = 1 and n = 2, 3, 4.
    static qint64 serial = 0;
    std::vector<QByteArray> out;
    out.reserve(size_t(count));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        // params is a copy, so the caller's object stays unchanged, and each round replaces the
        // previous n.
        params.insert(QStringLiteral("n"), ++serial);
        out.push_back(request(operation, EncDecrypt::encryptReqParams(QJsonDocument(params).toJson(QJsonDocument::Compact), now)));
    }
    return out;
}

QJsonObject opened(const QByteArray &body)
{
    // Opens two layers: the outer JSON holds the sealed data, whose plain text is JSON again. If
    // deciphering fails the object is empty, and callers then read a status of 0 or an empty
    // token.
    const auto wrapper = EncDecrypt::decryptResData(QJsonDocument::fromJson(body).object());
    return wrapper ? QJsonDocument::fromJson(wrapper->toUtf8()).object() : QJsonObject();
}

struct Figures
{
    double perSecond = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    // Failed exchanges are also in perSecond and the percentiles, so a row with failures is no
    // plain measure of speed.
    int failures = 0;
};

// connections threads send requests (each at most once) back to back for the given time.
Figures load(quint16 port, const std::vector<QByteArray> &requests, int connections, double seconds)
{
    // Threads draw their requests from one list through this counter, so no index is used twice in
    // a call.
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex lock;
    std::vector<double> latencies;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        threads.emplace_back([&] {
            Connection connection(port);
            std::vector<double> mine;
            while (Clock::now() < end) {
                const size_t i = next++;
                // A list that runs out ends the load early; 60,000 requests in 1.5 s last up to
                // 40,000 per second. The rate stays right because it is divided by the time really
                // taken.
                if (i >= requests.size())
                    break;
                // The clock starts before exchange, so each thread's first latency includes
                // connecting.
                const auto sent = Clock::now();
                if (connection.exchange(requests[i]) != 200)
                    ++failures;
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
            // Each thread collects its own latencies and takes the lock once at its end, so
            // threads do not wait for each other between requests.
            const std::lock_guard guard(lock);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    // Taken after the joins, because requests in flight at the deadline still finish and are
    // counted.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&latencies](double p) {
        // Needs the sorted list. Of 200 latencies, p = 0.99 picks index 198; the min keeps the
        // index within the list.
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, size_t(p * double(latencies.size())))];
    };
    return {double(latencies.size()) / elapsed, percentile(0.50), percentile(0.99), failures.load()};
}

// The HTTP layer alone: every operation answers the bytes the real server gave it once.
class BareService : public HttpService
{
public:
    // Filled before the bare server starts accepting and only read afterwards, so handle needs no
    // lock.
    QHash<QString, QByteArray> answers;

    Plan plan(const HttpHead &) const override
    {
        Plan plan;
        plan.maxBody = 32 * 1024;
        return plan;
    }
    HttpResponse handle(HttpRequest &request) override
    {
        // Cutting the 8 characters of "/api.php" turns "/api.php/api/home/config" into
        // "/api/home/config", the key under which main stored the answer.
        return HttpResponse::bytes(200, QByteArrayLiteral("application/json"), answers.value(request.head.path.mid(8)));
    }
};

// A published article that a guest may read.
qint64 firstArticle(VexaServer &server)
{
    // An article without a category has a NULL cat.type after the left join, and NULL <> 'secret'
    // would drop it; COALESCE keeps it. The result is 0 when nothing matches.
    return server.db()
        .sql()
        .scalar(QStringLiteral("SELECT c.id FROM contents c LEFT JOIN categories cat ON cat.id = c.category_id "
                               "WHERE c.status = 2 AND c.type = 'post' AND COALESCE(cat.type, '') <> 'secret' "
                               "ORDER BY c.id LIMIT 1"))
        .toLongLong();
}

struct Operation
{
    const char *name;
    QByteArray path;
    QJsonObject params;
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Seconds for each single load. Six operations at three connection counts on two servers make
    // 36 loads, about 54 s at the default.
    const double seconds = argc > 1 ? QByteArray(argv[1]).toDouble() : 1.5;
    // A name limits the run to that operation (and leaves out the login flood), for profiling.
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();

    LocalServer local;
    VexaServer &server = local.server();
    const quint16 port = local.port();

    Connection setup(port);
    QByteArray body;
    // The account made here supplies the token for the chat write and is the one the login flood
    // signs in with.
    setup.exchange(request("/api/account/registerByPassword",
                           EncDecrypt::encryptReqParams(R"({"username":"bencher","password":"secret123"})")),
                   &body);
    const QString token = opened(body).value(QStringLiteral("data")).toString();
    SqliteDb &sql = server.db().sql();
    const qint64 front = sql.scalar(QStringLiteral("SELECT id FROM categories WHERE show_first = 1")).toLongLong();
    const qint64 article = firstArticle(server);

    const std::vector<Operation> operations = {
        {"checkLine", "/api/callback/checkLine", {}},
        {"home/config", "/api/home/config", {}},
        {"list_category", "/api/contents/list_category", {}},
        {"list_contents", "/api/contents/list_contents", {{"mid", front}, {"page", 1}}},
        {"detail_content", "/api/contents/detail_content", {{"cid", article}}},
        {"chat write", "/api/message/feeding", {{"token", token}, {"type", 1}, {"content", "你好"}, {"helpType", 0}}},
    };

    BareService bare;
    for (const Operation &operation : operations) {
        setup.exchange(distinctRequests(operation.path, operation.params, 1).front(), &body);
        // load looks only at the HTTP status, so a refusal inside the sealed body would go
        // unnoticed there; it has to stop the run here.
        if (opened(body).value(QStringLiteral("status")).toInt() != 1) {
            std::fprintf(stderr, "%s is refused: %s\n", operation.name, body.constData());
            return 1;
        }
        bare.answers.insert(QString::fromLatin1(operation.path), body);
    }
    HttpServer bareServer(bare, HttpLimits{});
    bareServer.setLogging(false);
    QString error;
    // Port 0 asks the system for a free one; the loads below take the port from this list.
    QList<quint16> barePorts{0};
    if (!bareServer.listen(QStringLiteral("127.0.0.1"), barePorts, &error)) {
        std::fprintf(stderr, "bare server: %s\n", qPrintable(error));
        return 1;
    }
    // Comes after the loop above has stored all the answers.
    bareServer.startAccepting();

    std::printf("%-15s %5s | %9s %8s %8s | %9s %8s %8s | %6s\n", "operation", "conns", "vexa/s", "p50 ms", "p99 ms",
                "bare/s", "p50 ms", "p99 ms", "ratio");
    for (const Operation &operation : operations) {
        if (!only.isEmpty() && only != operation.name)
            continue;
        for (const int connections : {1, 8, 64}) {
            // Built before load starts its clock, so sealing the requests is not measured. Both
            // servers get the same list.
            const std::vector<QByteArray> requests = distinctRequests(operation.path, operation.params, 60000);
            const Figures real = load(port, requests, connections, seconds);
            const Figures reference = load(barePorts.first(), requests, connections, seconds);
            std::printf("%-15s %5d | %9.0f %8.2f %8.2f | %9.0f %8.2f %8.2f | %6.3f%s\n", operation.name, connections,
                        real.perSecond, real.p50Ms, real.p99Ms, reference.perSecond, reference.p50Ms, reference.p99Ms,
                        real.perSecond / reference.perSecond,
                        real.failures + reference.failures ? "  (failures)" : "");
            // Shows each row at once even when the output goes to a pipe or file, which is
            // otherwise buffered in blocks.
            std::fflush(stdout);
        }
    }

    if (only.isEmpty() || only == "detail_content") {
        // Whether reading an article scales with the cores: the same load on a server of one
        // worker and on one of the default number, measured back to back.
        ServerConfig oneWorker;
        oneWorker.http.workers = 1;
        LocalServer single(oneWorker);
        // The article is looked up in this server's own database rather than reusing the id found
        // in the first one.
        const QJsonObject params{{"cid", firstArticle(single.server())}};
        std::printf("\ndetail_content by workers (%d cores):", QThread::idealThreadCount());
        for (const int connections : {8, 64}) {
            const Figures one = load(single.port(), distinctRequests("/api/contents/detail_content", params, 60000),
                                     connections, seconds);
            const Figures all = load(port, distinctRequests("/api/contents/detail_content", {{"cid", article}}, 60000),
                                     connections, seconds);
            std::printf("  %d connections: 1 worker %.0f/s, default %.0f/s (%.2fx)", connections, one.perSecond,
                        all.perSecond, all.perSecond / one.perSecond);
        }
        std::printf("\n");
    }
    if (!only.isEmpty())
        return 0;

    // A cheap call alone, then while eight clients log in back to back.
    const std::vector<QByteArray> cheap = distinctRequests("/api/callback/checkLine", {}, 60000);
    const Figures quiet = load(port, cheap, 1, seconds);
    std::atomic<bool> flooding{true};
    std::atomic<int> logins{0};
    std::vector<std::thread> flood;
    for (int c = 0; c < 8; ++c) {
        flood.emplace_back([&, c] {
            // Each client prepares up to 400 logins of its own; c sets the clients' parameters
            // apart.
            const std::vector<QByteArray> mine = distinctRequests(
                "/api/account/loginByPassword", {{"username", "bencher"}, {"password", "secret123"}, {"c", c}}, 400);
            Connection connection(port);
            // Ends when the flag drops or the list is used up, whichever comes first.
            for (size_t i = 0; i < mine.size() && flooding; ++i) {
                if (connection.exchange(mine[i]) == 200)
                    ++logins;
            }
        });
    }
    // Gives the clients time to seal their requests and connect, so that logins are under way when
    // the cheap call is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const Figures busy = load(port, distinctRequests("/api/callback/checkLine", {}, 60000), 1, seconds);
    // Must precede the joins, or each client would work through the rest of its list. A login
    // already sent is still waited for.
    flooding = false;
    for (std::thread &thread : flood)
        thread.join();
    // The login count covers the whole flood, including the 200 ms lead-in, not just the measured
    // stretch.
    std::printf("\ncheckLine, 1 connection: alone p50 %.2f ms p99 %.2f ms; during a login flood (%d logins) p50 %.2f ms "
                "p99 %.2f ms\n",
                quiet.p50Ms, quiet.p99Ms, logins.load(), busy.p50Ms, busy.p99Ms);
    return 0;
}
