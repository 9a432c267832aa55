#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>

#include "store/sqlite_db.h"

#include <memory>

// A named key-value box kept as one SQLite file. Values are typed: texts, integers, lists of
// texts, maps and byte arrays; each keeps its type across reopening. Readers of an absent key
// get the type's default. Safe to use from several threads (the picture cache is written by
// the worker pool).
class KvBox
{
public:
    // How much of the file is checked as it opens. Whole: SQLite's quick check, which reads every
    // page, so a damaged page is found too. Header: the header and the table of entries only,
    // cheap at any size; for the disposable picture cache, whose full check would cost seconds
    // of every start.
    enum class Check { Whole, Header };

    // The box, or nothing when its file cannot be opened or fails the check.
    static std::unique_ptr<KvBox> open(const QString &dir, const QString &name, Check check = Check::Whole);
    // The same, but a damaged file does not stop the program: it is moved aside, kept beside
    // under its name and the time ("vexabox-damaged-20250114-101502.sqlite"), and a new empty
    // box takes its place. keptAs (when given) receives the kept file's path, or stays empty.
    // Nothing only when even a new box cannot be made (no room, no rights).
    static std::unique_ptr<KvBox> openOrRenew(const QString &dir, const QString &name, Check check,
                                              QString *keptAs = nullptr);

    QString name() const { return m_name; }
    QString filePath() const { return m_path; }
    // Bytes the box occupies on disk, its write-ahead log included.
    qint64 fileSize() const;

    bool contains(const QString &key) const;
    // The stored value with its type, or an invalid QVariant when absent.
    QVariant value(const QString &key) const;
    QString text(const QString &key) const;
    qint64 integer(const QString &key) const;
    QStringList list(const QString &key) const;
    QVariantMap map(const QString &key) const;
    QByteArray bytes(const QString &key) const;

    // Stores a QString, an integer, a QStringList, a QVariantMap or a QByteArray. An invalid or
    // null value removes the key ("set to nothing").
    bool put(const QString &key, const QVariant &value);
    bool remove(const QString &key);
    bool clear();

    // Recency, for a box used as a cache: every put marks its key as the most recently used,
    // and so does touch, which readers call when a read counts as a use.
    bool touch(const QString &key);
    // The length of all stored values, in bytes for byte arrays (what a cache's limit counts;
    // the file adds SQLite's pages).
    qint64 storedBytes() const;
    // Removes the least recently used keys until the stored values take at most limit; the
    // number of keys removed, or -1 on failure.
    int evictLeastRecentlyUsed(qint64 limit);
    // Gives the free pages that removals leave back to the file system.
    bool compact();

private:
    KvBox(QString name, QString path);
    enum class Opened { Ok, Damaged, Failed };
    Opened openFile(Check check);
    static QString moveAside(const QString &path);

    QString m_name;
    QString m_path;
    mutable QMutex m_mutex;
    mutable SqliteDb m_db;
};
