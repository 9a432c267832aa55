/*
 * Regular expressions decide which strings are media addresses. The picture and clip patterns
 * serve twice: whole() anchors them at both ends to test a path by itself, and demoAddressesIn()
 * looks for them inside longer text. Each expression is a static, built on the first call and
 * reused afterwards.
 */
#include "media/media_paths.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// A side is a digit from 1 to 9 and one to three more, so it runs from 10 to 9999: 640 matches,
// 0640 and 5 do not.
const QString picturePattern = QStringLiteral("pic/([1-9]\\d{1,3})x([1-9]\\d{1,3})/([a-z0-9-]{1,64})\\.(jpg|png|gif)");
const QString clipPattern = QStringLiteral("video/clip([1-4])(?:-[a-z0-9]{1,32})?\\.mp4");

QString whole(const QString &pattern)
{
    return QLatin1Char('^') + pattern + QLatin1Char('$');
}
} // namespace

std::optional<MediaPaths::Picture> MediaPaths::picture(const QString &path)
{
    static const QRegularExpression shape(whole(picturePattern));
    const QRegularExpressionMatch m = shape.match(path);
    if (!m.hasMatch())
        return std::nullopt;
    return Picture{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), m.captured(4)};
}

int MediaPaths::clipOf(const QString &path)
{
    static const QRegularExpression shape(whole(clipPattern));
    const QRegularExpressionMatch m = shape.match(path);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QSet<QString> MediaPaths::demoAddressesIn(const QString &text)
{
    // Not the end of a longer word, and not followed by more of a name.
    static const QRegularExpression address(QStringLiteral("(?<![a-z0-9-])(?:%1|%2)(?![a-z0-9-])").arg(picturePattern, clipPattern));
    QSet<QString> found;
    // Only the whole match is used, since joining the two patterns moves the clip's number from
    // group 1 to group 5.
    for (const QRegularExpressionMatch &m : address.globalMatch(text))
        found.insert(m.captured(0));
    return found;
}

bool MediaPaths::isUpload(const QString &path)
{
    static const QRegularExpression shape(QStringLiteral("^upload/[0-9a-f]{32}\\.(jpg|jpeg|png|gif|webp|mp4)$"));
    return shape.match(path).hasMatch();
}

QString MediaPaths::newUpload(const QString &extension)
{
    QByteArray bytes(16, Qt::Uninitialized);
    // Four 32-bit values fill the 16 bytes, which toHex() turns into the 32 lower-case digits
    // isUpload() asks for.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
    return QStringLiteral("upload/%1.%2").arg(QString::fromLatin1(bytes.toHex()), extension);
}

bool MediaPaths::isVideoExtension(const QString &extension)
{
    return extension == QLatin1String("mp4");
}

bool MediaPaths::isPictureExtension(const QString &extension)
{
    static const QStringList known = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("webp")};
    return known.contains(extension);
}
