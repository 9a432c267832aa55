#include "store/kv_box.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Stored value kinds.
constexpr int kText = 0, kInteger = 1, kList = 2, kMap = 3, kBytes = 4;

const QString kStoredBytes = QStringLiteral("SELECT COALESCE(SUM(size), 0) FROM uses");

bool isIntegerType(int typeId)
{
    return typeId == QMetaType::Int || typeId == QMetaType::LongLong || typeId == QMetaType::UInt
           || typeId == QMetaType::ULongLong || typeId == QMetaType::Long || typeId == QMetaType::Bool;
}
} // namespace

KvBox::KvBox(QString name, QString path)
    : m_name(std::move(name))
    , m_path(std::move(path))
{
}

KvBox::Opened KvBox::openFile(Check check)
{
    if (!m_db.open(m_path))
        return Opened::Failed;
    // Making the tables reads the header and the schema: a file that is no database, or that is
    // shorter than its header says, fails here. Recency and size live in a table of their own,
    // kept by triggers: read from behind a picture's bytes they would cost a walk over all its
    // pages. Boxes from before it get one, in which their keys count as the oldest.
    bool sound = m_db.migrate({
        QStringLiteral("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"),
        QStringLiteral(
            "CREATE TABLE uses (key TEXT PRIMARY KEY, used INTEGER NOT NULL, size INTEGER NOT NULL);"
            "CREATE INDEX uses_by_time ON uses (used);"
            "INSERT INTO uses SELECT key, 0, length(value) FROM entries;"
            // No OR REPLACE here: the outer upsert's conflict handling would override it.
            "CREATE TRIGGER entry_added AFTER INSERT ON entries BEGIN"
            "  INSERT INTO uses VALUES (new.key, (SELECT COALESCE(MAX(used), 0) + 1 FROM uses), length(new.value));"
            "END;"
            "CREATE TRIGGER entry_changed AFTER UPDATE ON entries BEGIN"
            "  UPDATE uses SET used = (SELECT MAX(used) + 1 FROM uses), size = length(new.value) WHERE key = new.key;"
            "END;"
            "CREATE TRIGGER entry_removed AFTER DELETE ON entries BEGIN"
            "  DELETE FROM uses WHERE key = old.key;"
            "END;"),
    });
    if (sound) {
        sound = check == Check::Whole ? m_db.quickCheck() : m_db.exec(QStringLiteral("SELECT 1 FROM entries LIMIT 1"));
    }
    if (sound)
        return Opened::Ok;
    return m_db.lastErrorIsDamage() ? Opened::Damaged : Opened::Failed;
}

std::unique_ptr<KvBox> KvBox::open(const QString &dir, const QString &name, Check check)
{
    std::unique_ptr<KvBox> box(new KvBox(name, QDir(dir).filePath(name + QStringLiteral(".sqlite"))));
    return box->openFile(check) == Opened::Ok ? std::move(box) : nullptr;
}

std::unique_ptr<KvBox> KvBox::openOrRenew(const QString &dir, const QString &name, Check check, QString *keptAs)
{
    std::unique_ptr<KvBox> box(new KvBox(name, QDir(dir).filePath(name + QStringLiteral(".sqlite"))));
    const Opened opened = box->openFile(check);
    if (opened == Opened::Ok)
        return box;
    if (opened == Opened::Failed)
        return nullptr;
    box->m_db.close();
    const QString kept = moveAside(box->m_path);
    if (kept.isEmpty() || box->openFile(check) != Opened::Ok)
        return nullptr;
    if (keptAs)
        *keptAs = kept;
    return box;
}

