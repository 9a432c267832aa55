#include "store/sqlite_db.h"

#include "store/private_files.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace {
// Statements differ only by their fixed SQL text, so a connection meets a bounded set of them;
// the cap only guards against a caller that builds texts without end.
constexpr int maxStatements = 512;

// The writer lock of a database file, one per file while any connection to it is open. It is
// recursive so that a thread with two connections to one file fails on SQLite's busy time-out,
// as without it, rather than waiting on itself.
std::shared_ptr<std::recursive_mutex> writerLockOf(const QString &path)
{
    static std::mutex registryLock;
    static QHash<QString, std::weak_ptr<std::recursive_mutex>> locks;
    const QString key = QFileInfo(path).canonicalFilePath();
    const std::lock_guard guard(registryLock);
    std::shared_ptr<std::recursive_mutex> lock = locks.value(key).lock();
    if (!lock) {
        locks.removeIf([](const auto &entry) { return entry.value().expired(); });
        lock = std::make_shared<std::recursive_mutex>();
        locks.insert(key, lock);
    }
    return lock;
}
} // namespace

// A cached statement lent out for one call: afterwards it is reset, which ends its read of the
// database, and its bound values are released.
class SqliteDb::Statement
{
public:
    explicit Statement(sqlite3_stmt *stmt)
        : m_stmt(stmt)
    {
    }
    ~Statement()
    {
        if (m_stmt) {
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt;
};

SqliteDb::~SqliteDb()
{
    close();
}

bool SqliteDb::open(const QString &path)
{
    close();
    m_lastErrorCode = 0;
    // SQLite gives its -wal and -shm files the mode of the database file, so creating the
    // file private first keeps the whole database private.
    if (!PrivateFiles::ensureFile(path)) {
        m_lastError = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        if (m_db)
            recordError();
        else
            m_lastError = QStringLiteral("out of memory");
        close();
        return false;
    }
    m_writer = writerLockOf(path);
    sqlite3_busy_timeout(m_db, 5000);
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    return true;
}

bool SqliteDb::lastErrorIsDamage() const
{
    const int primary = m_lastErrorCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool SqliteDb::quickCheck()
{
    const auto rows = query(QStringLiteral("PRAGMA quick_check"));
    if (rows.size() == 1 && rows.first().value(0).toString() == QLatin1String("ok"))
        return true;
    if (!rows.isEmpty()) {
        // The check ran and listed what it found: that is damage, whatever the statement said.
        m_lastError = rows.first().value(0).toString();
        m_lastErrorCode = SQLITE_CORRUPT;
    }
    return false;
}

void SqliteDb::recordError()
{
    m_lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
    m_lastErrorCode = sqlite3_extended_errcode(m_db);
}

void SqliteDb::forgetStatements()
{
    for (sqlite3_stmt *stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
}

void SqliteDb::close()
{
    forgetStatements();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_writer.reset();
}

std::unique_lock<std::recursive_mutex> SqliteDb::writing(sqlite3_stmt *stmt)
{
    // Inside a transaction the lock is already held by transaction(); a statement that only
    // reads (or only begins or ends a transaction) needs none.
    if (!m_writer || !sqlite3_get_autocommit(m_db) || (stmt && sqlite3_stmt_readonly(stmt)))
        return {};
    return std::unique_lock(*m_writer);
}

sqlite3_stmt *SqliteDb::prepare(const QString &sql, const QVariantList &params)
{
    if (!m_db)
        return nullptr;
    sqlite3_stmt *stmt = m_statements.value(sql);
    if (!stmt) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
            != SQLITE_OK) {
            recordError();
            sqlite3_finalize(stmt);
            return nullptr;
        }
        if (m_statements.size() >= maxStatements)
            forgetStatements();
        m_statements.insert(sql, stmt);
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        const int index = i + 1;
        if (!value.isValid() || value.isNull()) {
            sqlite3_bind_null(stmt, index);
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
            sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            sqlite3_bind_text64(stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    return stmt;
}

QList<SqliteDb::Row> SqliteDb::query(const QString &sql, const QVariantList &params)
{
    QList<Row> rows;
    // Taken before the statement is lent and let go after it is reset, which is when a write
    // outside a transaction ends.
    std::unique_lock<std::recursive_mutex> lock;
    const Statement statement(prepare(sql, params));
    sqlite3_stmt *stmt = statement.get();
    if (!stmt)
        return rows;
    lock = writing(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(stmt);
        Row row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row.append(qint64(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                             sqlite3_column_bytes(stmt, c)));
                break;
            case SQLITE_BLOB:
                row.append(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                      sqlite3_column_bytes(stmt, c)));
                break;
            default:
                row.append(QVariant());
            }
        }
        rows.append(row);
    }
    if (rc != SQLITE_DONE)
        recordError();
    return rows;
}

bool SqliteDb::exec(const QString &sql, const QVariantList &params)
{
    std::unique_lock<std::recursive_mutex> lock;
    const Statement statement(prepare(sql, params));
    sqlite3_stmt *stmt = statement.get();
    if (!stmt)
        return false;
    lock = writing(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        recordError();
    return ok;
}

QVariant SqliteDb::scalar(const QString &sql, const QVariantList &params)
{
    const auto rows = query(sql, params);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

qint64 SqliteDb::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqliteDb::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool SqliteDb::transaction(const std::function<bool()> &fn)
{
    const auto lock = writing();
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    bool keep = false;
    try {
        keep = fn();
    } catch (...) {
        // A refusal thrown halfway leaves nothing half-written, and the connection usable.
        exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    if (!keep) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    if (exec(QStringLiteral("COMMIT")))
        return true;
    // A commit that failed leaves the transaction open; nothing of it may stay.
    exec(QStringLiteral("ROLLBACK"));
    return false;
}

bool SqliteDb::migrate(const QList<QString> &migrations)
{
    const int current = scalar(QStringLiteral("PRAGMA user_version")).toInt();
    for (int version = current; version < migrations.size(); ++version) {
        const bool ok = transaction([&] {
            if (sqlite3_exec(m_db, migrations.at(version).toUtf8().constData(), nullptr, nullptr,
                             nullptr) != SQLITE_OK) {
                recordError();
                return false;
            }
            return exec(QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
        });
        if (!ok)
            return false;
    }
    return true;
}
