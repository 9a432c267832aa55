#include "common/engine_setup.h"

#include "media/pictures/net_image_network.h"

#include <QQmlEngine>

void EngineSetup::prepare(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral("qrc:/"));
    static NetImageNetworkFactory factory;
    engine->setNetworkAccessManagerFactory(&factory);
}
