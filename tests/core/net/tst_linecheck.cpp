/*
 * Runs line selection against local servers and checks which line is chosen, which callbacks fire
 * and which failures are reported. Each test creates a ClientFixture, sets the candidate lines and
 * usually a backup address in the process-wide AppGlobal, and then calls runLineCheck, which
 * starts the check and runs the event loop until there is a verdict. The chosen line is read from
 * AppGlobal::currentLine, the rest from the returned Outcome. VexaServer acts as a working line
 * that stores the reports it receives, while TestHttpServer gives prepared answers and records its
 * requests.
 */
#include "app/app_global.h"
#include "client_fixture.h"
#include "net/line_check.h"
#include "net/network_reachability.h"
#include "test_http_server.h"

#include <QElapsedTimer>
#include <QTest>

namespace {
const QString probePath = QStringLiteral("/api.php/api/callback/checkLine");

struct Outcome
{
    // Counters instead of flags, so that a verdict delivered twice shows up as 2.
    int fails = 0;
    int successes = 0;
    QVariantList reported;
    // Tells a report that never came from one with an empty list.
    bool reportSeen = false;
    QString backupLine;
    bool done() const { return fails + successes > 0; }
};

// Runs line selection and waits for its verdict (and, after a success, for its report).
Outcome runLineCheck(bool expectReport)
{
    Outcome out;
    LineCheck::Observer observer;
    observer.reported = [&out](const QVariantList &list) {
        out.reported = list;
        out.reportSeen = true;
    };
    observer.backupLine = [&out](const QString &line) { out.backupLine = line; };
    LineCheck::checkLineAsync([&out] { ++out.fails; }, [&out] { ++out.successes; }, observer);
    // Pass expectReport only where a candidate fails and a line is still found. If no report
    // comes, the wait lasts the full 20 seconds.
    QTest::qWaitFor([&] { return out.done() && (!expectReport || out.reportSeen); }, 20000);
    QTest::qWait(50); // a second callback would arrive here
    return out;
}

QString lineOf(quint16 port)
{
    return QStringLiteral("http://127.0.0.1:%1/api.php").arg(port);
}

QList<QPair<QString, int>> storedReports(VexaServer &server)
{
    QList<QPair<QString, int>> out;
    // Sorted by id, so the rows can be compared with an ordered list of expected reports.
    for (const auto &row : server.db().sql().query("SELECT url, code FROM line_reports ORDER BY id"))
        out.append({row.at(0).toString(), row.at(1).toInt()});
    return out;
}
} // namespace

class TestLineCheck : public QObject
{
    Q_OBJECT
private slots:
    void firstWorkingCandidateInOrderWins()
    {
        ClientFixture client;
        // Both ports belong to one server, so the report reaches the same database whichever of
        // them is chosen.
        VexaServer &server = client.startServer(2);
        const QString closed = lineOf(closedPort());
        const QString b = server.config().lineUrl(server.config().ports[0]);
        const QString c = server.config().lineUrl(server.config().ports[1]);
        // Cleared first so that the comparison below cannot pass on a value left from before.
        AppGlobal::currentLine.clear();
        AppGlobal::appBox->put("lines_url", QStringList{closed, b, c});
        // The backup is unreachable as well, so the result can only come from the stored
        // candidates.
        AppGlobal::backupLineUrl = lineOf(closedPort()) + "/backup";

        const Outcome out = runLineCheck(true);
        QCOMPARE(out.successes, 1);
        QCOMPARE(out.fails, 0);
        QCOMPARE(AppGlobal::currentLine, b);
        // Only the closed line is listed: c comes after the winner, but it did not fail.
        QCOMPARE(out.reported.size(), 1);
        const ParamMap failed = out.reported.first().value<ParamMap>();
        // The keys come in insertion order; a map sorted by key would put code before url.
        QCOMPARE(failed.keys(), (QStringList{"url", "code"}));
        QCOMPARE(failed.value("url").toString(), closed);
        // 0 means that no HTTP status was received, here because the connection was refused.
        QCOMPARE(failed.value("code").toInt(), 0);
        // Polls, because the callback may run before the server has written the row.
        QTRY_COMPARE(storedReports(server), (QList<QPair<QString, int>>{{closed, 0}}));
    }

    void a204IsNotChosenAndIsReportedWithItsCode()
    {
        ClientFixture client;
        VexaServer &server = client.startServer(1);
        TestHttpServer noContent;
        // 204 is a success status in HTTP, yet the check must not accept it as a working line.
        noContent.on(probePath, TestHttpServer::Response{204, {}, "text/plain"});
        const QString working = server.config().lineUrl(server.config().ports[0]);
        AppGlobal::currentLine.clear();
        // The 204 line stands first, so it would win if its answer were accepted.
        AppGlobal::apiLines = {noContent.url("/api.php"), working};
        AppGlobal::appBox->put("lines_url", QStringList()); // empty stored list: built-in lines
        AppGlobal::backupLineUrl = noContent.url("/none");

        const Outcome out = runLineCheck(true);
        QCOMPARE(AppGlobal::currentLine, working);
        // One probe is enough to rule a line out; it is not tried again.
        QCOMPARE(noContent.requestsTo(probePath).size(), 1);
        QTRY_COMPARE(storedReports(server), (QList<QPair<QString, int>>{{noContent.url("/api.php"), 204}}));
    }

