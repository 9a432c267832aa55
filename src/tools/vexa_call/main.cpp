#include "app/app_global.h"
#include "net/line_check.h"
#include "named_call.h"
#include "app/startup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdio>

// vexa-call [--line URL] [--data-dir DIR] OPERATION ['{"param": value, ...}']
// Calls one operation as the application would (same request step, same token from the data
// folder's box) and prints the answer's wrapper, or "nothing" with exit status 1.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The application-information map is built from these, as in the application.
    QCoreApplication::setApplicationName(QStringLiteral("vexa"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("com.pwa.vexa"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEXA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Calls one backend operation and prints its answer.\n\nOperations:\n")
                                     + NamedCall::listing());
    parser.addHelpOption();
    const QCommandLineOption line(QStringLiteral("line"),
                                  QStringLiteral("API line to use (otherwise the line is chosen as the application does)."),
                                  QStringLiteral("URL"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Folder of the local boxes (the token)."),
                                     QStringLiteral("DIR"));
    parser.addOptions({line, dataDir});
    parser.addPositionalArgument(QStringLiteral("operation"), QStringLiteral("The operation's name, e.g. reqSearchList."));
    parser.addPositionalArgument(QStringLiteral("arguments"), QStringLiteral("One JSON object of named arguments."),
                                 QStringLiteral("['{...}']"));
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.size() > 2) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    QString error;
    const NamedCall call = NamedCall::read(positional.at(0), positional.value(1).toUtf8(), &error);
    if (!call.operation) {
        std::fprintf(stderr, "vexa-call: %s\n", qPrintable(error));
        return 2;
    }

    const QStringList lines = Startup::linesOverride(parser.values(line));
    error = Startup::run({parser.value(dataDir), lines});
    if (!error.isEmpty()) {
        std::fprintf(stderr, "vexa-call: %s\n", qPrintable(error));
        return 2;
    }

    const auto callOperation = [&call] {
        call.operation->callNamed(call.arguments, nullptr, [](const ApiReply &reply) {
            if (!reply) {
                std::puts("nothing");
                return QCoreApplication::exit(1);
            }
            std::fputs(QJsonDocument(reply->toJson()).toJson(QJsonDocument::Indented).constData(), stdout);
            QCoreApplication::exit(0);
        });
    };
    if (!lines.isEmpty()) {
        // A line named by the operator is used as it is: stored lines must not override it.
        AppGlobal::currentLine = lines.first();
        callOperation();
    } else {
        LineCheck::checkLineAsync(
            [] {
                std::fputs("vexa-call: no line answered\n", stderr);
                std::puts("nothing");
                QCoreApplication::exit(1);
            },
            callOperation);
    }
    return app.exec();
}
