/*
 * Fills in settings left empty: a given database path or backup line wins, else dataDir or the
 * first port supplies it.
 */
#include "server_config.h"

#include <QDir>

QString ServerConfig::effectiveDbPath() const
{
    return dbPath.isEmpty() ? QDir(dataDir).filePath(QStringLiteral("vexa-server.sqlite")) : dbPath;
}

QString ServerConfig::effectiveBackupLine() const
{
    if (!backupLine.isEmpty())
        return backupLine;
    // first() needs a non-empty list.
    return ports.isEmpty() ? QString() : lineUrl(ports.first());
}

QStringList ServerConfig::baseUrls() const
{
    QStringList bases;
    for (quint16 port : ports)
        bases.append(baseUrl(port));
    return bases;
}
