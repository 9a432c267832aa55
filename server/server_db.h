#pragma once

#include "sqlite_db.h"

#include <QString>

// The backend's database: schema migrations in order, then demo content on first start.
class ServerDb
{
public:
    bool open(const QString &path);
    SqliteDb &sql() { return m_db; }
    QString lastError() const { return m_db.lastError(); }

    // A site setting, "" when absent.
    QString setting(const QString &key) const;
    void setSetting(const QString &key, const QString &value);

    static const QList<QString> &migrations();

private:
    mutable SqliteDb m_db;
};
