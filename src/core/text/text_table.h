#pragma once

#include <QHash>
#include <QString>

// The table of visible texts, read once from the delivered "assets/file/ext.json".
class TextTable
{
public:
    static constexpr auto defaultPath = ":/assets/file/ext.json";

    // Loads the table when it is still empty; false when the asset cannot be read.
    static bool load(const QString &path = QString::fromLatin1(defaultPath));
    static bool isLoaded();
    static QString text(const QString &key);
    static QStringList keys();

private:
    static inline QHash<QString, QString> s_table;
};
