/*
 * Starts a quiet server on a port the system picks, or ends the test program.
 */
#include "local_server.h"

LocalServer::LocalServer(ServerConfig config)
{
    m_server.setLogging(false);
    config.dataDir = m_dir.path();
    config.ports = {0};
    QString error;
    if (!m_server.start(config, &error))
        qFatal("reference server failed: %s", qPrintable(error));
}
