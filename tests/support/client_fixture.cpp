/*
 * Resets the client's process-wide state, starts the client in a temporary folder and, on request,
 * runs a server in the same process whose lines replace the client's. If either start-up fails,
 * qFatal ends the whole test program, so a test never works with a half-made fixture.
 */
#include "client_fixture.h"
#include "qml_warnings.h"

#include "app/app_global.h"
#include "store/base_store.h"
#include "net/network_reachability.h"
#include "app/startup.h"
#include "app/token_expiry.h"

#include <QTest>

ClientFixture::ClientFixture(const QStringList &lines, const std::function<void(const QString &)> &beforeStart)
{
    // Most tests make their client first, before any window: from here on a QML warning fails them.
    QmlWarnings::failTestsOnThem();
    if (beforeStart)
        beforeStart(m_clientDir.path());
    NetworkReachability::setSource({});
    TokenExpiry::setPresenter({});
    BaseStore::instance().reset();
    const QString error = Startup::run({m_clientDir.path(), lines});
    if (!error.isEmpty())
        qFatal("client start-up failed: %s", qPrintable(error));
}

ClientFixture::~ClientFixture()
{
    AppGlobal::reset();
}

VexaServer &ClientFixture::startServer(int lines, ServerConfig config)
{
    // A second call destroys the earlier server here, before the new one starts on the same
    // folder.
    m_server = std::make_unique<VexaServer>();
    m_server->setLogging(false);
    config.dataDir = m_serverDir.path();
    config.ports.clear();
    // Port 0 lets the system pick a free port: lines = 2 asks for {0, 0}, and the real numbers are
    // read back from config() after the start.
    for (int i = 0; i < lines; ++i)
        config.ports.append(0);
    QString error;
    if (!m_server->start(config, &error))
        qFatal("reference server failed: %s", qPrintable(error));
    AppGlobal::apiLines.clear();
    for (quint16 port : m_server->config().ports)
        AppGlobal::apiLines.append(m_server->config().lineUrl(port));
    // lines must be at least 1, since first() needs a non-empty list.
    AppGlobal::currentLine = AppGlobal::apiLines.first();
    return *m_server;
}
