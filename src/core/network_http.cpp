/*
 * Posts an operation to the current line through one shared client and gives the caller the
 * decrypted JSON object, or an empty optional on failure. The handler in post() runs readAnswer()
 * first and checks the token only if that gave an object.
 */
#include "network_http.h"

#include "app_global.h"
#include "encdecrypt.h"
#include "token_expiry.h"

#include <QCoreApplication>
#include <QJsonDocument>

HttpClient &NetworkHttp::mainClient()
{
    // The application object owns the client, so it has to exist before the first call.
    static HttpClient *client = new HttpClient(HttpClient::mainOptions(), QCoreApplication::instance());
    return *client;
}

std::optional<QJsonObject> NetworkHttp::readAnswer(const HttpResult &result)
{
    if (!result.ok || !result.json.isObject())
        return std::nullopt;
    QJsonObject answer = result.json.toObject();
    const QJsonValue data = answer.value(QStringLiteral("data"));
    // With "data" missing or null the outer object itself is the answer; otherwise the decrypted
    // object takes its place.
    if (data.isUndefined() || data.isNull())
        return answer;
    const auto text = EncDecrypt::decryptResData(answer);
    if (!text)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

void NetworkHttp::post(const QString &path, const ParamMap &params, QObject *context, AnswerCallback done)
{
    // The context covers the whole handler: once it is destroyed, neither the token check nor done
    // runs. A null context means both are always reached.
    mainClient().postEnvelope(AppGlobal::currentLine + path, params, context,
                              [done = std::move(done)](const HttpResult &result) {
                                  const auto answer = readAnswer(result);
                                  if (answer)
                                      TokenExpiry::check(*answer);
                                  done(answer);
                              });
}
