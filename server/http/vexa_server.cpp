#include "http/vexa_server.h"

#include "http/byte_ranges.h"
#include "demo/demo_payments.h"
#include "demo/demo_seed.h"
#include "http/envelope.h"
#include "http/replay_guard.h"
#include "media/paid_media.h"
#include "store/private_files.h"
#include "upload/upload_endpoints.h"
#include "db/users.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>

#include <cstdio>

namespace {
const QByteArray jsonMime = QByteArrayLiteral("application/json");
const QByteArray textMime = QByteArrayLiteral("text/plain; charset=utf-8");

// Operations that answer without looking at the caller's login.
bool ignoresToken(const QString &path)
{
    return path == QLatin1String("/api/callback/checkLine") || path == QLatin1String("/api/home/domainCheckReport")
           || path == QLatin1String("/api/home/config");
}
} // namespace

VexaServer::VexaServer(QObject *parent)
    : QAbstractHttpServer(parent)
    , m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    registerHomeApi(m_registry);
    registerUserApi(m_registry);
    registerContentsApi(m_registry);
    registerContentCommentsApi(m_registry);
    registerSeriesApi(m_registry);
    registerCommunityApi(m_registry);
    registerPostCommentsApi(m_registry);
    registerClubsApi(m_registry);
    registerAccountApi(m_registry);
    registerPayoutsApi(m_registry);
    registerOrdersApi(m_registry);
    registerMessagesApi(m_registry);
    registerAppsApi(m_registry);
    registerUserContentsApi(m_registry);
}

bool VexaServer::start(ServerConfig config, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!PrivateFiles::ensureDir(config.dataDir))
        return fail(QStringLiteral("cannot create %1").arg(config.dataDir));
    if (!m_db.open(config.effectiveDbPath()))
        return fail(QStringLiteral("database: %1").arg(m_db.lastError()));
    if (!DemoSeed::seedIfEmpty(m_db, config.dataDir))
        return fail(QStringLiteral("demo content: %1").arg(m_db.lastError()));
    m_media.setDataDir(config.dataDir);

    QList<quint16> bound;
    for (quint16 port : config.ports) {
        const quint16 actual = listen(QHostAddress(config.host), port);
        if (actual == 0)
            return fail(QStringLiteral("cannot listen on %1:%2").arg(config.host).arg(port));
        bound.append(actual);
    }
    config.ports = bound;
    m_config = config;
    return true;
}

bool VexaServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QElapsedTimer timer;
    timer.start();
    const Reply reply = dispatch(request);
    const auto status = static_cast<QHttpServerResponder::StatusCode>(reply.httpStatus);
    if (reply.contentRange.isEmpty())
        makeResponder(request, socket).write(reply.body, reply.mime, status);
    else
        makeResponder(request, socket).write(reply.body,
                                             {{"Content-Type", reply.mime},
                                              {"Accept-Ranges", "bytes"},
                                              {"Content-Range", reply.contentRange}},
                                             status);
    log(request, reply.httpStatus, timer.elapsed());
    return true;
}

void VexaServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QByteArrayLiteral("not found\n"), textMime,
                                         QHttpServerResponder::StatusCode::NotFound);
}

