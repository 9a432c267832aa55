#pragma once

#include "api/api_operation.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// An operation named on the command line with its arguments as one JSON object.
struct NamedCall
{
    const ApiOperation *operation = nullptr;
    QVariantMap arguments;

    // The call, or an error text for the operator.
    static NamedCall read(const QString &name, const QByteArray &json, QString *error);
    // Every operation with the argument names it takes, one a line.
    static QString listing();
};
