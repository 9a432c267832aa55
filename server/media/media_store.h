#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

// The files behind the picture base: drawn demo pictures and made demo videos (both made on
// first request and kept, and only under the addresses the demo content gives), and uploaded
// files. Every address is a file of its own, so a guard on an address guards its file.
// Pictures are kept and served enciphered with the media cipher, as the client expects; videos
// are served as they are, for the player. Shared by every worker thread: a file is made once,
// and whoever asks for it meanwhile waits for that one making.
class MediaStore
{
public:
    struct File
    {
        QString path; // on disk, to be sent as the client takes it
        QByteArray mime;
        qint64 size = 0;
    };

    void setDataDir(const QString &dataDir);
    // The demo picture and video addresses that may be drawn or made (MediaNames); set before
    // the first request, never changed after.
    void setNames(QSet<QString> names);
    // Whether path is an address this store may serve: a given demo address or an upload's.
    bool serves(const QString &path) const;
    // Where request bodies are written while they arrive: on the same disk as the uploads, so
    // that a finished upload moves in without a copy.
    QString spoolDir() const { return m_spoolDir; }
    // Whether serving path needs no drawing or encoding first.
    bool isReady(const QString &path) const;
    // The file for a path under the picture base that it serves; nothing for any other path.
    std::optional<File> get(const QString &path);
    // Stores an upload under a new name; the path to hand back, "" on failure.
    QString storeUpload(const QString &extension, const QByteArray &bytes);
    QString storeUploadFile(const QString &extension, const QString &source, qint64 offset, qint64 length);
    // Stores bytes at an upload path handed out before (presigned uploads).
    bool storeAt(const QString &uploadPath, const QByteArray &bytes);
    // Stores length bytes of source from offset; the file is moved when that is all of it.
    bool storeFileAt(const QString &uploadPath, const QString &source, qint64 offset, qint64 length);

private:
    std::optional<File> picture(const QString &path);
    std::optional<File> video(const QString &path);
    std::optional<File> upload(const QString &path);
    QString cachedFile(const QString &path) const;
    QString uploadFile(const QString &uploadPath) const;
    // Runs make(target) unless target exists, once however many threads ask at the same time.
    bool makeOnce(const QString &target, const std::function<bool(const QString &)> &make);

    QString m_cacheDir;
    QString m_uploadDir;
    QString m_spoolDir;
    QSet<QString> m_names;
    std::mutex m_makingLock;
    std::condition_variable m_made;
    QSet<QString> m_making;
};
