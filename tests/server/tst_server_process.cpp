#include "awaiter.h"
#include "client_fixture.h"
#include "app/app_global.h"
#include "api/request_api.h"
#include "db/server_db.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The vexa-server program as a user runs it: it prints its line and the demo account, serves
// the client, and logs one line per request without tokens or passwords.
class TestServerProcess : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_line;
    QString m_demoName;
    QString m_demoPassword;
    QByteArray m_log;

    ResponseModel call(const QString &path, const ParamMap &params)
    {
        Awaiter<ApiReply> reply;
        ApiCall::run(path, params, nullptr, reply.callback());
        if (!reply.wait(20000) || !reply.value())
            return {};
        return *reply.value();
    }

private slots:
    void initTestCase()
    {
        m_server.setProgram(QStringLiteral(VEXA_SERVER_BINARY));
        m_server.setArguments({"--data-dir", m_dir.path(), "--port", "0"});
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start();
        QVERIFY(m_server.waitForStarted());
        const QRegularExpression line("vexa-server: line (http://127\\.0\\.0\\.1:\\d+/api\\.php)");
        const QRegularExpression account("demo account \"([a-zA-Z0-9]+)\", password \"([a-z0-9]+)\"");
        QVERIFY(QTest::qWaitFor([&] {
            m_log += m_server.readAllStandardError();
            const QString text = QString::fromUtf8(m_log);
            m_line = line.match(text).captured(1);
            m_demoName = account.match(text).captured(1);
            m_demoPassword = account.match(text).captured(2);
            return !m_line.isEmpty() && !m_demoPassword.isEmpty();
        }, 20000));
    }
    void cleanupTestCase()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }

    void servesTheClientAndLogsWithoutSecrets()
    {
        ClientFixture client({m_line});
        AppGlobal::currentLine = m_line;
        const ResponseModel login = call("/api/account/loginByPassword",
                                         ParamMap{{"username", m_demoName}, {"password", m_demoPassword}});
        QVERIFY2(login.ok(), qPrintable(login.msg));
        const QString token = login.data.toString();
        const ResponseModel user = call("/api/user/userInfo", ParamMap{{"token", token}});
        QCOMPARE(user.data.toObject()["username"].toString(), m_demoName);
        QTest::qWait(300);
        const QString after = QString::fromUtf8(m_log + m_server.readAllStandardError());
        // Everything the server wrote after announcing the demo account.
        const QString requests = after.mid(after.indexOf('\n', after.indexOf("demo account")));
        QVERIFY2(requests.contains(QRegularExpression("POST /api\\.php/api/account/loginByPassword 200 \\d+ms")),
                 qPrintable(requests));
        QVERIFY(requests.contains(QRegularExpression("POST /api\\.php/api/user/userInfo 200 \\d+ms")));
        QVERIFY(!requests.contains(token));
        QVERIFY(!requests.contains(m_demoPassword));
        QVERIFY(!requests.contains("username"));
    }

    // Last, as it ends the server: a terminate is a clean stop that writes the views still held.
    void terminateStopsCleanly()
    {
        ClientFixture client({m_line});
        AppGlobal::currentLine = m_line;
        ServerDb db;
        QVERIFY(db.open(m_dir.path() + QStringLiteral("/vexa-server.sqlite")));
        const qint64 cid = db.count(QStringLiteral("SELECT id FROM contents WHERE status = 2 AND category_id IN "
                                                   "(SELECT id FROM categories WHERE type <> 'secret') ORDER BY id LIMIT 1"));
        const QString views = QStringLiteral("SELECT view_num FROM contents WHERE id = ?1");
        const qint64 before = db.count(views, {cid});
        const int count = 5;
        for (int i = 0; i < count; ++i)
            QVERIFY(call("/api/contents/detail_content", ParamMap{{"cid", cid}, {"n", i}}).ok());
        m_server.terminate();
        QVERIFY(m_server.waitForFinished(20000));
        QCOMPARE(m_server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_server.exitCode(), 0);
        QCOMPARE(db.count(views, {cid}), before + count);
    }
};

QTEST_GUILESS_MAIN(TestServerProcess)
#include "tst_server_process.moc"