VexaServer::Reply VexaServer::dispatch(const QHttpServerRequest &request)
{
    const QString path = request.url().path();
    const auto method = request.method();
    const bool isPost = method == QHttpServerRequest::Method::Post;
    const bool isGet = method == QHttpServerRequest::Method::Get;
    if (isGet && path == QLatin1String("/backup-line.txt"))
        return {200, textMime, m_config.effectiveBackupLine().toUtf8() + '\n'};
    if (isGet && path.startsWith(QLatin1String("/media/"))) {
        if (!PaidMedia::mayServe(m_db, path.mid(7), request.url().query(), m_clock()))
            return {403, textMime, QByteArrayLiteral("this file opens only through an address handed to its buyer\n")};
        if (const auto file = m_media.get(path.mid(7))) {
            const qint64 size = file->bytes.size();
            const auto range = ByteRange::parse(request.value("Range"), size);
            if (!range)
                return {200, file->mime, file->bytes};
            if (!range->satisfiable())
                return {416, file->mime, {}, range->contentRange(size)};
            return {206, file->mime, file->bytes.mid(range->first, range->last - range->first + 1),
                    range->contentRange(size)};
        }
        return {404, textMime, QByteArrayLiteral("not found\n")};
    }
    const auto uploadAnswer = [](const QJsonObject &answer) {
        return Reply{200, jsonMime, QJsonDocument(answer).toJson(QJsonDocument::Compact)};
    };
    if (isPost && path == QLatin1String("/upload/image"))
        return uploadAnswer(UploadEndpoints::picture(m_db, m_media, request.value("Content-Type"), request.body()));
    if (isPost && path == QLatin1String("/upload/video"))
        return uploadAnswer(UploadEndpoints::video(m_db, m_media, request.value("Content-Type"), request.body()));
    if ((isGet || isPost) && path.startsWith(QLatin1String("/pay/"))) {
        const QString token = path.mid(5);
        const QByteArray page = isGet ? DemoPayments::page(m_db, token) : DemoPayments::confirm(m_db, token);
        if (page.isEmpty())
            return {404, textMime, QByteArrayLiteral("no such order\n")};
        return {200, QByteArrayLiteral("text/html; charset=utf-8"), page};
    }
    if (method == QHttpServerRequest::Method::Put && path.startsWith(QLatin1String("/r2/"))) {
        const int status = UploadEndpoints::put(m_db, m_media, path, request.url().query(), request.body(), m_clock());
        return {status, textMime, status == 200 ? QByteArrayLiteral("stored\n") : QByteArrayLiteral("refused\n")};
    }

    // Any line's entry script followed by the operation's path.
    const qsizetype api = path.indexOf(QLatin1String("/api/"));
    if (api >= 0 && (api == 0 || path.left(api) == QLatin1String("/api.php"))) {
        if (!isPost)
            return {405, textMime, QByteArrayLiteral("API operations take a POST\n")};
        return callApi(path.mid(api), request.body(), request.remoteAddress().toString());
    }
    return {404, textMime, QByteArrayLiteral("not found\n")};
}

VexaServer::Reply VexaServer::callApi(const QString &path, const QByteArray &body, const QString &clientAddress)
{
    const qint64 now = m_clock();
    const Envelope::Opened opened = Envelope::open(body, now);
    if (!opened.error.isEmpty())
        return {400, textMime, opened.error.toUtf8() + '\n'};
    if (!ReplayGuard::admit(m_db, path, opened.sign, opened.timestamp, now))
        return {400, textMime, QByteArray(ReplayGuard::refusal)};

    const ApiRoute *route = m_registry.find(path);
    if (!route)
        return {404, jsonMime, Envelope::seal(ApiAnswer::refuse(QStringLiteral("接口不存在")).toJson())};

    ApiRequest request{path, opened.params, m_db, m_config, std::nullopt,
                       opened.params.value(QStringLiteral("oauth_id")).toString()};
    request.clientAddress = clientAddress;
    request.now = now;
    const QString token = opened.params.value(QStringLiteral("token")).toString();
    if (!ignoresToken(path)) {
        request.userId = Users::userForToken(m_db, token, now);
        if ((!token.isEmpty() && !request.userId) || (route->needsAccount && !request.userId))
            return {200, jsonMime, Envelope::seal(ApiAnswer::refuse(QStringLiteral("token无效")).toJson())};
    }
    ApiAnswer answer;
    try {
        answer = route->handler(request);
    } catch (const ApiRefusal &refusal) {
        answer = ApiAnswer::refuse(refusal.msg);
    }
    return {200, jsonMime, Envelope::seal(answer.toJson())};
}

void VexaServer::log(const QHttpServerRequest &request, int status, qint64 elapsedMs) const
{
    if (!m_logging)
        return;
    std::fprintf(stderr, "%s %s %s %d %lldms\n",
                 qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)),
                 request.method() == QHttpServerRequest::Method::Post ? "POST" : "GET",
                 qPrintable(request.url().path()), status, static_cast<long long>(elapsedMs));
}
