#pragma once

#include "net/http_client.h"

#include <QJsonObject>

#include <optional>

using AnswerCallback = std::function<void(const std::optional<QJsonObject> &)>;

// The main client: every API operation posts through it to the current line.
namespace NetworkHttp {
HttpClient &mainClient();

// Posts params to AppGlobal::currentLine + path. done gets the answer object after the answer
// step (decrypted "data", token check), or nothing when the request failed in any way. The
// answer step runs for every answer; done is dropped when context is destroyed first.
void post(const QString &path, const ParamMap &params, QObject *context, AnswerCallback done);

// The answer step on its own: the object the answer stands for, or nothing when it is not
// a JSON object or its "data" cannot be deciphered.
// jsonText, when given, receives the JSON text the object was read from.
std::optional<QJsonObject> readAnswer(const HttpResult &result, QByteArray *jsonText = nullptr);
} // namespace NetworkHttp
