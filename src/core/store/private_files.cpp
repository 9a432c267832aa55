#include "store/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr auto ownerOnlyDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

bool PrivateFiles::ensureDir(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, ownerOnlyDir);
}

bool PrivateFiles::ensureFile(const QString &path)
{
    // A missing parent folder is made private; an existing one is left as its owner set it.
    const QString parent = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(parent) && !ensureDir(parent))
        return false;
    QFile file(path);
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    return QFile::setPermissions(path, ownerOnlyFile);
}
