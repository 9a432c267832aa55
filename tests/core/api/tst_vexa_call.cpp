/*
 * Runs the developer tool as a child process and checks its exit code, its output and the request
 * that reaches the server. A TestHttpServer inside the test process gives canned answers for most
 * tests, while readsTheReferenceServer starts a VexaServer instead. Before the tests, initTestCase
 * stores a token in a box under m_dataDir, and run() hands that folder to the tool, so the token
 * should show up in what is sent. The tests tell three endings apart: 0 with the server's wrapper
 * printed, 1 with the single word "nothing", and 2 with a message on the error stream and no
 * request made.
 */
#include "client_fixture.h"
#include "json_text.h"
#include "store/kv_box.h"
#include "test_http_server.h"
#include "wire_envelope.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace WireEnvelope;

namespace {
struct Run
{
    // runOn reports -1 for a crash, a value that no test expects, so a crash fails the exit code
    // comparison.
    int exitCode = -1;
    QByteArray out, err;
};
} // namespace

// The developer tool, run as a separate program against a server on 127.0.0.1.
class TestVexaCall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataDir;
    TestHttpServer m_server;

    // The usual case: the canned server and the folder whose box holds the token. Tests that need
    // another server or another folder call runOn directly.
    Run run(const QStringList &args) { return runOn(m_server.url("/api.php"), m_dataDir.path(), args); }
    Run runOn(const QString &line, const QString &dataDir, const QStringList &args)
    {
        QProcess process;
        process.start(QStringLiteral(VEXA_CALL_PATH), QStringList{"--line", line, "--data-dir", dataDir} + args);
        // The server answers on this thread, so wait with the event loop running.
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000))
            process.kill();
        // The exit code of a crashed process means nothing, so it is read only after a normal
        // exit.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

private slots:
    void initTestCase()
    {
        // The token a logged-in application left in its box.
        auto box = KvBox::open(m_dataDir.path(), QStringLiteral("vexabox"));
        // The box handle goes out of scope when this function ends, before the first run of the
        // tool opens the same folder.
        QVERIFY(box);
        QVERIFY(box->put(QStringLiteral("vexa_token"), QStringLiteral("cli-token")));
    }

    void printsTheWrapper_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("wrapper");
        QTest::addColumn<QByteArray>("sentTail"); // the token and the operation's own keys
        // The caller gives page before kwy and leaves out last_ix and limit. The request still
        // carries kwy first and both missing keys with their defaults, '0' and 15.
        QTest::newRow("success") << QStringList{"reqSearchList", jsonText("{'page':2,'kwy':'abc'}")} << "/api/contents/search"
                                 << jsonText("{'status':1,'msg':'ok','data':{'list':[{'id':1,'title':'猫'}]}}")
                                 << jsonText(",'token':'cli-token','kwy':'abc','page':2,'last_ix':'0','limit':15}");
        // A refusal with status 0 is still an answer: the tool prints it and ends with 0, just as
        // for a success.
        QTest::newRow("refusal") << QStringList{"reqSerieUnlock", jsonText("{'skits_id':6,'idempotency_key':'k-0001-unlock'}")}
                                 << "/api/contents/unlockSkits" << jsonText("{'status':0,'msg':'金币不足'}")
                                 << jsonText(",'token':'cli-token','skits_id':6,'idempotency_key':'k-0001-unlock'}");
        QTest::newRow("caller's map") << QStringList{"reqCashBankCardList", jsonText("{'limit':10,'page':1}")}
                                      << "/api/user/list_bankcard" << jsonText("{'status':1,'msg':'','data':[]}")
                                      << jsonText(",'token':'cli-token','page':1,'limit':10}");
    }
    void printsTheWrapper()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, path);
        QFETCH(QByteArray, wrapper);
        QFETCH(QByteArray, sentTail);
        m_server.on("/api.php" + path, TestHttpServer::Response{200, sealedAnswer(wrapper)});
        const Run result = run(args);
        QCOMPARE(result.exitCode, 0);
        // Both sides are parsed first, so spacing and key order in the printed text do not matter.
        QCOMPARE(QJsonDocument::fromJson(result.out), QJsonDocument::fromJson(wrapper));

        const auto sent = m_server.requestsTo("/api.php" + path);
        // The server is shared by all the tests, but each row uses a path of its own, so one run
        // means exactly one request here.
        QCOMPARE(sent.size(), 1);
        const QByteArray json = sentJson(sent.first().body);
        // The tail is compared as text, so the order of the keys counts. Whatever stands in front
        // of the token is left unchecked.
        QVERIFY2(json.endsWith(sentTail), json);
    }

    void nothingOnFailure()
    {
        m_server.on("/api.php/api/user/userInfo", TestHttpServer::Response{500, "oops"});
        const Run result = run({"reqUserInfo"});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray("nothing\n"));
    }

    void mistakesAreNamedBeforeSending_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("unknown operation") << QStringList{"reqNoSuchThing"} << QByteArray("unknown operation reqNoSuchThing");
        QTest::newRow("misspelt argument") << QStringList{"reqSearchList", jsonText("{'kw':'abc','page':1}")}
                                           << QByteArray("takes no argument \"kw\"");
        QTest::newRow("arguments not JSON") << QStringList{"reqSearchList", "kwy=abc"} << QByteArray("not JSON");
        QTest::newRow("arguments not an object") << QStringList{"reqSearchList", "[1]"} << QByteArray("one JSON object");
    }
    void mistakesAreNamedBeforeSending()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, says);
        // Earlier tests may have left requests on the shared server, so the count is compared with
        // its value before the run and not with 0.
        const qsizetype before = m_server.requests().size();
        const Run result = run(args);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(says), result.err);
        QCOMPARE(m_server.requests().size(), before);
    }

    void readsTheReferenceServer()
    {
        ClientFixture client;
        VexaServer &server = client.startServer();
        // The reference server is addressed through the first of its configured ports.
        const QString line = server.config().lineUrl(server.config().ports.first());

        // A fresh data folder holds no token: the server answers with its guest.
        QTemporaryDir freshDir;
        const Run guest = runOn(line, freshDir.path(), {"reqUserInfo"});
        QVERIFY2(guest.exitCode == 0, guest.out + guest.err);
        const QJsonObject wrapper = QJsonDocument::fromJson(guest.out).object();
        QCOMPARE(wrapper.value("status").toInt(), 1);
        // A guest is recognised by an empty username together with a nickname that is not empty.
        QVERIFY2(wrapper.value("data").toObject().value("username").toString().isEmpty()
                     && !wrapper.value("data").toObject().value("nickname").toString().isEmpty(),
                 guest.out);

        // The token in the box is sent, and the server does not know it.
        const Run stale = runOn(line, m_dataDir.path(), {"reqUserInfo"});
        // The server did answer, so the exit code is 0 even though the message rejects the token.
        QCOMPARE(stale.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(stale.out).object().value("msg").toString(), QStringLiteral("token无效"));
    }

    // The argument here does not end in exit code 2. The run ends like a failed request, with 1
    // and "nothing", yet the unchanged request count shows that nothing was sent.
    void unsendableArgumentsYieldNothing()
    {
        const qsizetype before = m_server.requests().size();
        const Run result = run({"reqAdClickCount", jsonText("{'type':2}")});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray("nothing\n"));
        QCOMPARE(m_server.requests().size(), before);
    }
};

QTEST_GUILESS_MAIN(TestVexaCall)
#include "tst_vexa_call.moc"
