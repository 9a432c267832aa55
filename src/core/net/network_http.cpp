/*
 * Posts an operation to the current line and turns the HTTP result into the JSON object its caller
 * wants. post() sends through the one shared client; its handler passes the result to
 * readAnswer(), then checks the token, then calls the caller's callback. Failures at any stage
 * reach the caller as an empty optional.
 */
#include "net/network_http.h"

#include "app/app_global.h"
#include "net/encdecrypt.h"
#include "app/token_expiry.h"
#include "records/written_numbers.h"

#include <QCoreApplication>
#include <QJsonDocument>

HttpClient &NetworkHttp::mainClient()
{
    // Created on first use and owned by the application object, which must therefore exist before
    // the first call.
    static HttpClient *client = new HttpClient(HttpClient::mainOptions(), QCoreApplication::instance());
    return *client;
}

std::optional<QJsonObject> NetworkHttp::readAnswer(const HttpResult &result, QByteArray *jsonText)
{
    if (!result.ok || !result.json.isObject())
        return std::nullopt;
    QJsonObject answer = result.json.toObject();
    const QJsonValue data = answer.value(QStringLiteral("data"));
    // An answer without "data" is passed on as it stands, so its text is the raw body.
    if (data.isUndefined() || data.isNull()) {
        if (jsonText)
            *jsonText = result.body;
        return answer;
    }
    const auto text = EncDecrypt::decryptResData(answer);
    if (!text)
        return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(utf8);
    if (!doc.isObject())
        return std::nullopt;
    if (jsonText)
        *jsonText = utf8;
    // The decrypted object replaces the outer one, whose other members are dropped.
    return doc.object();
}

void NetworkHttp::post(const QString &path, const ParamMap &params, QObject *context, AnswerCallback done)
{
    // The answer step belongs to the client and meets every answer, whoever asked; only done
    // goes away with its caller.
    mainClient().postEnvelope(AppGlobal::currentLine + path, params, nullptr,
                              [done = tiedTo(context, std::move(done)),
                               sentToken = HttpClient::requestToken(params)](const HttpResult &result) {
                                  QByteArray text;
                                  const auto answer = readAnswer(result, &text);
                                  if (answer)
                                      TokenExpiry::check(*answer, sentToken);
                                  // The records read inside done learn how its numbers were written.
                                  const WrittenNumbers numbers(text);
                                  done(answer);
                              });
}
