#pragma once

#include <QHash>
#include <QString>

namespace HtmlEntities {
// Every named reference ("amp;", "lt", "NotEqualTilde;", ...) and the text it stands for.
const QHash<QString, QString> &table();
} // namespace HtmlEntities
