/*
 * Decides which alerts follow a start and in what order, while the views do the showing. run()
 * compares versions, then either offers the update or goes straight to popUps(), which moves to
 * the next index from each advert's closing callback and hands over to announcement() after the
 * last. The callbacks hold copies of the configuration and the views, because they can run after
 * the function that made them has returned.
 */
#include "app/startup_alerts.h"

#include "routes/split_routes.h"

#include <algorithm>

namespace {
// The parts of a version, each without leading zeros, or nothing when it is not digits and dots.
std::optional<QStringList> versionParts(const QString &version)
{
    QStringList parts = version.trimmed().split(QLatin1Char('.'));
    for (QString &part : parts) {
        // An empty part fails as well, so "", "1..2" and "1.2." are no versions, and neither is
        // "v1.2".
        if (part.isEmpty() || std::any_of(part.cbegin(), part.cend(), [](QChar c) { return c < u'0' || c > u'9'; }))
            return std::nullopt;
        // Digits compare as numbers of any length once leading zeros are gone.
        const qsizetype zeros = std::find_if(part.cbegin(), part.cend(), [](QChar c) { return c != u'0'; }) - part.cbegin();
        // "007" becomes "7" and "0" becomes "", the same text that a missing part yields in
        // compareVersions().
        part.remove(0, zeros);
    }
    return parts;
}
} // namespace

std::optional<int> StartupAlerts::compareVersions(const QString &a, const QString &b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    if (!left || !right)
        return std::nullopt;
    for (qsizetype i = 0; i < std::max(left->size(), right->size()); ++i) {
        const QString x = left->value(i);   // a missing part is "" (0)
        const QString y = right->value(i);
        // With leading zeros gone, the longer part is the larger number: for "1.10" and "1.9",
        // "10" has two digits against one, so the result is 1. Text order decides only between
        // equal lengths, where it matches numeric order.
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        if (const int order = x.compare(y))
            return order < 0 ? -1 : 1;
    }
    return 0;
}

bool StartupAlerts::isNewer(const QString &version, const QString &current)
{
    const auto order = compareVersions(version, current);
    return order && *order > 0;
}

QString StartupAlerts::popUpRoute(const QString &urlStr)
{
    return SplitRoutes::routeFromUrlStr(urlStr, false);
}

void StartupAlerts::run(const ConfigModel &config, const QString &appVersion, const Views &views)
{
    // Without a version record the whole chain is skipped, pop-ups included.
    if (!config.versionMsg)
        return;
    const VersionModel &version = *config.versionMsg;
    if (!isNewer(version.version, appVersion))
        return popUps(config, 0, views);

    const QString site = config.config ? config.config->officeSite : QString();
    // Tips arrive as one text with "#" between the lines. Only "later" leads on to the pop-ups;
    // "update" and "site" open an address and end the chain.
    views.update(version, version.must == 1, version.tips.split(QLatin1Char('#')),
                 [config, views, version, site](const QString &action) {
                     if (action == QLatin1String("later"))
                         popUps(config, 0, views);
                     else if (action == QLatin1String("update"))
                         views.openUrl(version.apk);
                     else if (action == QLatin1String("site"))
                         views.openUrl(site);
                 });
}

void StartupAlerts::popUps(const ConfigModel &config, int index, const Views &views)
{
    // An empty list also ends the chain before the announcement, and it keeps at(index) below from
    // reading past the end.
    if (config.popAds.isEmpty())
        return;
    const AlertAdsModel advert = config.popAds.at(index);
    views.activity(advert, [config, index, views, advert](bool tapped) {
        if (tapped) {
            views.reportClick(advert.reportId, advert.reportType);
            if (advert.type == QLatin1String("router"))
                return views.jump(popUpRoute(advert.urlStr)); // the chain stops here
            views.openUrl(advert.urlStr.trimmed());
        }
        // Reached after a plain close and after a tap that opened an outside address. With three
        // adverts, indexes 0 and 1 go on to the next and index 2 leads to the announcement.
        if (index == config.popAds.size() - 1)
            announcement(config, views);
        else
            popUps(config, index + 1, views);
    });
}

void StartupAlerts::announcement(const ConfigModel &config, const Views &views)
{
    if (config.versionMsg && config.versionMsg->mstatus == 1)
        views.announce(config.versionMsg->message.split(QLatin1Char('#')), [] {});
}
