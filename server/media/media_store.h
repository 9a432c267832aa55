#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The files behind the picture base: drawn demo pictures and made demo videos (both made on
// first request and cached), and uploaded files. Pictures are kept and served enciphered with
// the media cipher, as the client expects; videos are served as they are, for the player.
class MediaStore
{
public:
    struct File
    {
        QByteArray bytes;
        QByteArray mime;
    };

    void setDataDir(const QString &dataDir);
    // The file for a path under the picture base; nothing for any other path.
    std::optional<File> get(const QString &path);
    // Stores an upload under a new name; the path to hand back, "" on failure.
    QString storeUpload(const QString &extension, const QByteArray &bytes);
    // Stores bytes at an upload path handed out before (presigned uploads).
    bool storeAt(const QString &uploadPath, const QByteArray &bytes);

private:
    std::optional<File> picture(const QString &path);
    std::optional<File> video(const QString &path);
    std::optional<File> upload(const QString &path);
    QString m_cacheDir;
    QString m_uploadDir;
};
