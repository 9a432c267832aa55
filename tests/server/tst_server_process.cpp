/*
 * Starts the real server program once and checks it from outside, over HTTP, through its captured
 * log and directly in its SQLite file. Both tests share that one process and send their calls
 * through a blocking helper to the line set in AppGlobal::currentLine. The test that terminates
 * the process has to stay last, since nothing restarts it.
 */
#include "awaiter.h"
#include "client_fixture.h"
#include "app/app_global.h"
#include "api/request_api.h"
#include "db/server_db.h"
#include "server_program.h"

#include <QRegularExpression>
#include <QTest>

// The vexa-server program as a user runs it: it prints its line and the demo account, serves
// the client, and logs one line per request without tokens or passwords.
class TestServerProcess : public QObject
{
    Q_OBJECT
    ServerProgram m_server{QStringLiteral(VEXA_SERVER_BINARY)};

    // Turns the asynchronous ApiCall into a blocking one. A timeout after 20 seconds and an empty
    // reply both come back as a default ResponseModel, so the caller can't tell them apart.
    ResponseModel call(const QString &path, const ParamMap &params)
    {
        Awaiter<ApiReply> reply;
        ApiCall::run(path, params, nullptr, reply.callback());
        if (!reply.wait(20000) || !reply.value())
            return {};
        return *reply.value();
    }

private slots:
    // If this check fails, Qt Test skips the test functions, so none of them runs against a server
    // that isn't up.
    void initTestCase() { QVERIFY(m_server.waitReady()); }

    void servesTheClientAndLogsWithoutSecrets()
    {
        ClientFixture client({m_server.line()});
        AppGlobal::currentLine = m_server.line();
        const ResponseModel login = call("/api/account/loginByPassword",
                                         ParamMap{{"username", m_server.demoName()}, {"password", m_server.demoPassword()}});
        QVERIFY2(login.ok(), qPrintable(login.msg));
        const QString token = login.data.toString();
        const ResponseModel user = call("/api/user/userInfo", ParamMap{{"token", token}});
        QCOMPARE(user.data.toObject()["username"].toString(), m_server.demoName());
        // The log comes from another process and may arrive after the answer does, so it gets a
        // moment before it is read.
        QTest::qWait(300);
        const QString after = QString::fromUtf8(m_server.log());
        // Everything the server wrote after announcing the demo account.
        const QString requests = after.mid(after.indexOf('\n', after.indexOf("demo account")));
        QVERIFY2(requests.contains(QRegularExpression("POST /api\\.php/api/account/loginByPassword 200 \\d+ms")),
                 qPrintable(requests));
        QVERIFY(requests.contains(QRegularExpression("POST /api\\.php/api/user/userInfo 200 \\d+ms")));
        QVERIFY(!requests.contains(token));
        QVERIFY(!requests.contains(m_server.demoPassword()));
        // Even the parameter's name must be absent, which shows that request bodies are not logged
        // at all.
        QVERIFY(!requests.contains("username"));
    }

    // Last, as it ends the server: a terminate is a clean stop that writes the views still held.
    void terminateStopsCleanly()
    {
        ClientFixture client({m_server.line()});
        AppGlobal::currentLine = m_server.line();
        ServerDb db;
        QVERIFY(db.open(m_server.dataDir() + QStringLiteral("/vexa-server.sqlite")));
        const qint64 cid = db.count(QStringLiteral("SELECT id FROM contents WHERE status = 2 AND category_id IN "
                                                   "(SELECT id FROM categories WHERE type <> 'secret') ORDER BY id LIMIT 1"));
        // Read through the test's own connection to the file, so it shows only what the server has
        // written there, not what it still holds in memory.
        const QString views = QStringLiteral("SELECT view_num FROM contents WHERE id = ?1");
        const qint64 before = db.count(views, {cid});
        const int count = 5;
        for (int i = 0; i < count; ++i)
            QVERIFY(call("/api/contents/detail_content", ParamMap{{"cid", cid}, {"n", i}}).ok());
        QProcess &program = m_server.process();
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // Compared only after the process has ended, because the held views are written during the
        // stop: with 12 views before, 17 are expected.
        QCOMPARE(db.count(views, {cid}), before + count);
    }
};

QTEST_GUILESS_MAIN(TestServerProcess)
#include "tst_server_process.moc"
