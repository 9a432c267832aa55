/*
 * Turns an operation name and JSON text into a call checked against the API catalogue, and lists
 * that catalogue for the help text. A failed read writes error and returns an empty call, so a
 * null operation is the sign of failure.
 */
#include "named_call.h"

#include "api/request_api.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

NamedCall NamedCall::read(const QString &name, const QByteArray &json, QString *error)
{
    NamedCall call;
    call.operation = ApiCatalogue::find(name);
    if (!call.operation) {
        *error = QStringLiteral("unknown operation %1").arg(name);
        return {};
    }
    // Blank text means no arguments; the parser would report it as an error.
    if (json.trimmed().isEmpty())
        return call;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Bad JSON and valid JSON of another kind both end here, and parseError tells them apart: [1]
    // parses but is refused as not an object.
    if (!doc.isObject()) {
        *error = parseError.error != QJsonParseError::NoError
                     ? QStringLiteral("the arguments are not JSON: %1").arg(parseError.errorString())
                     : QStringLiteral("the arguments must be one JSON object");
        return {};
    }
    call.arguments = doc.object().toVariantMap();
    // An operation that takes the caller's map sends whatever keys it is given; every other
    // operation knows its arguments, and a misspelt one would silently send a fallback.
    const QList<ApiParam> &params = call.operation->params();
    const bool takesWholeMap = params.size() == 1 && params.first().kind == ApiParam::Kind::CallerMap;
    if (!takesWholeMap) {
        const QStringList known = call.operation->argumentNames();
        for (auto it = call.arguments.cbegin(); it != call.arguments.cend(); ++it) {
            // Names are compared exactly, so a key that differs only in case is refused too.
            if (!known.contains(it.key())) {
                *error = QStringLiteral("%1 takes no argument \"%2\" (it takes: %3)")
                             .arg(name, it.key(), known.join(QStringLiteral(", ")));
                return {};
            }
        }
    }
    return call;
}

QString NamedCall::listing()
{
    QString out;
    for (const ApiOperation *operation : ApiCatalogue::all()) {
        // Negative widths align left: names are padded to 24 columns and paths to 40, and longer
        // ones are not cut.
        out += QStringLiteral("  %1 %2 %3\n")
                   .arg(operation->name(), -24)
                   .arg(operation->path().isEmpty() ? QStringLiteral("(api_list)") : operation->path(), -40)
                   .arg(operation->argumentNames().join(QStringLiteral(", ")));
    }
    return out;
}
