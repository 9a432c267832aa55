/*
 * Runs one selection as a chain of callbacks on a heap object that owns its probe client. The
 * backup line's text is fetched first, then the candidates are probed in parallel, and a countdown
 * starts the decision once the last result is in. The backup line is probed only when no candidate
 * gave 200. A run ends by calling one of the two callbacks and then deleting itself, after the
 * failure report has been answered if there is one.
 */
#include "net/line_check.h"

#include "app/app_global.h"
#include "net/http_client.h"
#include "net/network_reachability.h"
#include "api/request_api.h"

#include <memory>

namespace LineCheck {
namespace {

// One run of line selection; owns its probe client and deletes itself when done.
class Run : public QObject
{
public:
    Run(std::function<void()> onFail, std::function<void()> onSuccess, Observer observer)
        : m_onFail(std::move(onFail))
        , m_onSuccess(std::move(onSuccess))
        , m_observer(std::move(observer))
        , m_probe(HttpClient::probeOptions(), this)
    {
    }

    void start()
    {
        const QStringList stored = AppGlobal::appBox ? AppGlobal::appBox->list(BoxKeys::linesUrl)
                                                     : QStringList();
        m_candidates = stored.isEmpty() ? AppGlobal::apiLines : stored;
        // Without a network onFail runs before checkLineAsync() returns, so callers must be ready
        // for a synchronous call.
        if (!NetworkReachability::available())
            return finishFailed();

        const QString stored_backup = AppGlobal::appBox ? AppGlobal::appBox->text(BoxKeys::githubUrl)
                                                        : QString();
        const QString backupFile = stored_backup.isEmpty() ? AppGlobal::backupLineUrl : stored_backup;
        m_probe.get(backupFile, this, [this](const HttpResult &result) {
            // A failed read is not fatal: the backup line becomes empty and the candidates are
            // still probed.
            m_backupLine = result.ok ? result.text().trimmed() : QString();
            if (m_observer.backupLine)
                m_observer.backupLine(m_backupLine);
            probeCandidates();
        });
    }

private:
    void probe(const QString &address, std::function<void(ProbeResult)> done)
    {
        const QString url = address.trimmed();
        m_probe.postEnvelope(url + QStringLiteral("/api/callback/checkLine"), {}, this,
                             [url, done = std::move(done)](const HttpResult &result) {
                                 // The probe client accepts 200 to 299, so a 204 is recorded as
                                 // 204, whereas a 404 or a time-out is recorded as 0.
                                 done({url, result.ok ? result.status : 0});
                             });
    }

    void probeCandidates()
    {
        // Sized up front so that an answer lands at its candidate's index, whatever the order of
        // arrival; decide() relies on that order.
        m_results.resize(m_candidates.size());
        // Holds the full count before the first probe starts, so it reaches zero only after the
        // last answer.
        m_pending = int(m_candidates.size());
        if (m_pending == 0)
            return decide();
        for (qsizetype i = 0; i < m_candidates.size(); ++i) {
            probe(m_candidates.at(i), [this, i](ProbeResult r) {
                m_results[i] = r;
                if (--m_pending == 0)
                    decide();
            });
        }
    }

    void decide()
    {
        if (m_observer.probed)
            m_observer.probed(m_results);
        // List order decides, not speed. With codes 0, 200, 204, 200 the second line wins and the
        // first and third are reported; the fourth also answered 200 and is left out.
        for (const ProbeResult &r : std::as_const(m_results)) {
            if (r.code == 200) {
                QList<ProbeResult> failed;
                for (const ProbeResult &other : std::as_const(m_results)) {
                    if (other.code != 200)
                        failed.append(other);
                }
                return succeed(r.url, failed);
            }
        }
        // Also reached with no candidates at all. If the backup line wins, every candidate result
        // is reported as failed.
        probe(m_backupLine, [this](ProbeResult backup) {
            if (backup.code == 200)
                succeed(backup.url, m_results);
            else
                finishFailed();
        });
    }

    void succeed(const QString &line, const QList<ProbeResult> &failed)
    {
        // Set before onSuccess() so that requests started there already use the new line. A failed
        // run leaves the old value in place.
        AppGlobal::currentLine = line;
        m_onSuccess();
        if (failed.isEmpty())
            return deleteLater();
        QVariantList list;
        for (const ProbeResult &r : failed)
            list.append(QVariant::fromValue(ParamMap{{QStringLiteral("url"), r.url},
                                                     {QStringLiteral("code"), r.code}}));
        if (m_observer.reported)
            m_observer.reported(list);
        // The run stays alive as the context of this request and goes away once the reply is in,
        // whatever it says.
        reqReportLine(list, this, [this](const ApiReply &) { deleteLater(); });
    }

    void finishFailed()
    {
        m_onFail();
        deleteLater();
    }

    std::function<void()> m_onFail;
    std::function<void()> m_onSuccess;
    Observer m_observer;
    HttpClient m_probe;
    QStringList m_candidates;
    QString m_backupLine;
    QList<ProbeResult> m_results;
    int m_pending = 0;
};

} // namespace

void checkLineAsync(std::function<void()> onFail, std::function<void()> onSuccess, Observer observer)
{
    // No parent and no stored pointer: the run frees itself through deleteLater(), which needs a
    // running event loop.
    auto *run = new Run(std::move(onFail), std::move(onSuccess), std::move(observer));
    run->start();
}

} // namespace LineCheck
