/*
 * Decides by size and by name ending whether a picked file may be uploaded. The notice functions
 * only work out the text; the size checks pass it through refuse, which also shows it with the one
 * presenter kept here.
 */
#include "upload/upload_limits.h"

#include "app/utils.h"

#include <QStringList>

namespace {
Utils::NoticePresenter &presenter()
{
    static Utils::NoticePresenter value;
    return value;
}

bool refuse(const std::optional<QString> &notice)
{
    // A presenter that was not set is an empty function and must not be called. The refusal stands
    // either way.
    if (notice && presenter())
        presenter()(*notice);
    return notice.has_value();
}

const QStringList &videoKinds()
{
    static const QStringList kinds{QStringLiteral("mp4"), QStringLiteral("quicktime")};
    return kinds;
}
} // namespace

void Utils::setUploadNoticePresenter(NoticePresenter value)
{
    presenter() = std::move(value);
}

std::optional<QString> Utils::pngLimitNotice(const SelectedFile &file)
{
    // Compared as a fraction: 1000 KiB exactly passes, one byte more is refused.
    if (double(file.size) / 1024.0 > 1000)
        return txt(QStringLiteral("qxzbkbp"));
    return std::nullopt;
}

std::optional<QString> Utils::videoLimitNotice(const SelectedFile &file, int limitMb)
{
    // With a limit of 100, exactly 104857600 bytes pass and one more is refused.
    if (double(file.size) / 1048576.0 > limitMb)
        return txt(QStringLiteral("qxzbmbv")).replace(QStringLiteral("100"), QString::number(limitMb));
    return std::nullopt;
}

bool Utils::pngLimitSize(const SelectedFile &file)
{
    return refuse(pngLimitNotice(file));
}

bool Utils::videoLimitSize(const SelectedFile &file, int limitMb)
{
    return refuse(videoLimitNotice(file, limitMb));
}

bool Utils::isVideoKind(const SelectedFile &file)
{
    // Without the dot test a file named just "mp4" would pass, because section() then returns the
    // whole name.
    return file.name.contains(QLatin1Char('.')) && videoKinds().contains(file.name.section(QLatin1Char('.'), -1).toLower());
}

QString Utils::videoNameFilter()
{
    QStringList patterns;
    for (const QString &kind : videoKinds())
        patterns << QStringLiteral("*.") + kind << QStringLiteral("*.") + kind.toUpper();
    return QStringLiteral("Videos (%1)").arg(patterns.join(QLatin1Char(' ')));
}
