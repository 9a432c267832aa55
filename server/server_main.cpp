#include "demo/demo_seed.h"
#include "http/vexa_server.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Demo pictures are drawn with their Chinese titles, which needs the font system of a GUI
    // application; the offscreen platform gives it without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vexa-server"));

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
    parser.addOptions({dataDir, db, port, host, backup, quiet});
    parser.process(app);

    ServerConfig config;
    config.dataDir = parser.isSet(dataDir)
                         ? parser.value(dataDir)
                         : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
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
            if (!ok || value > 65535) {
                std::fprintf(stderr, "vexa-server: bad port %s\n", qPrintable(p));
                return 2;
            }
            config.ports.append(quint16(value));
        }
    }

    VexaServer server;
    server.setLogging(!parser.isSet(quiet));
    QString error;
    if (!server.start(config, &error)) {
        std::fprintf(stderr, "vexa-server: %s\n", qPrintable(error));
        return 1;
    }
    for (quint16 p : server.config().ports)
        std::fprintf(stderr, "vexa-server: line %s\n", qPrintable(server.config().lineUrl(p)));
    std::fprintf(stderr, "vexa-server: data in %s\n", qPrintable(config.dataDir));
    QFile account(DemoSeed::accountFile(config.dataDir));
    if (account.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(account.readAll()).split(QLatin1Char('\n'));
        if (lines.size() >= 2)
            std::fprintf(stderr, "vexa-server: demo account \"%s\", password \"%s\"\n", qPrintable(lines[0]),
                         qPrintable(lines[1]));
    }
    return app.exec();
}
