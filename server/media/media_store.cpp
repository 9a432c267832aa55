#include "media/media_store.h"

#include "net/encdecrypt.h"
#include "media/media_paths.h"
#include "media/picture_painter.h"
#include "store/private_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
QByteArray mimeFor(const QString &extension)
{
    if (extension == QLatin1String("mp4"))
        return QByteArrayLiteral("video/mp4");
    // Enciphered pictures are opaque bytes to everyone but the client.
    return QByteArrayLiteral("application/octet-stream");
}

std::optional<QByteArray> readFile(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return in.readAll();
}

bool writeFile(const QString &file, const QByteArray &bytes)
{
    // Written beside and renamed, so a reader never sees half a file.
    const QString temporary = file + QStringLiteral(".part");
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        return false;
    out.close();
    QFile::remove(file);
    return QFile::rename(temporary, file);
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
} // namespace

void MediaStore::setDataDir(const QString &dataDir)
{
    m_cacheDir = QDir(dataDir).filePath(QStringLiteral("media-cache"));
    m_uploadDir = QDir(dataDir).filePath(QStringLiteral("uploads"));
    PrivateFiles::ensureDir(m_cacheDir);
    PrivateFiles::ensureDir(m_uploadDir);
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
    const QString cached = QDir(m_cacheDir).filePath(QString(path).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".enc"));
    if (auto bytes = readFile(cached))
        return File{*bytes, mimeFor(m.captured(4))};
    const QByteArray plain = PicturePainter::draw(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), m.captured(4));
    if (plain.isEmpty())
        return std::nullopt;
    const QByteArray enciphered = EncDecrypt::encryptImage(plain);
    writeFile(cached, enciphered);
    return File{enciphered, mimeFor(m.captured(4))};
}

std::optional<MediaStore::File> MediaStore::video(const QString &path)
{
    // Several media may play one demo clip under addresses of their own ("clip2-e17.mp4"), so
    // that guarding a paid one leaves the others open; the file behind them is made once.
    static const QRegularExpression shape(QStringLiteral("^video/clip([1-4])(?:-[a-z0-9]{1,32})?\\.mp4$"));
    const QRegularExpressionMatch m = shape.match(path);
    if (!m.hasMatch())
        return std::nullopt;
    const QString cached = QDir(m_cacheDir).filePath(QStringLiteral("clip%1.mp4").arg(m.captured(1)));
    if (auto bytes = readFile(cached))
        return File{*bytes, mimeFor(QStringLiteral("mp4"))};
    // Without ffmpeg there are no demo videos; everything else still works.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return std::nullopt;
    const QString temporary = cached + QStringLiteral(".making.mp4");
    QProcess process;
    process.start(ffmpeg, {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                           QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), clipSource(m.captured(1).toInt()),
                           QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=%1:sample_rate=44100").arg(220 * m.captured(1).toInt()),
                           QStringLiteral("-t"), QStringLiteral("6"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                           QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
                           QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"),
                           QStringLiteral("-movflags"), QStringLiteral("+faststart"), temporary});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        process.kill();
        QFile::remove(temporary);
        return std::nullopt;
    }
    QFile::remove(cached);
    QFile::rename(temporary, cached);
    if (auto bytes = readFile(cached))
        return File{*bytes, mimeFor(QStringLiteral("mp4"))};
    return std::nullopt;
}

std::optional<MediaStore::File> MediaStore::upload(const QString &path)
{
    const QString extension = path.section(QLatin1Char('.'), -1);
    if (auto bytes = readFile(QDir(m_uploadDir).filePath(path.section(QLatin1Char('/'), 1))))
        return File{*bytes, mimeFor(extension)};
    return std::nullopt;
}

QString MediaStore::storeUpload(const QString &extension, const QByteArray &bytes)
{
    const QString path = MediaPaths::newUpload(extension);
    return storeAt(path, bytes) ? path : QString();
}

bool MediaStore::storeAt(const QString &uploadPath, const QByteArray &bytes)
{
    if (!MediaPaths::isUpload(uploadPath))
        return false;
    const QString extension = uploadPath.section(QLatin1Char('.'), -1);
    const QByteArray stored = MediaPaths::isPictureExtension(extension) ? EncDecrypt::encryptImage(bytes) : bytes;
    return writeFile(QDir(m_uploadDir).filePath(uploadPath.section(QLatin1Char('/'), 1)), stored);
}
