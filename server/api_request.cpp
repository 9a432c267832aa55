/*
 * Turns a handler's answer into its JSON wrapper.
 */
#include "api_request.h"

QJsonObject ApiAnswer::toJson() const
{
    QJsonObject wrapper{{QStringLiteral("status"), status}, {QStringLiteral("msg"), msg}};
    // Undefined data leaves the key out; null is written.
    if (!data.isUndefined())
        wrapper.insert(QStringLiteral("data"), data);
    return wrapper;
}
