/*
 * Starts the server from the command line and runs it until a stop signal. The options are checked
 * and gathered into a ServerConfig, the server starts with it, and the addresses and demo data are
 * printed to stderr before the event loop takes over. A stop signal reaches that loop through a
 * socket pair, since a signal handler may do very little itself. The exit code is 2 for a bad
 * option value checked here and 1 when the server can't start.
 */
#include "demo/demo_seed.h"
#include "http/vexa_server.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// Global because a signal handler is given nothing but the signal number. The handler writes to
// end 0 and the event loop watches end 1.
int stopPipe[2] = {-1, -1};

// Runs in signal context, where taking locks, allocating or calling Qt could deadlock or corrupt
// state; write() is among the few calls allowed there.
void askToStop(int)
{
    const char byte = 1;
    // The result is kept only to satisfy the compiler's unused-result check; a handler could do
    // nothing about a failed write.
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[0], &byte, 1);
}

// A terminate or an interrupt ends the event loop instead of the process, so that the server is
// torn down as on any clean exit: requests under way are finished and pending view counts written.
void quitOnStopSignals(QCoreApplication &app)
{
    // Without the pair no handler is installed, and both signals keep their default action of
    // ending the process at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stopPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(stopPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        // The byte is not read, so the socket stays readable and the notifier would fire again and
        // again if left enabled.
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = askToStop;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where the system allows it, instead of
    // failing with EINTR in code that doesn't expect it.
    action.sa_flags = SA_RESTART;
    // Installed last, when both the pair and the notifier exist. A signal that comes before the
    // event loop runs is not lost: its byte waits in the socket.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
} // namespace

int main(int argc, char *argv[])
{
    // Demo pictures are drawn with their Chinese titles, which needs the font system of a GUI
    // application; the offscreen platform gives it without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Must come before the data folder is looked up, because AppDataLocation contains the
    // application name.
    QCoreApplication::setApplicationName(QStringLiteral("vexa-server"));
    quitOnStopSignals(app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference backend for the Vexa client, with demo content."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of the database and media."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Database file (default DIR/vexa-server.sqlite)."),
                                QStringLiteral("FILE"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (repeatable; default 8787, 8788, 8789)."),
                                  QStringLiteral("N"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption backup(QStringLiteral("backup-line"), QStringLiteral("Line named by the backup line file."),
                                    QStringLiteral("URL"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not log requests."));
    // Gives both the numbers in the help texts and the fallbacks below, so the two agree.
    const HttpLimits defaults;
    const QCommandLineOption headerTimeout(
        QStringLiteral("header-timeout"),
        QStringLiteral("Seconds a client has to send a request's head (default %1).").arg(defaults.headTimeoutMs / 1000),
        QStringLiteral("SECONDS"));
    const QCommandLineOption idleTimeout(
        QStringLiteral("idle-timeout"),
        QStringLiteral("Seconds an idle connection stays open (default %1).").arg(defaults.idleTimeoutMs / 1000),
        QStringLiteral("SECONDS"));
    const QCommandLineOption maxConnections(
        QStringLiteral("max-connections"),
        QStringLiteral("Open connections at most (default %1).").arg(defaults.maxConnections), QStringLiteral("N"));
    const QCommandLineOption maxConnectionsPerAddress(
        QStringLiteral("max-connections-per-address"),
        QStringLiteral("Open connections from one client address at most (default %1).").arg(defaults.maxConnectionsPerAddress),
        QStringLiteral("N"));
    const QCommandLineOption workers(QStringLiteral("workers"),
                                     QStringLiteral("Worker threads for requests (default: by the processor's cores)."),
                                     QStringLiteral("N"));
    parser.addOptions(
        {dataDir, db, port, host, backup, quiet, headerTimeout, idleTimeout, maxConnections, maxConnectionsPerAddress, workers});
    // Ends the process itself after --help or on an unknown option.
    parser.process(app);

    ServerConfig config;
    config.dataDir = parser.isSet(dataDir)
                         ? parser.value(dataDir)
                         : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Stays empty when the option is absent, which effectiveDbPath() takes as the file inside
    // dataDir.
    config.dbPath = parser.value(db);
    config.host = parser.value(host);
    config.backupLine = parser.value(backup);
    const QStringList ports = parser.values(port);
    if (ports.isEmpty()) {
        config.ports = {8787, 8788, 8789};
    } else {
        for (const QString &p : ports) {
            bool ok = false;
            const uint value = p.toUInt(&ok);
            // The range is checked before the cast, which would otherwise wrap: 70000 would
            // quietly become port 4464.
            if (!ok || value > 65535) {
                std::fprintf(stderr, "vexa-server: bad port %s\n", qPrintable(p));
                return 2;
            }
            config.ports.append(quint16(value));
        }
    }

    // A positive whole number from an option, or the default when the option is absent.
    const auto positive = [&parser](const QCommandLineOption &option, int fallback, int scale) {
        // The fallback is returned unscaled, since the default timeouts are already in
        // milliseconds.
        if (!parser.isSet(option))
            return fallback;
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        // The upper bound also keeps the product within an int: 1000000 seconds times 1000 is
        // 1000000000, below the limit of 2147483647.
        if (!ok || value <= 0 || value > 1000000) {
            std::fprintf(stderr, "vexa-server: bad value for --%s\n", qPrintable(option.names().first()));
            std::exit(2);
        }
        return value * scale;
    };
    config.http.headTimeoutMs = positive(headerTimeout, defaults.headTimeoutMs, 1000);
    config.http.idleTimeoutMs = positive(idleTimeout, defaults.idleTimeoutMs, 1000);
    config.http.maxConnections = positive(maxConnections, defaults.maxConnections, 1);
    config.http.maxConnectionsPerAddress = positive(maxConnectionsPerAddress, defaults.maxConnectionsPerAddress, 1);
    config.http.workers = positive(workers, defaults.workers, 1);

    // Declared after app, so it is destroyed before app once exec() returns.
    VexaServer server;
    server.setLogging(!parser.isSet(quiet));
    QString error;
    if (!server.start(config, &error)) {
        std::fprintf(stderr, "vexa-server: %s\n", qPrintable(error));
        return 1;
    }
    // Reads the ports back from the server's own configuration, not from the local copy.
    for (quint16 p : server.config().ports)
        std::fprintf(stderr, "vexa-server: line %s\n", qPrintable(server.config().lineUrl(p)));
    std::fprintf(stderr, "vexa-server: data in %s\n", qPrintable(config.dataDir));
    QFile account(DemoSeed::accountFile(config.dataDir));
    // The account file holds the name on its first line and the password on its second; when it
    // can't be opened or is shorter, nothing is printed.
    if (account.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(account.readAll()).split(QLatin1Char('\n'));
        if (lines.size() >= 2)
            std::fprintf(stderr, "vexa-server: demo account \"%s\", password \"%s\"\n", qPrintable(lines[0]),
                         qPrintable(lines[1]));
    }
    QStringList codes;
    for (const SqliteDb::Row &row :
         server.db().sql().query(QStringLiteral("SELECT code FROM redeem_codes WHERE uses_left > 0 ORDER BY code LIMIT 5")))
        codes.append(row.value(0).toString());
    if (!codes.isEmpty())
        std::fprintf(stderr, "vexa-server: unused redeem codes %s\n", qPrintable(codes.join(QStringLiteral(", "))));
    return app.exec();
}
