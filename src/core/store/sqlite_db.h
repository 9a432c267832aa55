#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <QHash>

#include <functional>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

// A small RAII wrapper around one SQLite connection. Every statement is prepared with bound
// parameters; no caller ever splices a value into SQL text. Prepared statements are kept by
// their text and reused, because compiling a statement costs more than running most of them.
// One connection belongs to one thread at a time. Connections of one process to one file write
// one at a time, queued on a lock of their own: SQLite's busy handler, which sleeps between
// tries, is left to waits on other processes.
class SqliteDb
{
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb &) = delete;
    SqliteDb &operator=(const SqliteDb &) = delete;

    // Opens (creating when absent) a database file readable by the owner only, in WAL mode.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString lastError() const { return m_lastError; }
    // The last failure found the file damaged or not a database at all.
    bool lastErrorIsDamage() const;

    // SQLite's quick check: every page is read and its structure checked (a zeroed or garbled
    // page is found). Costs a read of the whole file.
    bool quickCheck();

    // A statement result: rows of column values (integer, real, text or blob).
    using Row = QVariantList;
    bool exec(const QString &sql, const QVariantList &params = {});
    QList<Row> query(const QString &sql, const QVariantList &params = {});
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    qint64 lastInsertId() const;
    int changes() const;

    // Runs fn inside one transaction; rolls back when fn returns false or throws (the exception
    // goes on to the caller), and when the commit fails.
    bool transaction(const std::function<bool()> &fn);

    // Applies the numbered migrations above the stored "user_version", each in its own transaction.
    bool migrate(const QList<QString> &migrations);

private:
    class Statement;
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &params);
    void forgetStatements();
    // Held while this connection writes outside a transaction of its own, or for the whole of one.
    std::unique_lock<std::recursive_mutex> writing(sqlite3_stmt *stmt = nullptr);

    void recordError();

    sqlite3 *m_db = nullptr;
    QString m_lastError;
    int m_lastErrorCode = 0;
    QHash<QString, sqlite3_stmt *> m_statements;
    std::shared_ptr<std::recursive_mutex> m_writer; // shared by the process's connections to the file
};
