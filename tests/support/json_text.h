#pragma once

#include <QByteArray>

// JSON written with single quotes, so that test expectations need no escaping:
// jsonText("{'status':1}") is {"status":1}.
inline QByteArray jsonText(const char *singleQuoted)
{
    return QByteArray(singleQuoted).replace('\'', '"');
}
