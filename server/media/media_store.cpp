/*
 * Turns media addresses into files on disk, making demo pictures and videos on first use and
 * taking in uploads. get() checks serves() and then picks picture(), video() or upload() by the
 * path; the first two go through makeOnce(), so that only one thread at a time makes a given file.
 * setDataDir() and setNames() have to run before requests are served, since the folders and names
 * they set are read without a lock. Pictures are enciphered before they are written, so a File
 * always points at bytes ready to send.
 */
#include "media/media_store.h"

#include "net/encdecrypt.h"
#include "media/media_paths.h"
#include "media/picture_painter.h"
#include "store/private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
QByteArray mimeFor(const QString &extension)
{
    if (extension == QLatin1String("mp4"))
        return QByteArrayLiteral("video/mp4");
    // Enciphered pictures are opaque bytes to everyone but the client.
    return QByteArrayLiteral("application/octet-stream");
}

bool writeFile(const QString &file, const QByteArray &bytes)
{
    // Written beside under a name of its own and renamed, so a reader never sees half a file.
    QSaveFile out(file);
    // On a failed open or a short write commit() is not reached, and QSaveFile then leaves any
    // earlier file as it was.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// Copies in chunks of up to 1 MiB, so a large video is never held in memory whole. A source that
// ends before length bytes counts as a failure, and target is then left as it was.
bool copyRange(const QString &source, qint64 offset, qint64 length, const QString &target)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(offset) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (length > 0) {
        chunk = in.read(qMin<qint64>(length, 1024 * 1024));
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
        length -= chunk.size();
    }
    return out.commit();
}

std::optional<MediaStore::File> fileAt(const QString &path, const QByteArray &mime)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return MediaStore::File{path, mime, info.size()};
}

// The ffmpeg test sources behind the four demo clips.
QString clipSource(int clip)
{
    switch (clip) {
    case 1:
        return QStringLiteral("testsrc2=size=640x360:rate=25");
    case 2:
        return QStringLiteral("smptebars=size=640x360:rate=25");
    case 3:
        return QStringLiteral("mandelbrot=size=640x360:rate=25");
    default:
        return QStringLiteral("testsrc=size=640x360:rate=25");
    }
}

// The ffmpeg arguments that make the video of a demo address into target. Several media play
// one demo clip under addresses of their own ("clip2-e17.mp4"), a paid one beside free ones:
// each address gets a video of its own, the clip in colours and a tone drawn from the address,
// so that no free address hands out the bytes of a paid one.
QStringList clipArguments(int clip, const QString &path, const QString &target)
{
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    // Reads two digest bytes as one number, high byte first: 0x01 and 0x2c give 300, which makes a
    // hue of 300 degrees at position 0 or a tone of 220 + 300 = 520 Hz at position 2.
    const auto number = [&digest](int at) { return quint8(digest[at]) << 8 | quint8(digest[at + 1]); };
    return {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), clipSource(clip),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=%1:sample_rate=44100").arg(220 + number(2) % 660),
            QStringLiteral("-t"), QStringLiteral("6"), QStringLiteral("-vf"), QStringLiteral("hue=h=%1").arg(number(0) % 360),
            QStringLiteral("-metadata"), QStringLiteral("comment=%1").arg(path), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
            QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"),
            QStringLiteral("-movflags"), QStringLiteral("+faststart"), target};
}
} // namespace

// Must run before any request body is received, because it empties the spool folder and would take
// a body still arriving with it.
void MediaStore::setDataDir(const QString &dataDir)
{
    m_cacheDir = QDir(dataDir).filePath(QStringLiteral("media-cache"));
    m_uploadDir = QDir(dataDir).filePath(QStringLiteral("uploads"));
    m_spoolDir = QDir(dataDir).filePath(QStringLiteral("incoming"));
    PrivateFiles::ensureDir(m_cacheDir);
    PrivateFiles::ensureDir(m_uploadDir);
    PrivateFiles::ensureDir(m_spoolDir);
    // Bodies of requests cut off when the server last stopped.
    QDir spool(m_spoolDir);
    for (const QString &name : spool.entryList(QDir::Files))
        spool.remove(name);
}

void MediaStore::setNames(QSet<QString> names)
{
    m_names = std::move(names);
}

// A demo address has to be among the names, while an upload address only needs the right shape, so
// true does not mean that the file exists.
bool MediaStore::serves(const QString &path) const
{
    return m_names.contains(path) || MediaPaths::isUpload(path);
}

// Cache names are made from the address with every "/" replaced ("_" is in no address), so no
// address reaches outside the cache folder, and no two share a file.
QString MediaStore::cachedFile(const QString &path) const
{
    const QString name = QString(path).replace(QLatin1Char('/'), QLatin1Char('_'));
    // For example, pic/640x360/a.jpg becomes pic_640x360_a.jpg.enc, and video/clip2-e17.mp4
    // becomes video_clip2-e17.mp4.
    return QDir(m_cacheDir).filePath(path.startsWith(QLatin1String("pic/")) ? name + QStringLiteral(".enc") : name);
}

QString MediaStore::uploadFile(const QString &uploadPath) const
{
    // Keeps what follows the first slash. Callers check isUpload() beforehand, so this is a bare
    // file name that stays inside the upload folder.
    return QDir(m_uploadDir).filePath(uploadPath.section(QLatin1Char('/'), 1));
}

bool MediaStore::isReady(const QString &path) const
{
    // An upload is never made on demand, so it counts as ready by its shape alone; get() finds out
    // whether the file is there.
    return MediaPaths::isUpload(path) || QFile::exists(cachedFile(path));
}

