#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// The wrapper every API operation yields: "status" (1 = success), "msg" and "data". "data"
// stays the answer's JSON value unless the operation names a record for it, which is then
// held in record.
struct ResponseModel
{
    qint64 status = 0;
    QString msg;
    QJsonValue data = QJsonValue::Undefined;
    QVariant record; // the typed "data" of the few operations that read one
    // False when a login or log-out came between the request and this answer: the answer
    // speaks for a login that is no longer the one in use.
    bool sameLogin = true;

    bool ok() const { return status == 1; }
    bool hasData() const { return !data.isUndefined() && !data.isNull(); }

    // Reads the wrapper; nothing when a key has the wrong type.
    static std::optional<ResponseModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

// What an operation hands to its caller: the wrapper, or nothing on any failure.
using ApiReply = std::optional<ResponseModel>;
using ApiCallback = std::function<void(const ApiReply &)>;
