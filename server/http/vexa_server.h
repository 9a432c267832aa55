#pragma once

#include "api/api_request.h"
#include "db/server_db.h"
#include "db/view_counts.h"
#include "http/http_server.h"
#include "http/http_service.h"
#include "media/media_store.h"
#include "server_config.h"

#include <QHash>

#include <functional>
#include <memory>
#include <mutex>

// The reference backend's HTTP front: the backup line file, the media under the picture base,
// the upload endpoints, the demo payment pages and the enveloped API under any line
// ("/api.php/api/..." or "/api/..."). Requests are answered on worker threads, each with its
// own database connection; the log has one line per request, never a token, a password or a
// deciphered body.
class VexaServer : private HttpService
{
public:
    VexaServer();
    ~VexaServer() override;
    VexaServer(const VexaServer &) = delete;
    VexaServer &operator=(const VexaServer &) = delete;

    // Opens (creating and seeding) the database and listens on every port of config; a port
    // of 0 takes a free one. False with an error text on failure.
    bool start(ServerConfig config, QString *error = nullptr);
    const ServerConfig &config() const { return m_config; }
    // The calling thread's connection to the database (each thread has its own).
    ServerDb &db();
    const ApiRegistry &registry() const { return m_registry; }
    // Views counted but not yet written; set up by start().
    ViewCounts &views() { return *m_views; }

    // The clock the envelope's age is checked against (tests move it); set before start().
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void setLogging(bool on);
    // Client connections open now.
    int openConnections() const;

private:
    Plan plan(const HttpHead &head) const override;
    std::optional<HttpResponse> admit(const HttpHead &head) override;
    HttpResponse handle(HttpRequest &request) override;

    HttpResponse serveMedia(const HttpRequest &request);
    HttpResponse callApi(const QString &path, const QByteArray &body, const QString &clientAddress);

    ServerConfig m_config;
    MediaStore m_media;
    ApiRegistry m_registry;
    std::function<qint64()> m_clock;
    bool m_logging = true;
    std::mutex m_dbLock;
    QHash<Qt::HANDLE, std::shared_ptr<ServerDb>> m_dbs;
    std::unique_ptr<ViewCounts> m_views;
    // Last: stopped first, before what its workers use goes away.
    std::unique_ptr<HttpServer> m_http;
};
