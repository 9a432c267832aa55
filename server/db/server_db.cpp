#include "db/server_db.h"

#include <chrono>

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
    const QString value = setting(key);
    if (!value.isEmpty())
        return value;
    // Several threads may ask for a new secret at once: the first stored one wins and every
    // caller answers with it, never with a value that was overwritten.
    m_db.exec(QStringLiteral("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value WHERE value = ''"),
              {key, Passwords::randomText(32)});
    return setting(key);
}

QJsonObject ServerDb::cached(const QString &name, const std::function<QJsonObject()> &build)
{
    return cached(name, name, 0, build);
}

QJsonObject ServerDb::cached(const QString &name, const QString &key, qint64 maxAgeMs,
                             const std::function<QJsonObject()> &build)
{
    return kept(name, key, maxAgeMs, build).data;
}

ServerDb::Kept ServerDb::kept(const QString &name, const QString &key, qint64 maxAgeMs,
                              const std::function<QJsonObject()> &build)
{
    const QVariant stored = m_db.scalar(QStringLiteral("SELECT version FROM data_versions WHERE name = ?1"), {name});
    // Without a counter for name the answer is built every time rather than kept stale.
    if (!stored.isValid())
        return {build(), std::make_shared<QByteArray>()};
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    auto entry = m_cache.constFind(key);
    if (entry == m_cache.cend() || entry->version != stored.toLongLong()
        || (maxAgeMs > 0 && now - entry->builtAtMs > maxAgeMs)) {
        // Kept only once built: a build that refuses (an unknown key) leaves nothing behind.
        entry = m_cache.insert(key, Cached{stored.toLongLong(), now, {build(), std::make_shared<QByteArray>()}});
    }
    return entry->kept;
}
