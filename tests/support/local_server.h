#pragma once

#include "http/vexa_server.h"

#include <QTemporaryDir>

// A reference server of its own in a temporary folder, on a free port of 127.0.0.1, with no
// client set up around it. config gives its limits.
class LocalServer
{
public:
    explicit LocalServer(ServerConfig config = {});
    VexaServer &server() { return m_server; }
    quint16 port() const { return m_server.config().ports.first(); }

private:
    QTemporaryDir m_dir;
    VexaServer m_server;
};
