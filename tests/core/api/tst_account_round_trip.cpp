#include "api/request_api.h"
#include "app/app_global.h"
#include "app/startup.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "fresh_signature.h"
#include "store/base_store.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Everything the process writes to its standard error (the server's request log) goes to a
// file while it lives.
class StderrCapture
{
public:
    explicit StderrCapture(const QString &path)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture()
    {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }

private:
    int m_saved = -1;
};

// Every message the client logs while it lives.
class MessageCapture
{
public:
    MessageCapture() { s_previous = qInstallMessageHandler(handler); }
    ~MessageCapture() { qInstallMessageHandler(s_previous); }
    static inline QStringList messages;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        messages.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

ApiReply call(const std::function<void(Awaiter<ApiReply> &)> &send)
{
    Awaiter<ApiReply> reply;
    send(reply);
    return reply.wait(20000) ? reply.value() : std::nullopt;
}

QString currentUsername()
{
    const auto &user = BaseStore::instance().user();
    return user ? user->username : QStringLiteral("<no user>");
}

bool anyFileHolds(const QString &dir, const QString &text)
{
    QDirIterator files(dir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            return true;
    }
    return false;
}
} // namespace

// Registration, login and log-out as the login and settings pages run them, through the real
// client against the reference server: the token is kept where it belongs (the keyring when one
// answers, else the box) and nowhere else: not in a log, not in an address.
class TestAccountRoundTrip : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;

    bool restartClient()
    {
        const QStringList lines = AppGlobal::apiLines;
        const QString dir = m_client->dataDir();
        AppGlobal::reset();
        BaseStore::instance().reset();
        if (!Startup::run({dir, lines}).isEmpty())
            return false;
        AppGlobal::currentLine = lines.first();
        return true;
    }
    // What is wrong with where the token rests, "" when nothing.
    QString tokenRestsOnlyInTheVault(const QString &token)
    {
        if (AppGlobal::storedToken() != token)
            return QStringLiteral("not the stored token");
        if (!QTest::qWaitFor([] { return AppGlobal::tokenVault->pendingWrites() == 0; }, 20000))
            return QStringLiteral("the keyring did not answer");
        const bool keyring = AppGlobal::tokenVault->place() == TokenVault::Place::Keyring;
        if (qEnvironmentVariableIntValue("VEXA_TEST_KEYRING") == 1 && !keyring)
            return QStringLiteral("the test keyring did not answer");
        if (keyring && (AppGlobal::appBox->contains("vexa_token") || (!token.isEmpty() && anyFileHolds(m_client->dataDir(), token))))
            return QStringLiteral("the box holds the token beside the keyring");
        if (!keyring && AppGlobal::appBox->text("vexa_token") != token)
            return QStringLiteral("the box does not hold the token");
        return {};
    }

private slots:
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
    }
    void cleanup()
    {
        m_client.reset();
        BaseStore::instance().reset();
    }

    void registerLogOutLogInAndRestart()
    {
        QTemporaryDir logDir;
        const QString serverLog = logDir.filePath("server.log");
        QStringList tokens;
        {
            MessageCapture messages;
            StderrCapture stderrToFile(serverLog);
            m_client->server()->setLogging(true);

            // Registration: a new account, its token kept, the user reloaded.
            const ApiReply made = call([](auto &r) { reqLoginByReg("roundtrip1", "secret123", nullptr, r.callback()); });
            QVERIFY(made && made->ok());
            const QString first = made->data.toString();
            QVERIFY(first.size() >= 32);
            tokens << first;
            AppGlobal::keepToken(first);
            QVERIFY(call([](auto &r) { reqUserInfo(nullptr, r.callback()); }));
            QCOMPARE(currentUsername(), QStringLiteral("roundtrip1"));
            QCOMPARE(tokenRestsOnlyInTheVault(first), QString());

            // A taken name is refused with the server's word; the login stays as it was.
            FreshSignature::nextSecond();
            const ApiReply taken = call([](auto &r) { reqLoginByReg("roundtrip1", "secret123", nullptr, r.callback()); });
            QVERIFY(taken && !taken->ok());
            QCOMPARE(taken->msg, QStringLiteral("账号已被注册"));
            QCOMPARE(AppGlobal::storedToken(), first);

            // Log-out: the clearing does not wait on the server's answer, and the user reloaded
            // without a token is the guest.
            QVERIFY(call([](auto &r) { reqClearCached(nullptr, r.callback()); }));
            AppGlobal::forgetToken();
            QCOMPARE(AppGlobal::token, QString());
            QCOMPARE(tokenRestsOnlyInTheVault(QString()), QString());
            QVERIFY(call([](auto &r) { reqUserInfo(nullptr, r.callback()); }));
            QCOMPARE(currentUsername(), QString());

            // A wrong password is refused and stores nothing.
            const ApiReply wrong = call([](auto &r) { reqLoginByAccount("roundtrip1", "wrong-password", nullptr, r.callback()); });
            QVERIFY(wrong && !wrong->ok());
            QCOMPARE(wrong->msg, QStringLiteral("账号或密码错误"));
            QCOMPARE(AppGlobal::storedToken(), QString());

            // Login: a new token, which survives a restart of the client.
            const ApiReply login = call([](auto &r) { reqLoginByAccount("roundtrip1", "secret123", nullptr, r.callback()); });
            QVERIFY(login && login->ok());
            const QString second = login->data.toString();
            QVERIFY(second.size() >= 32 && second != first);
            tokens << second;
            AppGlobal::keepToken(second);
            QCOMPARE(tokenRestsOnlyInTheVault(second), QString());

            QVERIFY(restartClient());
            QCOMPARE(AppGlobal::token, second);
            QVERIFY(call([](auto &r) { reqUserInfo(nullptr, r.callback()); }));
            QCOMPARE(currentUsername(), QStringLiteral("roundtrip1"));

            AppGlobal::forgetToken();
            QCOMPARE(tokenRestsOnlyInTheVault(QString()), QString());
            m_client->server()->setLogging(false);
        }

        QFile log(serverLog);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        // The log names every address asked for, so a token in an address would show.
        QVERIFY(logged.contains("/api/account/loginByPassword"));
        QVERIFY(logged.contains("/api/user/userInfo"));
        for (const QString &token : std::as_const(tokens)) {
            QVERIFY(!logged.contains(token.toUtf8()));
            for (const QString &message : std::as_const(MessageCapture::messages))
                QVERIFY(!message.contains(token));
        }
    }
};

QTEST_GUILESS_MAIN(TestAccountRoundTrip)
#include "tst_account_round_trip.moc"
