#include "db/server_db.h"

#include "db/passwords.h"

#include <QJsonDocument>

bool ServerDb::open(const QString &path)
{
    return m_db.open(path) && m_db.migrate(migrations());
}

QString ServerDb::setting(const QString &key) const
{
    return m_db.scalar(QStringLiteral("SELECT value FROM settings WHERE key = ?1"), {key}).toString();
}

void ServerDb::setSetting(const QString &key, const QString &value)
{
    m_db.exec(QStringLiteral("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
              {key, value});
}

QJsonArray ServerDb::objects(const QString &sql, const QVariantList &params)
{
    QJsonArray list;
    for (const SqliteDb::Row &row : m_db.query(sql, params))
        list.append(QJsonDocument::fromJson(row.value(0).toString().toUtf8()).object());
    return list;
}

QJsonObject ServerDb::object(const QString &sql, const QVariantList &params)
{
    const QJsonArray list = objects(sql, params);
    return list.isEmpty() ? QJsonObject() : list.first().toObject();
}

qint64 ServerDb::count(const QString &sql, const QVariantList &params)
{
    return m_db.scalar(sql, params).toLongLong();
}

QString ServerDb::secret(const QString &key)
{
    QString value = setting(key);
    if (value.isEmpty()) {
        // Connections that make it at the same moment all end up with the one stored first.
        m_db.exec(QStringLiteral("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value WHERE settings.value = ''"),
                  {key, Passwords::randomText(32)});
        value = setting(key);
    }
    return value;
}
