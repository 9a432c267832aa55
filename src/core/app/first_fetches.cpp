#include "app/first_fetches.h"

#include "app/app_global.h"
#include "media/image_request_async.h"

void FirstFetches::storeForNextStart(KvBox &appBox, const ConfigModel &config)
{
    if (!config.config) {
        appBox.remove(BoxKeys::linesUrl);
        appBox.remove(BoxKeys::githubUrl);
        appBox.remove(BoxKeys::officeWeb);
        return;
    }
    appBox.put(BoxKeys::linesUrl, config.config->linesUrl);
    appBox.put(BoxKeys::githubUrl, config.config->githubUrl);
    appBox.put(BoxKeys::officeWeb, config.config->officeSite);
}

QVariantMap FirstFetches::advertForNextStart(const AdsModel &ads)
{
    return {{QStringLiteral("image"), ads.imgUrl},
            {QStringLiteral("url"), ads.url},
            {QStringLiteral("id"), ads.id},
            {QStringLiteral("type"), ads.type}};
}

bool FirstFetches::checkImageCache(KvBox &imageCacheBox)
{
    const qint64 limit = ImageRequestAsync::cacheLimit();
    if (imageCacheBox.fileSize() <= limit)
        return false;
    // The pictures shown last stay; the file then gives back what the others took (a cache
    // from before the limit was kept as it grew, or pages freed by removals).
    return imageCacheBox.evictLeastRecentlyUsed(limit) >= 0 && imageCacheBox.compact();
}

std::optional<QString> FirstFetches::invitationCode(const QString &clipboardText)
{
    const QStringList parts = clipboardText.split(QLatin1Char(':'));
    if (parts.size() >= 2 && parts[0] == QLatin1String("vexa_aff") && !parts[1].isEmpty())
        return parts[1];
    return std::nullopt;
}
