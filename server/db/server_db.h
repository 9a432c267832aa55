#pragma once

#include "store/sqlite_db.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

// The backend's database, brought to the newest schema by its migrations on open. One object
// is one connection, used by one thread; the server gives each of its threads its own.
class ServerDb
{
public:
    bool open(const QString &path);
    SqliteDb &sql() { return m_db; }
    QString lastError() const { return m_db.lastError(); }

    // A site setting, "" when absent.
    QString setting(const QString &key) const;
    void setSetting(const QString &key, const QString &value);
    // A secret setting (upload keys, signing secrets), made at random on first use so that no
    // installation ever runs with an empty or shared one.
    QString secret(const QString &key);

    // Queries whose first column is a JSON object built in SQL (json_object): the answer
    // records come out of the database already in the shape the client reads.
    QJsonArray objects(const QString &sql, const QVariantList &params = {});
    QJsonObject object(const QString &sql, const QVariantList &params = {});
    qint64 count(const QString &sql, const QVariantList &params = {});

    // An answer part that changes rarely, built by build() and kept by this connection until
    // the data it is made of changes: triggers count the changes of those tables under name
    // in data_versions, whichever connection or process makes them.
    QJsonObject cached(const QString &name, const std::function<QJsonObject()> &build);
    // The same for one of several answers made of the tables counted under name (key tells
    // them apart), kept at most maxAgeMs: their counters of views move without a change count.
    QJsonObject cached(const QString &name, const QString &key, qint64 maxAgeMs, const std::function<QJsonObject()> &build);

    // A whole answer's data kept as above, with room for the bytes it is sent as. Only for data
    // that is the same for every caller: the first caller's bytes go to all the others, so that
    // while it is kept it is neither queried nor written out again.
    struct Kept
    {
        QJsonObject data;
        std::shared_ptr<QByteArray> sent; // empty until the first caller's answer is sent
    };
    Kept kept(const QString &name, const QString &key, qint64 maxAgeMs, const std::function<QJsonObject()> &build);

    static const QList<QString> &migrations();

private:
    struct Cached
    {
        qint64 version = -1;
        qint64 builtAtMs = 0;
        Kept kept;
    };
    mutable SqliteDb m_db;
    QHash<QString, Cached> m_cache;
};
