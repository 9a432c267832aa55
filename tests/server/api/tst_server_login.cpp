#include "api_session.h"
#include "client_fixture.h"
#include "db/login_throttle.h"
#include "json_text.h"
#include "raw_http.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <memory>

// Password guessing is slowed per account and per address, and so are registrations per
// address; a refused try answers at once with the wait, and an unknown account takes as long to
// refuse as a wrong password.
class TestServerLogin : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;
    qint64 m_offset = 0; // seconds the server's clock is ahead

    ResponseModel login(const QString &username, const QString &password)
    {
        return ApiSession(*m_server).call("/api/account/loginByPassword",
                                          QJsonObject{{"username", username}, {"password", password}});
    }
    ResponseModel signUp(const QString &username)
    {
        return ApiSession(*m_server).call("/api/account/registerByPassword",
                                          QJsonObject{{"username", username}, {"password", "secret123"}});
    }
    qint64 accounts() { return m_server->db().count("SELECT COUNT(*) FROM users"); }
    // The wait a refusal names, in seconds; 0 when it names none.
    static qint64 waitOf(const ResponseModel &reply)
    {
        const QRegularExpressionMatch m = QRegularExpression("请 (\\d+) (秒|分钟)后再试").match(reply.msg);
        return m.hasMatch() ? m.captured(1).toLongLong() * (m.captured(2) == "秒" ? 1 : 60) : 0;
    }
    // Moves the server's clock; the client's envelope stays fresh as long as the move is
    // within the envelope's window.
    void later(qint64 seconds) { m_offset += seconds; }