QString KvBox::moveAside(const QString &path)
{
    const QFileInfo file(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept;
    for (int n = 0; kept.isEmpty() || QFileInfo::exists(kept); ++n) {
        kept = file.dir().filePath(file.completeBaseName() + QStringLiteral("-damaged-") + stamp
                                   + (n ? QStringLiteral("-%1").arg(n) : QString()) + QLatin1Char('.') + file.suffix());
    }
    if (!QFile::rename(path, kept))
        return {};
    // The log belongs to the kept file: together they hold what could still be read. The
    // shared-memory index is rebuilt from them by whoever opens them.
    QFile::rename(path + QStringLiteral("-wal"), kept + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return kept;
}

qint64 KvBox::fileSize() const
{
    return QFileInfo(m_path).size() + QFileInfo(m_path + QStringLiteral("-wal")).size();
}

bool KvBox::contains(const QString &key) const
{
    return value(key).isValid();
}

QVariant KvBox::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const auto rows = m_db.query(QStringLiteral("SELECT kind, value FROM entries WHERE key = ?1"), {key});
    if (rows.isEmpty())
        return {};
    const int kind = rows.first().at(0).toInt();
    const QVariant stored = rows.first().at(1);
    switch (kind) {
    case kText:
        return stored.toString();
    case kInteger:
        return stored.toLongLong();
    case kList:
        return QJsonDocument::fromJson(stored.toByteArray()).toVariant().toStringList();
    case kMap:
        return QJsonDocument::fromJson(stored.toByteArray()).object().toVariantMap();
    case kBytes:
        return stored.toByteArray();
    }
    return {};
}

QString KvBox::text(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

qint64 KvBox::integer(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::LongLong ? v.toLongLong() : 0;
}

QStringList KvBox::list(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QStringList ? v.toStringList() : QStringList();
}

QVariantMap KvBox::map(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QByteArray KvBox::bytes(const QString &key) const
{
    const QVariant v = value(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

bool KvBox::put(const QString &key, const QVariant &value)
{
    if (!value.isValid() || (value.isNull() && value.typeId() != QMetaType::QString))
        return remove(key);
    int kind;
    QVariant stored;
    const int type = value.typeId();
    if (type == QMetaType::QString) {
        kind = kText;
        stored = value.toString().isNull() ? QString(QLatin1String("")) : value.toString();
    } else if (isIntegerType(type)) {
        kind = kInteger;
        stored = value.toLongLong();
    } else if (type == QMetaType::QStringList || type == QMetaType::QVariantList) {
        kind = kList;
        stored = QJsonDocument::fromVariant(value.toStringList()).toJson(QJsonDocument::Compact);
    } else if (type == QMetaType::QVariantMap) {
        kind = kMap;
        stored = QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact);
    } else if (type == QMetaType::QByteArray) {
        kind = kBytes;
        stored = value.toByteArray();
    } else {
        return false;
    }
    QMutexLocker lock(&m_mutex);
    return m_db.exec(QStringLiteral("INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
                                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
                     {key, kind, stored});
}

bool KvBox::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    return m_db.exec(QStringLiteral("DELETE FROM entries WHERE key = ?1"), {key});
}

bool KvBox::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_db.exec(QStringLiteral("DELETE FROM entries")))
            return false;
    }
    // Dropping the rows alone would leave the file at its old size; the cache check reads it.
    return compact();
}

bool KvBox::touch(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    // A counter rather than a clock, which may step back.
    return m_db.exec(QStringLiteral("UPDATE uses SET used = (SELECT MAX(used) + 1 FROM uses) WHERE key = ?1"), {key});
}

qint64 KvBox::storedBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_db.scalar(kStoredBytes).toLongLong();
}

int KvBox::evictLeastRecentlyUsed(qint64 limit)
{
    QMutexLocker lock(&m_mutex);
    // The sum alone is cheap; ordering by use is not, and is needed only past the limit.
    if (m_db.scalar(kStoredBytes).toLongLong() <= limit)
        return 0;
    // Newest first, the running total of sizes: every key from the first one past the limit
    // on is older than all before it, so these are exactly the least recently used.
    const bool ok = m_db.exec(QStringLiteral(
        "DELETE FROM entries WHERE key IN (SELECT key FROM ("
        " SELECT key, SUM(size) OVER (ORDER BY used DESC, key ROWS UNBOUNDED PRECEDING) AS upto FROM uses"
        ") WHERE upto > ?1)"), {limit});
    return ok ? m_db.changes() : -1;
}

bool KvBox::compact()
{
    QMutexLocker lock(&m_mutex);
    return m_db.exec(QStringLiteral("VACUUM")) && m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}
