#pragma once

#include "http/vexa_server.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A client started in a temporary data folder, optionally against a real reference server
// (in this process, on free ports of 127.0.0.1).
class ClientFixture
{
public:
    // Runs the client's start-up steps with the given lines (empty: the built-in ones).
    // beforeStart, when given, prepares the data folder first (files a start finds there).
    explicit ClientFixture(const QStringList &lines = {},
                           const std::function<void(const QString &dataDir)> &beforeStart = {});
    ~ClientFixture();

    QString dataDir() const { return m_clientDir.path(); }

    // Starts a reference server with the given number of lines and points the client at them;
    // config gives its limits (its folder and ports are the fixture's).
    VexaServer &startServer(int lines = 1, ServerConfig config = {});
    VexaServer *server() { return m_server.get(); }
    // Stops the server as a clean shutdown does; its folder stays, for reading what it left.
    void stopServer() { m_server.reset(); }
    QString serverDataDir() const { return m_serverDir.path(); }

private:
    QTemporaryDir m_clientDir;
    QTemporaryDir m_serverDir;
    std::unique_ptr<VexaServer> m_server;
};
