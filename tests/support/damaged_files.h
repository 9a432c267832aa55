#pragma once

#include "store/kv_box.h"

#include <QFile>
#include <QRandomGenerator>
#include <QString>

// Box files spoiled as a crash, a full disk or a failing disk leave them.
namespace DamagedFiles {
enum class Damage { RandomBytes, Truncated, BareHeader, ZeroedPage };

// A sound box of some dozens of pages, closed, so that all of it is in the one file.
inline QString writeSoundBox(const QString &dir, const QString &name, int entries = 200)
{
    auto box = KvBox::open(dir, name);
    if (!box)
        return {};
    for (int i = 0; i < entries; ++i)
        box->put(QStringLiteral("key-%1").arg(i), QByteArray(1000, char('a' + i % 26)));
    box->put(QStringLiteral("vexa_token"), QStringLiteral("token-of-the-old-box"));
    return box->filePath();
}

inline bool damage(const QString &path, Damage how)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    constexpr qint64 pageSize = 4096; // SQLite's default, which the boxes keep
    switch (how) {
    case Damage::RandomBytes: {
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        return file.resize(0) && file.write(noise) == noise.size();
    }
    case Damage::Truncated:
        return file.resize(file.size() / 2);
    case Damage::BareHeader:
        return file.resize(100);
    case Damage::ZeroedPage: {
        const qint64 pages = file.size() / pageSize;
        return pages > 4 && file.seek(pages / 2 * pageSize) && file.write(QByteArray(pageSize, '\0')) == pageSize;
    }
    }
    return false;
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace DamagedFiles
