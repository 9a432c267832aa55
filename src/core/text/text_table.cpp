/*
 * Fills one static hash from a JSON object and answers lookups from it, so load has to succeed
 * before text can find a key.
 */
#include "text/text_table.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

bool TextTable::load(const QString &path)
{
    // Once filled, the table ignores a later path.
    if (!s_table.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return false;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        s_table.insert(it.key(), it.value().toString());
    return !s_table.isEmpty();
}

bool TextTable::isLoaded()
{
    return !s_table.isEmpty();
}

QString TextTable::text(const QString &key)
{
    return s_table.value(key, QStringLiteral("未知"));
}

QStringList TextTable::keys()
{
    return s_table.keys();
}
