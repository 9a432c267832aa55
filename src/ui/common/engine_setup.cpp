#include "common/engine_setup.h"

#include "media/pictures/net_image_network.h"

#include <QQmlEngine>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>
#include <utility>

void EngineSetup::beforeApplication()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    // The browser's sandbox refuses to start as root (CI runners, containers). Only there is it
    // switched off; a user's session keeps it.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Only arranges the shared context: the browser processes start with the first web page.
    QtWebEngineQuick::initialize();
}

void EngineSetup::prepare(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral("qrc:/"));
    static NetImageNetworkFactory factory;
    engine->setNetworkAccessManagerFactory(&factory);
}
