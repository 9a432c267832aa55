#pragma once

#include "http/http_limits.h"
#include "upload/upload_limits.h"

#include <QList>
#include <QString>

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

    QString baseUrl(quint16 port) const { return QStringLiteral("http://%1:%2").arg(host).arg(port); }
    QString lineUrl(quint16 port) const { return baseUrl(port) + QStringLiteral("/api.php"); }
    QString primaryBase() const { return ports.isEmpty() ? QString() : baseUrl(ports.first()); }
    QString effectiveDbPath() const;
    QString effectiveBackupLine() const;
};