private slots:
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
        m_offset = 0;
        m_server->setClock([this] { return QDateTime::currentSecsSinceEpoch() + m_offset; });
        ApiSession::registered(*m_server, "victim");
    }
    void cleanup() { m_client.reset(); }

    void anAccountIsLockedAfterAFewWrongPasswords()
    {
        for (int i = 0; i < LoginThrottle::perAccount.freeTries; ++i)
            QCOMPARE(login("victim", QStringLiteral("guess%1").arg(i)).msg, QString("账号或密码错误"));
        // Even the right password waits now, and the answer says for how long.
        const ResponseModel locked = login("victim", "secret123");
        QCOMPARE(locked.status, 0);
        QVERIFY2(waitOf(locked) > 20 && waitOf(locked) <= LoginThrottle::perAccount.firstWait, qPrintable(locked.msg));
        // Other accounts from the same address are not held up.
        QVERIFY(ApiSession::registered(*m_server, "bystander").token().size() > 0);
        const ResponseModel other = login("bystander", "secret123");
        QVERIFY2(other.ok(), qPrintable(QStringLiteral("%1 %2").arg(other.status).arg(other.msg)));

        // After the wait one more try; another failure doubles the wait.
        later(31);
        QCOMPARE(login("victim", "wrong-again").msg, QString("账号或密码错误"));
        const ResponseModel longer = login("victim", "secret123");
        QVERIFY2(waitOf(longer) > LoginThrottle::perAccount.firstWait && waitOf(longer) <= 2 * LoginThrottle::perAccount.firstWait,
                 qPrintable(longer.msg));
        later(61);
        const ResponseModel in = login("victim", "secret123");
        QVERIFY2(in.ok(), qPrintable(in.msg));
        // A success clears the account's count: a few typos later it still lets the owner in.
        for (int i = 0; i < LoginThrottle::perAccount.freeTries - 1; ++i)
            QCOMPARE(login("victim", QStringLiteral("typo%1").arg(i)).msg, QString("账号或密码错误"));
        QVERIFY(login("victim", "secret123").ok());
    }

    void unknownAccountsAreCountedAlike()
    {
        for (int i = 0; i < LoginThrottle::perAccount.freeTries; ++i)
            QCOMPARE(login("nobody_here", QStringLiteral("guess%1").arg(i)).msg, QString("账号或密码错误"));
        QVERIFY(waitOf(login("nobody_here", "guess")) > 0);
    }

    // Guessing across many accounts from one address stops at the address's limit.
    void anAddressIsLockedAfterManyFailures()
    {
        for (int i = 0; i < LoginThrottle::perAddress.freeTries; ++i)
            QCOMPARE(login(QStringLiteral("user%1").arg(i), "guess123").msg, QString("账号或密码错误"));
        const ResponseModel locked = login("victim", "secret123");
        QVERIFY2(waitOf(locked) > 0, qPrintable(locked.msg));
        later(LoginThrottle::perAddress.firstWait + 1);
        QVERIFY(login("victim", "secret123").ok());
    }

    // Tries in parallel are counted before their slow password checks: no more than the free
    // tries ever reach a password check.
    void aBurstOfTriesIsCountedBeforeChecking()
    {
        QList<QJsonObject> tries;
        for (int i = 0; i < 40; ++i)
            tries.append(QJsonObject{{"username", "victim"}, {"password", QStringLiteral("burst%1").arg(i)}});
        const QList<ResponseModel> answers = ApiSession(*m_server).callAll("/api/account/loginByPassword", tries);
        const auto checked = std::count_if(answers.begin(), answers.end(), [](const ResponseModel &r) { return r.msg == "账号或密码错误"; });
        const auto held = std::count_if(answers.begin(), answers.end(), [](const ResponseModel &r) { return waitOf(r) > 0; });
        QCOMPARE(checked, LoginThrottle::perAccount.freeTries);
        QCOMPARE(held, 40 - LoginThrottle::perAccount.freeTries);
    }

    // Each registration hashes a password: an address may make a fair number of accounts, then
    // waits as after failed logins, refused before any hashing and with nothing stored. Logins
    // and other addresses are not held up.
    void registrationsAreThrottledPerAddress()
    {
        // init() made the first account from this address.
        for (int i = 1; i < LoginThrottle::perAddressRegistrations.freeTries; ++i) {
            const ResponseModel made = signUp(QStringLiteral("member%1").arg(i));
            QVERIFY2(made.ok(), qPrintable(made.msg));
        }
        const qint64 before = accounts();
        const ResponseModel held = signUp("one_too_many");
        QCOMPARE(held.status, 0);
        QVERIFY2(waitOf(held) > 0 && waitOf(held) <= LoginThrottle::perAddressRegistrations.firstWait, qPrintable(held.msg));
        QCOMPARE(accounts(), before);
        QVERIFY(login("victim", "secret123").ok());

        RawHttpConnection elsewhere(m_server->config().ports.first(), QHostAddress("127.0.0.2"));
        elsewhere.send(envelopeRequest("/api.php", "/api/account/registerByPassword",
                                       jsonText("{'username':'elsewhere','password':'secret123'}")));
        const auto answer = elsewhere.answer(20000);
        QVERIFY(answer);
        QCOMPARE(openedAnswer(answer->body)["status"].toInt(), 1);

        later(LoginThrottle::perAddressRegistrations.firstWait + 1);
        const ResponseModel patient = signUp("patient");
        QVERIFY2(patient.ok(), qPrintable(patient.msg));
        // And the wait doubles for the next one.
        QVERIFY(waitOf(signUp("impatient")) > LoginThrottle::perAddressRegistrations.firstWait);
    }

    // A wrong password and an unknown account take the same time to refuse: the medians of a
    // few tries each stay close (before, an unknown account answered about 60 times faster).
    void unknownAndKnownAccountsTakeAlike()
    {
        const QStringList accounts = {"victim", "timing_a", "timing_b"};
        for (const QString &name : accounts.mid(1))
            ApiSession::registered(*m_server, name);
        QList<qint64> known, unknown;
        for (int i = 0; i < 9; ++i) {
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(login(accounts[i % 3], QStringLiteral("wrong%1").arg(i)).msg, QString("账号或密码错误"));
            known.append(timer.nsecsElapsed());
            timer.restart();
            QCOMPARE(login(QStringLiteral("ghost%1").arg(i), QStringLiteral("wrong%1").arg(i)).msg, QString("账号或密码错误"));
            unknown.append(timer.nsecsElapsed());
        }
        std::sort(known.begin(), known.end());
        std::sort(unknown.begin(), unknown.end());
        const double ratio = double(unknown[4]) / double(known[4]);
        qInfo("median refusal: known %.1f ms, unknown %.1f ms", known[4] / 1e6, unknown[4] / 1e6);
        QVERIFY2(ratio > 0.5 && ratio < 2.0, qPrintable(QString::number(ratio)));
    }
};

QTEST_GUILESS_MAIN(TestServerLogin)
#include "tst_server_login.moc"