    void backupLineIsReadFirstAndUsedWhenAllCandidatesFail()
    {
        ClientFixture client;
        VexaServer &server = client.startServer(1);
        const QString working = server.config().lineUrl(server.config().ports[0]);
        TestHttpServer files;
        // The same server hands out the backup line and answers a failing probe, so its request
        // log shows which of the two came first.
        files.on("/backup-line.txt", TestHttpServer::Response{200, working.toUtf8() + "\n", "text/plain"});
        files.on(probePath, TestHttpServer::Response{503, {}, "text/plain"});
        const QString closed = lineOf(closedPort());
        AppGlobal::currentLine.clear();
        AppGlobal::apiLines = {closed, files.url("/api.php")};
        // The address of the backup file comes from the stored setting here, where other tests set
        // AppGlobal::backupLineUrl.
        AppGlobal::appBox->put("github_url", files.url("/backup-line.txt"));

        const Outcome out = runLineCheck(true);
        QCOMPARE(out.backupLine, working); // the line break is trimmed
        QCOMPARE(out.successes, 1);
        QCOMPARE(AppGlobal::currentLine, working);
        // The backup file was fetched before any probe went out.
        QCOMPARE(files.requests().size(), 2);
        QCOMPARE(files.requests()[0].path, QStringLiteral("/backup-line.txt"));
        QCOMPARE(files.requests()[1].path, probePath);
        // Every candidate is reported through the backup line.
        QTRY_COMPARE(storedReports(server),
                     (QList<QPair<QString, int>>{{closed, 0}, {files.url("/api.php"), 0}}));
    }

    void failsWhenNothingAnswers()
    {
        ClientFixture client;
        TestHttpServer broken;
        broken.on(probePath, TestHttpServer::Response{500, {}, "text/plain"});
        AppGlobal::apiLines = {lineOf(closedPort()), broken.url("/api.php")};
        // With the backup unreachable too there is no line to send a report through, which is why
        // this run expects none.
        AppGlobal::backupLineUrl = lineOf(closedPort());

        const Outcome out = runLineCheck(false);
        QCOMPARE(out.fails, 1);
        QCOMPARE(out.successes, 0);
        QVERIFY(!out.reportSeen);
        QVERIFY(AppGlobal::currentLine.isEmpty());
        QCOMPARE(out.backupLine, QString());
    }

    void noNetworkFailsAtOnceWithoutRequests()
    {
        ClientFixture client;
        TestHttpServer quiet;
        // Would pass as a working line, so only the reachability check can make this run fail.
        quiet.on(probePath, TestHttpServer::Response{200, "{}"});
        AppGlobal::apiLines = {quiet.url("/api.php")};
        NetworkReachability::setSource([] { return false; });

        QElapsedTimer timer;
        timer.start();
        const Outcome out = runLineCheck(false);
        // Put back before the checks: a failing QCOMPARE leaves the function at once, and later
        // tests would still be told there is no network.
        NetworkReachability::setSource({});
        QCOMPARE(out.fails, 1);
        // The time includes the 50 ms that runLineCheck waits at its end.
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(quiet.requests().isEmpty());
    }

    void probesRunTogether()
    {
        ClientFixture client;
        TestHttpServer a, b, c;
        for (TestHttpServer *s : {&a, &b, &c})
            s->on(probePath, TestHttpServer::Response{200, "{}", "application/json", 1500});
        AppGlobal::apiLines = {a.url("/api.php"), b.url("/api.php"), c.url("/api.php")};
        AppGlobal::backupLineUrl = lineOf(closedPort());

        QElapsedTimer timer;
        timer.start();
        const Outcome out = runLineCheck(false);
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(out.successes, 1);
        // All three lines work with the same delay, so the choice follows list order and not the
        // order in which answers arrive.
        QCOMPARE(AppGlobal::currentLine, a.url("/api.php"));
        // Together the probes take about 1500 ms. Two in a row would already need 3000 and three
        // 4500, so the upper bound of 2900 rules out both.
        QVERIFY2(elapsed >= 1500 && elapsed < 2900, qPrintable(QString::number(elapsed)));
        QVERIFY(!out.reportSeen); // nothing failed
    }

    void probeGivesUpAfterItsTimeOut()
    {
        ClientFixture client;
        VexaServer &server = client.startServer(1);
        TestHttpServer slow;
        slow.on(probePath, TestHttpServer::Response{200, "{}", "application/json", 8000});
        const QString working = server.config().lineUrl(server.config().ports[0]);
        // The slow line comes first, so the working one can be chosen only after the slow probe
        // has been given up.
        AppGlobal::apiLines = {slow.url("/api.php"), working};
        AppGlobal::backupLineUrl = lineOf(closedPort());

        QElapsedTimer timer;
        timer.start();
        const Outcome out = runLineCheck(true);
        QCOMPARE(AppGlobal::currentLine, working);
        // The slow answer would take 8000 ms, so ending before 7500 proves that the probe was
        // abandoned. The time also covers the wait for the report.
        QVERIFY2(timer.elapsed() < 7500, qPrintable(QString::number(timer.elapsed())));
        // A timeout is reported with code 0, just like a refused connection.
        QTRY_COMPARE(storedReports(server), (QList<QPair<QString, int>>{{slow.url("/api.php"), 0}}));
    }
};

QTEST_GUILESS_MAIN(TestLineCheck)
#include "tst_linecheck.moc"
