/*
 * Starts the program: reads the command line, runs the start-up, sets up routing and the store,
 * loads the QML window and enters the event loop. A request for help or version takes a short way
 * out through a QCoreApplication. Otherwise the steps build on one another: the layout and the
 * start-up come before any QML, the router is in place before the engine loads, and what needs the
 * window follows the load. A failed start-up or load ends the program with code 1.
 */
#include "app/app_global.h"
#include "common/engine_setup.h"
#include "routes/app_router.h"
#include "store/base_store.h"
#include "common/go_split_routers.h"
#include "app/startup.h"
#include "common/token_dialog.h"
#include "common/ui_utils.h"
#include "upload/upload_limits.h"
#include "app/utils.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the statically linked QML module, so that the linker keeps it and the engine can find
// it.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// The options the program takes; made before any application object, so that asking for the
// help or the version needs no window system.
struct CommandLine
{
    QCommandLineParser parser;
    const QCommandLineOption dataDir{QStringLiteral("data-dir"), QStringLiteral("Folder of the local boxes."), QStringLiteral("DIR")};
    const QCommandLineOption line{QStringLiteral("line"), QStringLiteral("API line to use instead of the built-in ones (repeatable)."),
                                  QStringLiteral("URL")};
    const QCommandLineOption layout{QStringLiteral("layout"), QStringLiteral("desktop or phone."), QStringLiteral("LAYOUT"),
                                    QStringLiteral("desktop")};
    const QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                        QStringLiteral("Save the window to FILE after --screenshot-delay ms, then quit."),
                                        QStringLiteral("FILE")};
    const QCommandLineOption screenshotDelay{QStringLiteral("screenshot-delay"), QStringLiteral("Milliseconds."), QStringLiteral("MS"),
                                             QStringLiteral("3000")};
    const QCommandLineOption open{QStringLiteral("open"), QStringLiteral("Route to open once the shell stands."), QStringLiteral("ROUTE")};

    CommandLine()
    {
        parser.addHelpOption();
        parser.addVersionOption();
        // The same option objects are used later to ask for the values, so each name is written
        // once.
        parser.addOptions({dataDir, line, layout, screenshot, screenshotDelay, open});
    }
};

// The parser prints this name and version, so both ways through main call it before process().
void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("vexa"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("com.pwa.vexa"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEXA_VERSION));
}

// Only text is asked for: the help or the version, which print and end the program.
bool asksForTextOnly(int argc, char *argv[])
{
    // Scanned by hand, since the choice of application object has to be made before the parser can
    // run. Only whole arguments match: "-hv" goes the normal way.
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView arg(argv[i]);
        if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char *argv[])
{
    CommandLine options;
    if (asksForTextOnly(argc, argv)) {
        // Printed without a display: from a terminal over the network, from a script.
        QCoreApplication text(argc, argv);
        nameApplication();
        options.parser.process(text);
        return 0;
    }
    EngineSetup::beforeApplication();
    QGuiApplication app(argc, argv);
    nameApplication();
    QCommandLineParser &parser = options.parser;
    // Ends the program with a message on an unknown option.
    parser.process(app);

    // Any value other than "phone" gives the desktop layout, without an error.
    Utils::setPhoneLayout(parser.value(options.layout) == QLatin1String("phone"));
    const QString error = Startup::run({parser.value(options.dataDir), Startup::linesOverride(parser.values(options.line))});
    if (!error.isEmpty()) {
        qCritical("vexa: %s", qPrintable(error));
        return 1;
    }

    // The route table: routes from the core (the token dialog's login page) open like any jump.
    AppRouter router;
    // A pointer to a local of main: the router is declared before the engine and so is destroyed
    // after it, and QML never outlives it.
    AppGlobal::router = &router;
    QObject::connect(&router, &AppRouter::routeRequested, GoSplitRouters::instance(), &GoSplitRouters::prepJumpRoute);
    // Handed over before the window exists; the text is empty when --open was not given.
    GoSplitRouters::instance()->addPendingRoute(parser.value(options.open));
    BaseStore::instance();

    QQmlApplicationEngine engine;
    EngineSetup::prepare(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/Vexa/Main.qml")));
    // load() returns nothing, so an empty list is how a failure shows. It also guards constFirst()
    // below, which needs an element.
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    AppGlobal::appContext = window;

    TokenDialog::install();
    // Files over an upload's size limit are refused with a notice.
    Utils::setUploadNoticePresenter([](const QString &message) { UiUtils::instance()->showText(message); });

    Utils::setStatusBar();
    if (parser.isSet(options.screenshot)) {
        // With the window as context, the shot is dropped if the window is destroyed first. The
        // path is copied because the timer fires later, inside exec(). A delay that is not a
        // number reads as 0.
        QTimer::singleShot(parser.value(options.screenshotDelay).toInt(), window, [window, path = parser.value(options.screenshot)] {
            window->grabWindow().save(path);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
