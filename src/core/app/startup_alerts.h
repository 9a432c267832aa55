#pragma once

#include "records/config_model.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The chain of alerts that follows a successful start: the update alert when a newer version
// exists, then the pop-up adverts one by one, then (after the last pop-up only) the
// announcement. The views are the interface's; this holds the order and the decisions.
class StartupAlerts
{
public:
    struct Views
    {
        // Shows the update alert; the view calls back with "later", "update" or "site".
        std::function<void(const VersionModel &version, bool compulsory, const QStringList &tips,
                           std::function<void(const QString &action)> onAction)>
            update;
        // Shows one pop-up advert; the view calls back with true for a tap on its picture.
        std::function<void(const AlertAdsModel &advert, std::function<void(bool tapped)> onClose)> activity;
        // Shows the announcement; the view calls back when it closes.
        std::function<void(const QStringList &lines, std::function<void()> onClose)> announce;
        std::function<void(const QString &address)> openUrl;
        std::function<void(const QString &route)> jump;
        std::function<void(qint64 reportId, qint64 reportType)> reportClick;
    };

    // Compares two versions part by part, each dot-separated part as a number and a missing
    // part as 0 ("1.10.0" is after "1.9.9", "1.4" equals "1.4.0"): below 0 when a is older, 0
    // when equal, above 0 when newer; nothing when either is not digits and dots.
    static std::optional<int> compareVersions(const QString &a, const QString &b);
    // Whether version is newer than current; a text that is not a version never is.
    static bool isNewer(const QString &version, const QString &current);
    // The route of a pop-up advert of type "router" ("name??a=1&b=2", values not decoded).
    static QString popUpRoute(const QString &urlStr);

    // Runs the chain; views must outlive it.
    static void run(const ConfigModel &config, const QString &appVersion, const Views &views);

private:
    static void popUps(const ConfigModel &config, int index, const Views &views);
    static void announcement(const ConfigModel &config, const Views &views);
};
