#pragma once

#include "http/http_limits.h"

#include <QList>
#include <QString>
#include <QStringList>

// How large an upload may be. The defaults are the client's own checks, so that everything it
// lets through is taken: pictures up to 1,024,000 bytes, videos up to 500 MiB (its article
// editor's limit, the largest it has).
struct UploadLimits
{
    static constexpr qint64 defaultPictureBytes = 1024000;
    static constexpr qint64 defaultVideoBytes = 500ll * 1024 * 1024;
    // What a multipart form adds around its file: fields, part headers, boundaries.
    static constexpr qint64 formOverheadBytes = 64 * 1024;

    qint64 pictureBytes = defaultPictureBytes;
    qint64 videoBytes = defaultVideoBytes;
};

// Where the reference backend keeps its data and how clients reach it.
struct ServerConfig
{
    QString dataDir;
    QString dbPath;           // empty: dataDir/vexa-server.sqlite
    QString host = QStringLiteral("127.0.0.1");
    QList<quint16> ports;     // the ports actually listened on
    QString backupLine;       // empty: the first port's line
    HttpLimits http;
    UploadLimits uploads;
    // Views are counted in memory and written together at most this much later.
    int viewFlushMs = 1000;

    QString baseUrl(quint16 port) const { return QStringLiteral("http://%1:%2").arg(host).arg(port); }
    QString lineUrl(quint16 port) const { return baseUrl(port) + QStringLiteral("/api.php"); }
    QString primaryBase() const { return ports.isEmpty() ? QString() : baseUrl(ports.first()); }
    // Every address clients reach this server at, one per line.
    QStringList baseUrls() const;
    QString effectiveDbPath() const;
    QString effectiveBackupLine() const;
};
