#include "app/startup_alerts.h"

#include "routes/split_routes.h"

bool StartupAlerts::isNewer(const QString &version, const QString &current)
{
    bool newOk = false, currentOk = false;
    const qint64 newest = QString(version).remove(QLatin1Char('.')).toLongLong(&newOk);
    const qint64 mine = QString(current).remove(QLatin1Char('.')).toLongLong(&currentOk);
    return newOk && currentOk && mine < newest;
}

QString StartupAlerts::popUpRoute(const QString &urlStr)
{
    return SplitRoutes::routeFromUrlStr(urlStr, false);
}

void StartupAlerts::run(const ConfigModel &config, const QString &appVersion, const Views &views)
{
    if (!config.versionMsg)
        return;
    const VersionModel &version = *config.versionMsg;
    if (!isNewer(version.version, appVersion))
        return popUps(config, 0, views);

    const QString site = config.config ? config.config->officeSite : QString();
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
