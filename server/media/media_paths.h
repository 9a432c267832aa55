#pragma once

#include <QString>

// The addresses under the picture base. Only these shapes are ever mapped to files, so no
// address from a client can name a file outside the media folders.
namespace MediaPaths {
// "upload/" + 32 hex + "." + a known extension: a file a client uploaded.
bool isUpload(const QString &path);
// A new upload name with the given extension (lower case, from the known list).
QString newUpload(const QString &extension);
bool isVideoExtension(const QString &extension);
bool isPictureExtension(const QString &extension);
} // namespace MediaPaths
