/*
 * Opens the database in a fixed order: the file, then the schema migrations, then the demo
 * content, which is seeded into tables the migrations have made. Site settings are then read and
 * written as text by key.
 */
#include "server_db.h"

#include "demo_seed.h"

bool ServerDb::open(const QString &path)
{
    // The migrations run only on a database that opened, and a failure of either skips the
    // seeding.
    if (!m_db.open(path) || !m_db.migrate(migrations()))
        return false;
    return DemoSeed::seedIfEmpty(*this);
}

QString ServerDb::setting(const QString &key) const
{
    return m_db.scalar(QStringLiteral("SELECT value FROM settings WHERE key = ?1"), {key}).toString();
}

void ServerDb::setSetting(const QString &key, const QString &value)
{
    // One statement inserts or overwrites: on an existing key, excluded.value is the value this
    // insert brought. It relies on key being the primary key.
    m_db.exec(QStringLiteral("INSERT INTO settings (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
              {key, value});
}

// The two partial indexes on users split guests from accounts: rows with an empty username are
// unique by oauth_id, the others by username. So one oauth_id can have a guest row and named
// accounts too.
const QList<QString> &ServerDb::migrations()
{
    // Each entry moves the schema one version up; never edit one that has shipped, add another.
    static const QList<QString> list = {
        // 1: site settings, users with their sessions, line reports.
        QStringLiteral(R"SQL(
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uuid TEXT NOT NULL UNIQUE,
    oauth_id TEXT,
    oauth_type TEXT NOT NULL DEFAULT '',
    username TEXT NOT NULL DEFAULT '',
    password_hash TEXT NOT NULL DEFAULT '',
    nickname TEXT NOT NULL DEFAULT '',
    thumb TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    money INTEGER NOT NULL DEFAULT 0,
    vip_level INTEGER NOT NULL DEFAULT 0,
    expired_at TEXT NOT NULL DEFAULT '',
    invited_by TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL
);
CREATE UNIQUE INDEX users_guest ON users (oauth_id) WHERE username = '';
CREATE UNIQUE INDEX users_account ON users (username) WHERE username <> '';
CREATE TABLE sessions (
    token TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL
);
CREATE TABLE line_reports (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    url TEXT NOT NULL,
    code INTEGER NOT NULL,
    oauth_id TEXT NOT NULL DEFAULT '',
    reported_at INTEGER NOT NULL
);
)SQL"),
    };
    return list;
}
