#pragma once

#include "api/api_request.h"
#include "media/media_store.h"
#include "server_config.h"
#include "db/server_db.h"

#include <QAbstractHttpServer>

#include <functional>

// The reference backend's HTTP front: the backup line file and the enveloped API under any
// line ("/api.php/api/..." or "/api/..."). Logs one line per request, never a token, a
// password or a deciphered body.
class VexaServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit VexaServer(QObject *parent = nullptr);

    // Opens (creating and seeding) the database and listens on every port of config; a port
    // of 0 takes a free one. False with an error text on failure.
    bool start(ServerConfig config, QString *error = nullptr);
    const ServerConfig &config() const { return m_config; }
    ServerDb &db() { return m_db; }
    const ApiRegistry &registry() const { return m_registry; }

    // The clock the envelope's age is checked against (tests move it).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void setLogging(bool on) { m_logging = on; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Reply
    {
        Reply(int status, QByteArray type, QByteArray content, QByteArray range = {})
            : httpStatus(status), mime(std::move(type)), body(std::move(content)), contentRange(std::move(range))
        {
        }
        int httpStatus = 200;
        QByteArray mime;
        QByteArray body;
        QByteArray contentRange; // set for a part of a file
    };
    Reply dispatch(const QHttpServerRequest &request);
    Reply callApi(const QString &path, const QByteArray &body, const QString &clientAddress);
    void log(const QHttpServerRequest &request, int status, qint64 elapsedMs) const;

    ServerConfig m_config;
    ServerDb m_db;
    MediaStore m_media;
    ApiRegistry m_registry;
    std::function<qint64()> m_clock;
    bool m_logging = true;
};
