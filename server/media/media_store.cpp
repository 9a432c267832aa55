#include "media/media_store.h"

#include "net/encdecrypt.h"
#include "media/media_paths.h"
#include "media/picture_painter.h"
#include "store/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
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
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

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

// The demo clip (1 to 4) a video address plays, 0 for none. Several media may play one clip
// under addresses of their own ("clip2-e17.mp4"), so that guarding a paid one leaves the others
// open; the file behind them is made once.
int clipOf(const QString &path)
{
    static const QRegularExpression shape(QStringLiteral("^video/clip([1-4])(?:-[a-z0-9]{1,32})?\\.mp4$"));
    const QRegularExpressionMatch m = shape.match(path);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}
} // namespace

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

// Cache names are made from the address with every "/" replaced, so no address reaches
// outside the cache folder whatever it holds.
QString MediaStore::picturePath(const QString &path) const
{
    return QDir(m_cacheDir).filePath(QString(path).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".enc"));
}

QString MediaStore::videoPath(const QString &path) const
{
    return QDir(m_cacheDir).filePath(QStringLiteral("clip%1.mp4").arg(clipOf(path)));
}

QString MediaStore::uploadFile(const QString &uploadPath) const
{
    return QDir(m_uploadDir).filePath(uploadPath.section(QLatin1Char('/'), 1));
}

bool MediaStore::isReady(const QString &path) const
{
    if (path.startsWith(QLatin1String("pic/")))
        return QFile::exists(picturePath(path));
    if (path.startsWith(QLatin1String("video/")))
        return QFile::exists(videoPath(path));
    return true;
}

bool MediaStore::makeOnce(const QString &target, const std::function<bool(const QString &)> &make)
{
    {
        std::unique_lock lock(m_makingLock);
        m_made.wait(lock, [&] { return !m_making.contains(target); });
        if (QFile::exists(target))
            return true;
        m_making.insert(target);
    }
    const bool made = make(target);
    {
        const std::lock_guard lock(m_makingLock);
        m_making.remove(target);
    }
    m_made.notify_all();
    return made;
}

std::optional<MediaStore::File> MediaStore::get(const QString &path)
{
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
    static const QRegularExpression shape(QStringLiteral("^pic/(\\d{2,4})x(\\d{2,4})/([a-z0-9-]{1,64})\\.(jpg|png|gif)$"));
    const QRegularExpressionMatch m = shape.match(path);
    if (!m.hasMatch() || !PicturePainter::drawsSize(m.captured(1).toInt(), m.captured(2).toInt()))
        return std::nullopt;
    const QString cached = picturePath(path);
    const bool made = makeOnce(cached, [&m](const QString &target) {
        const QByteArray plain = PicturePainter::draw(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), m.captured(4));
        return !plain.isEmpty() && writeFile(target, EncDecrypt::encryptImage(plain));
    });
    return made ? fileAt(cached, mimeFor(m.captured(4))) : std::nullopt;
}

std::optional<MediaStore::File> MediaStore::video(const QString &path)
{
    const int clip = clipOf(path);
    if (!clip)
        return std::nullopt;
    const QString cached = videoPath(path);
    const bool made = makeOnce(cached, [clip](const QString &target) {
        // Without ffmpeg there are no demo videos; everything else still works.
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty())
            return false;
        const QString temporary = target + QStringLiteral(".making.mp4");
        QProcess process;
        process.start(ffmpeg, {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), clipSource(clip),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=frequency=%1:sample_rate=44100").arg(220 * clip),
                               QStringLiteral("-t"), QStringLiteral("6"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                               QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
                               QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"),
                               QStringLiteral("-movflags"), QStringLiteral("+faststart"), temporary});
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
    const QByteArray stored = MediaPaths::isPictureExtension(extension) ? EncDecrypt::encryptImage(bytes) : bytes;
    return writeFile(uploadFile(uploadPath), stored);
}

bool MediaStore::storeFileAt(const QString &uploadPath, const QString &source, qint64 offset, qint64 length)
{
    if (!MediaPaths::isUpload(uploadPath) || MediaPaths::isPictureExtension(uploadPath.section(QLatin1Char('.'), -1)))
        return false;
    const QString target = uploadFile(uploadPath);
    if (offset == 0 && QFileInfo(source).size() == length) {
        QFile::remove(target);
        if (QFile::rename(source, target))
            return true;
    }
    return copyRange(source, offset, length, target);
}
