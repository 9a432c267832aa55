#pragma once

#include <QString>

// Files and folders that hold a user's tokens and cached pictures: readable by the owner only.
namespace PrivateFiles {
// Creates the folder when absent and restricts it to its owner.
bool ensureDir(const QString &path);
// Creates the file when absent and restricts it to its owner.
bool ensureFile(const QString &path);
} // namespace PrivateFiles
