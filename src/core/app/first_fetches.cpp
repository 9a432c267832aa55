#include "app/first_fetches.h"

#include "app/app_global.h"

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
    if (imageCacheBox.fileSize() / 1000000.0 <= 500)
        return false;
    return imageCacheBox.clear();
}

std::optional<QString> FirstFetches::invitationCode(const QString &clipboardText)
{
    const QStringList parts = clipboardText.split(QLatin1Char(':'));
    if (parts.size() >= 2 && parts[0] == QLatin1String("vexa_aff") && !parts[1].isEmpty())
        return parts[1];
    return std::nullopt;
}
