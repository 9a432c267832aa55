#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// Chooses the line every later request goes through. Candidates are the stored "lines_url"
// (or the built-in lines); the backup line is read first, then every candidate is probed at
// once, and the first one in order that answered 200 wins. Failed probes are reported
// through the winner.
namespace LineCheck {
struct ProbeResult
{
    QString url;
    int code = 0; // HTTP status of the probe, 0 when it failed in any way
};

struct Observer
{
    std::function<void(const QList<ProbeResult> &)> probed;       // every candidate's result
    std::function<void(const QString &)> backupLine;              // the backup line read ("" when none)
    std::function<void(const QVariantList &)> reported;           // the list sent to reqReportLine
};

// Calls exactly one of onFail / onSuccess; after onSuccess reports failed lines. observer lets
// the launch screen and tests follow the steps.
void checkLineAsync(std::function<void()> onFail, std::function<void()> onSuccess,
                    Observer observer = {});
} // namespace LineCheck

namespace Utils {
inline void checkLineAsync(std::function<void()> onFail, std::function<void()> onSuccess)
{
    LineCheck::checkLineAsync(std::move(onFail), std::move(onSuccess));
}
} // namespace Utils
