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
    // Making the table reads the header and the schema: a file that is no database, or that is
    // shorter than its header says, fails here.
    bool sound = m_db.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"));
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
    QMutexLocker lock(&m_mutex);
    // Dropping the rows alone would leave the file at its old size; the cache check reads it.
    return m_db.exec(QStringLiteral("DELETE FROM entries")) && m_db.exec(QStringLiteral("VACUUM"))
           && m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}
