#include "media/media_paths.h"

#include <QRandomGenerator>
#include <QRegularExpression>

bool MediaPaths::isUpload(const QString &path)
{
    static const QRegularExpression shape(QStringLiteral("^upload/[0-9a-f]{32}\\.(jpg|jpeg|png|gif|webp|mp4)$"));
    return shape.match(path).hasMatch();
}

QString MediaPaths::newUpload(const QString &extension)
{
    QByteArray bytes(16, Qt::Uninitialized);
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