// Makes target unless it exists. Threads asking for the same target wait for the one at work and
// then look again: after a success they find the file, after a failure one of them tries for
// itself. Existence is checked under the lock, so a file finished in the meantime is not made
// twice.
bool MediaStore::makeOnce(const QString &target, const std::function<bool(const QString &)> &make)
{
    {
        std::unique_lock lock(m_makingLock);
        m_made.wait(lock, [&] { return !m_making.contains(target); });
        if (QFile::exists(target))
            return true;
        m_making.insert(target);
    }
    // Runs without the lock, so other targets can be made meanwhile. make has to return rather
    // than throw: target leaves m_making only afterwards, and callers wait for that.
    const bool made = make(target);
    {
        const std::lock_guard lock(m_makingLock);
        m_making.remove(target);
    }
    // Threads waiting for different targets share m_made; waking just one could pick a thread
    // whose target is still being made.
    m_made.notify_all();
    return made;
}

std::optional<MediaStore::File> MediaStore::get(const QString &path)
{
    if (!serves(path))
        return std::nullopt;
    if (path.startsWith(QLatin1String("pic/")))
        return picture(path);
    if (path.startsWith(QLatin1String("video/")))
        return video(path);
    if (MediaPaths::isUpload(path))
        return upload(path);
    return std::nullopt;
}

std::optional<MediaStore::File> MediaStore::picture(const QString &path)
{
    const std::optional<MediaPaths::Picture> picture = MediaPaths::picture(path);
    // The address pattern lets sides up to 9999 through, so the painter's own limit is asked
    // before anything is drawn.
    if (!picture || !PicturePainter::drawsSize(picture->width, picture->height))
        return std::nullopt;
    const QString cached = cachedFile(path);
    const bool made = makeOnce(cached, [&picture](const QString &target) {
        const QByteArray plain = PicturePainter::draw(picture->width, picture->height, picture->name, picture->extension);
        // An empty drawing counts as a failure and leaves nothing in the cache, so a later request
        // tries again.
        return !plain.isEmpty() && writeFile(target, EncDecrypt::encryptImage(plain));
    });
    return made ? fileAt(cached, mimeFor(picture->extension)) : std::nullopt;
}

std::optional<MediaStore::File> MediaStore::video(const QString &path)
{
    const int clip = MediaPaths::clipOf(path);
    if (!clip)
        return std::nullopt;
    const QString cached = cachedFile(path);
    const bool made = makeOnce(cached, [clip, &path](const QString &target) {
        // Without ffmpeg there are no demo videos; everything else still works.
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty())
            return false;
        // The video is made under a temporary name and renamed when finished, because makeOnce()
        // and isReady() take any file at target as complete. The name still ends in .mp4, from
        // which ffmpeg chooses the container.
        const QString temporary = target + QStringLiteral(".making.mp4");
        QProcess process;
        process.start(ffmpeg, clipArguments(clip, path, temporary));
        // ffmpeg gets two minutes. After a timeout it is killed and waited for before the partial
        // file is removed, so that it is no longer writing to it; a failed start or a nonzero exit
        // code takes the same path.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished(5000);
            QFile::remove(temporary);
            return false;
        }
        return QFile::rename(temporary, target);
    });
    return made ? fileAt(cached, mimeFor(QStringLiteral("mp4"))) : std::nullopt;
}

std::optional<MediaStore::File> MediaStore::upload(const QString &path)
{
    return fileAt(uploadFile(path), mimeFor(path.section(QLatin1Char('.'), -1)));
}

// Gives the new address, or an empty string when the bytes could not be stored.
QString MediaStore::storeUpload(const QString &extension, const QByteArray &bytes)
{
    const QString path = MediaPaths::newUpload(extension);
    return storeAt(path, bytes) ? path : QString();
}

QString MediaStore::storeUploadFile(const QString &extension, const QString &source, qint64 offset, qint64 length)
{
    const QString path = MediaPaths::newUpload(extension);
    return storeFileAt(path, source, offset, length) ? path : QString();
}

bool MediaStore::storeAt(const QString &uploadPath, const QByteArray &bytes)
{
    if (!MediaPaths::isUpload(uploadPath))
        return false;
    const QString extension = uploadPath.section(QLatin1Char('.'), -1);
    // Uploaded pictures get the same cipher as drawn ones; a video is stored as it came.
    const QByteArray stored = MediaPaths::isPictureExtension(extension) ? EncDecrypt::encryptImage(bytes) : bytes;
    return writeFile(uploadFile(uploadPath), stored);
}

// Pictures are turned away because the bytes are moved or copied unchanged here, while a picture
// has to be enciphered by storeAt(). On success source may be gone, so callers must not count on
// it afterwards.
bool MediaStore::storeFileAt(const QString &uploadPath, const QString &source, qint64 offset, qint64 length)
{
    if (!MediaPaths::isUpload(uploadPath) || MediaPaths::isPictureExtension(uploadPath.section(QLatin1Char('.'), -1)))
        return false;
    const QString target = uploadFile(uploadPath);
    // When the wanted part is the whole source, a rename saves copying it. The old target is
    // removed first because QFile::rename() does not overwrite. If the rename fails, the copy
    // below does the work; it also serves a part cut out of a larger body.
    if (offset == 0 && QFileInfo(source).size() == length) {
        QFile::remove(target);
        if (QFile::rename(source, target))
            return true;
    }
    return copyRange(source, offset, length, target);
}
