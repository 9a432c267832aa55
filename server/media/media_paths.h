#pragma once

#include <QSet>
#include <QString>

#include <optional>

// The addresses under the picture base. Only these shapes are ever mapped to files, so no
// address from a client can name a file outside the media folders; each is written one way
// only (no leading zeros, lower case), so no two addresses name one file.
namespace MediaPaths {
// "pic/<width>x<height>/<name>.<jpg|png|gif>": a demo picture, drawn from its address.
struct Picture
{
    int width = 0;
    int height = 0;
    QString name;
    QString extension;
};
std::optional<Picture> picture(const QString &path);
// "video/clip<1-4>.mp4" or "video/clip<1-4>-<tag>.mp4": a demo video made from one of the
// demo clips; the clip's number, 0 for any other path.
int clipOf(const QString &path);
// Every demo picture and video address written in a text (an address alone, an HTML body, a
// JSON list of media).
QSet<QString> demoAddressesIn(const QString &text);

// "upload/" + 32 hex + "." + a known extension: a file a client uploaded.
bool isUpload(const QString &path);
// A new upload name with the given extension (lower case, from the known list).
QString newUpload(const QString &extension);
bool isVideoExtension(const QString &extension);
bool isPictureExtension(const QString &extension);
} // namespace MediaPaths
