#include "http/vexa_server.h"

#include "api/post_excerpt.h"
#include "api/search_index.h"
#include "demo/demo_payments.h"
#include "demo/demo_post_bodies.h"
#include "demo/demo_seed.h"
#include "http/byte_ranges.h"
#include "http/envelope.h"
#include "http/replay_guard.h"
#include "media/media_names.h"
#include "media/paid_media.h"
#include "store/private_files.h"
#include "upload/upload_endpoints.h"
#include "db/users.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QThread>

namespace {
const QByteArray jsonMime = QByteArrayLiteral("application/json");

// Operations that answer without looking at the caller's login.
bool ignoresToken(const QString &path)
{
    return path == QLatin1String("/api/callback/checkLine") || path == QLatin1String("/api/home/domainCheckReport")
           || path == QLatin1String("/api/home/config");
}

// Operations that hash a password: they run beside the others, never in their way.
bool hashesPassword(const QString &operation)
{
    return operation == QLatin1String("/api/account/loginByPassword")
           || operation == QLatin1String("/api/account/registerByPassword");
}

// The largest envelope an operation takes. Its text parameters are at most six bytes a
// character in JSON, the cipher pads and base64 adds a third: articles take up to 100,000
// characters, posts 20,000, and nothing else more than a thousand or so.
qint64 envelopeLimit(const QString &operation)
{
    if (operation == QLatin1String("/api/usercontents/create_update") || operation == QLatin1String("/api/usercontents/preview"))
        return 1024 * 1024;
    if (operation == QLatin1String("/api/community/create_post"))
        return 256 * 1024;
    return 32 * 1024;
}

// A demo payment page posts an empty confirmation form.
constexpr qint64 paymentFormLimit = 4 * 1024;

// Any line's entry script followed by the operation's path; "" for other paths.
QString apiOperation(const QString &path)
{
    const qsizetype api = path.indexOf(QLatin1String("/api/"));
    if (api >= 0 && (api == 0 || path.left(api) == QLatin1String("/api.php")))
        return path.mid(api);
    return {};
}

enum class Route { BackupLine, Media, PictureUpload, VideoUpload, Payment, PresignedPut, Api, ApiNotPost, Unknown };

Route routeOf(const HttpHead &head)
{
    const QString &path = head.path;
    const bool isGet = head.method == "GET" || head.method == "HEAD";
    const bool isPost = head.method == "POST";
    if (isGet && path == QLatin1String("/backup-line.txt"))
        return Route::BackupLine;
    if (isGet && path.startsWith(QLatin1String("/media/")))
        return Route::Media;
    if (isPost && path == QLatin1String("/upload/image"))
        return Route::PictureUpload;
    if (isPost && path == QLatin1String("/upload/video"))
        return Route::VideoUpload;
    if ((isGet || isPost) && path.startsWith(QLatin1String("/pay/")))
        return Route::Payment;
    if (head.method == "PUT" && path.startsWith(QLatin1String("/r2/")))
        return Route::PresignedPut;
    if (!apiOperation(path).isEmpty())
        return isPost ? Route::Api : Route::ApiNotPost;
    return Route::Unknown;
}

HttpResponse notFound()
{
    return HttpResponse::text(404, QByteArrayLiteral("not found\n"));
}

HttpResponse uploadAnswer(const QJsonObject &answer)
{
    return HttpResponse::bytes(200, jsonMime, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

HttpResponse sealed(int status, const ApiAnswer &answer)
{
    // A kept answer is sealed once: the answer cipher has no part that changes per message, so
    // every caller of it would get these same bytes.
    if (answer.sent && !answer.sent->isEmpty())
        return HttpResponse::bytes(status, jsonMime, *answer.sent);
    const QByteArray bytes = Envelope::seal(answer.toJson());
    if (answer.sent)
        *answer.sent = bytes;
    return HttpResponse::bytes(status, jsonMime, bytes);
}
} // namespace

VexaServer::VexaServer()
    : m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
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

VexaServer::~VexaServer()
{
    if (m_http)
        m_http->stop();
    // After the last request: every view counted is written before the database is left.
    if (m_views)
        m_views->stop();
}

bool VexaServer::start(ServerConfig config, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_http)
        return fail(QStringLiteral("already started"));
    if (!PrivateFiles::ensureDir(config.dataDir))
        return fail(QStringLiteral("cannot create %1").arg(config.dataDir));
    m_config = config;
    ServerDb &mine = db();
    if (!mine.sql().isOpen())
        return fail(QStringLiteral("database: %1").arg(mine.lastError()));
    if (!DemoSeed::seedIfEmpty(mine, config.dataDir))
        return fail(QStringLiteral("demo content: %1").arg(mine.lastError()));
    if (!DemoPostBodies::fill(mine))
        return fail(QStringLiteral("demo post bodies: %1").arg(mine.lastError()));
    m_media.setDataDir(config.dataDir);
    m_media.setNames(MediaNames::load(mine));
    PostExcerpt::fillMissing(mine);
    SearchIndex::fillMissing(mine);
    m_views = std::make_unique<ViewCounts>(config.effectiveDbPath(), config.viewFlushMs);

    m_http = std::make_unique<HttpServer>(static_cast<HttpService &>(*this), config.http);
    m_http->setSpoolDir(m_media.spoolDir());
    m_http->setLogging(m_logging);
    QString why;
    if (!m_http->listen(config.host, config.ports, &why)) {
        m_http.reset();
        return fail(why);
    }
    // Workers read the configuration from the first request on; it is complete before then.
    m_config = config;
    m_http->startAccepting();
    return true;
}

ServerDb &VexaServer::db()
{
    const std::lock_guard lock(m_dbLock);
    std::shared_ptr<ServerDb> &connection = m_dbs[QThread::currentThreadId()];
    if (!connection) {
        connection = std::make_shared<ServerDb>();
        connection->open(m_config.effectiveDbPath());
    }
    return *connection;
}

void VexaServer::setLogging(bool on)
{
    m_logging = on;
    if (m_http)
        m_http->setLogging(on);
}

int VexaServer::openConnections() const
{
    return m_http ? m_http->openConnections() : 0;
}

HttpService::Plan VexaServer::plan(const HttpHead &head) const
{
    Plan plan;
    switch (routeOf(head)) {
    case Route::BackupLine:
        break;
    case Route::Media: {
        const QString path = head.path.mid(7);
        // Any other name is refused here, before a worker draws, makes or looks up anything.
        if (!m_media.serves(path)) {
            plan.answer = notFound();
            break;
        }
        // Drawing a picture or encoding a clip the first time is slow work; sending a file is not.
        plan.lane = m_media.isReady(path) ? Lane::Quick : Lane::Slow;
        break;
    }
    case Route::PictureUpload:
        plan = {Lane::Slow, m_config.uploads.pictureBytes + UploadLimits::formOverheadBytes, true, false, {}};
        break;
    case Route::VideoUpload:
        plan = {Lane::Slow, m_config.uploads.videoBytes + UploadLimits::formOverheadBytes, true, false, {}};
        break;
    case Route::Payment:
        plan.maxBody = paymentFormLimit;
        break;
    case Route::PresignedPut:
        // The address is checked before a byte of the video is taken.
        plan = {Lane::Slow, m_config.uploads.videoBytes, true, true, {}};
        break;
    case Route::Api: {
        const QString operation = apiOperation(head.path);
        plan.lane = hashesPassword(operation) ? Lane::Hashing : Lane::Quick;
        plan.maxBody = envelopeLimit(operation);
        break;
    }
    case Route::ApiNotPost:
        plan.answer = HttpResponse::text(405, QByteArrayLiteral("API operations take a POST\n"));
        break;
    case Route::Unknown:
        plan.answer = notFound();
        break;
    }
    return plan;
}

std::optional<HttpResponse> VexaServer::admit(const HttpHead &head)
{
    if (routeOf(head) == Route::PresignedPut
        && UploadEndpoints::putTarget(db(), head.path, head.query, m_clock()).isEmpty())
        return HttpResponse::text(403, QByteArrayLiteral("refused\n"));
    return std::nullopt;
}

HttpResponse VexaServer::handle(HttpRequest &request)
{
    const HttpHead &head = request.head;
    switch (routeOf(head)) {
    case Route::BackupLine:
        return HttpResponse::text(200, m_config.effectiveBackupLine().toUtf8() + '\n');
    case Route::Media:
        return serveMedia(request);
    case Route::PictureUpload:
        return uploadAnswer(UploadEndpoints::picture(db(), m_media, m_config.uploads, head.header("content-type"), request.bodyFile));
    case Route::VideoUpload:
        return uploadAnswer(UploadEndpoints::video(db(), m_media, m_config.uploads, head.header("content-type"), request.bodyFile));
    case Route::Payment: {
        const QString token = head.path.mid(5);
        const QByteArray page = head.method == "POST" ? DemoPayments::confirm(db(), token) : DemoPayments::page(db(), token);
        if (page.isEmpty())
            return HttpResponse::text(404, QByteArrayLiteral("no such order\n"));
        return HttpResponse::bytes(200, QByteArrayLiteral("text/html; charset=utf-8"), page);
    }
    case Route::PresignedPut: {
        const int status = UploadEndpoints::put(db(), m_media, m_config.uploads, head.path, head.query, request.bodyFile, m_clock());
        return HttpResponse::text(status, status == 200 ? QByteArrayLiteral("stored\n") : QByteArrayLiteral("refused\n"));
    }
    case Route::Api:
        return callApi(apiOperation(head.path), request.body, request.peerAddress);
    case Route::ApiNotPost:
    case Route::Unknown:
        break;
    }
    return notFound();
}

HttpResponse VexaServer::serveMedia(const HttpRequest &request)
{
    // Who may see a file is decided here, from the request's path and query, before it is made
    // or opened: the store serves each file under one address only, so this guards the file.
    const QString path = request.head.path.mid(7);
    if (!PaidMedia::mayServe(db(), path, request.head.query, m_clock()))
        return HttpResponse::text(403, QByteArrayLiteral("this file opens only through an address handed to its buyer\n"));
    const auto file = m_media.get(path);
    if (!file)
        return notFound();
    HttpResponse response;
    response.contentType = file->mime;
    response.headers.append({QByteArrayLiteral("Accept-Ranges"), QByteArrayLiteral("bytes")});
    response.file = file->path;
    response.fileLength = file->size;
    const auto range = ByteRange::parse(request.head.header("range"), file->size);
    if (!range)
        return response;
    response.headers.append({QByteArrayLiteral("Content-Range"), range->contentRange(file->size)});
    if (!range->satisfiable()) {
        response.status = 416;
        response.file.clear();
        response.fileLength = 0;
        return response;
    }
    response.status = 206;
    response.fileOffset = range->first;
    response.fileLength = range->length();
    return response;
}

HttpResponse VexaServer::callApi(const QString &path, const QByteArray &body, const QString &clientAddress)
{
    const qint64 now = m_clock();
    const Envelope::Opened opened = Envelope::open(body, now);
    if (!opened.error.isEmpty())
        return HttpResponse::text(400, opened.error.toUtf8() + '\n');

    const ApiRoute *route = m_registry.find(path);
    if (!route)
        return sealed(404, ApiAnswer::refuse(QStringLiteral("接口不存在")));
    // The client signs whole seconds: a read asked twice in one second carries one signature,
    // and each must be answered. Only what changes something acts once.
    if (!route->readsOnly && !ReplayGuard::admit(db(), path, opened.sign, opened.timestamp, now))
        return HttpResponse::text(400, QByteArray(ReplayGuard::refusal));

    ServerDb &connection = db();
    ApiRequest request{path, opened.params, connection, m_config, *m_views, std::nullopt,
                       opened.params.value(QStringLiteral("oauth_id")).toString()};
    request.clientAddress = clientAddress;
    request.now = now;
    const QString token = opened.params.value(QStringLiteral("token")).toString();
    if (!ignoresToken(path)) {
        request.userId = Users::userForToken(connection, token, now);
        if ((!token.isEmpty() && !request.userId) || (route->needsAccount && !request.userId))
            return sealed(200, ApiAnswer::refuse(QStringLiteral("token无效")));
    }
    ApiAnswer answer;
    try {
        answer = route->handler(request);
    } catch (const ApiRefusal &refusal) {
        answer = ApiAnswer::refuse(refusal.msg);
    }
    return sealed(200, answer);
}
