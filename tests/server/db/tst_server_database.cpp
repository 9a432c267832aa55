#include "api_session.h"
#include "app/app_global.h"
#include "client_fixture.h"
#include "demo/demo_seed.h"
#include "db/server_db.h"
#include "db/passwords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Starts server on the database file in dir, as the next start of an installation finds it;
// why it could not, or "".
QString startOn(VexaServer &server, const QString &dir)
{
    ServerConfig config;
    config.dataDir = dir;
    config.ports = {0};
    server.setLogging(false);
    QString error;
    return server.start(config, &error) ? QString() : error + QStringLiteral(" (did not start)");
}
} // namespace

// The database across versions: a file made by an earlier schema keeps its accounts and gets
// what later versions keep when the server upgrades it, and a new one is seeded quickly with
// the demo content.
class TestServerDatabase : public QObject
{
    Q_OBJECT
private slots:
    void upgradesAFirstVersionDatabaseKeepingItsAccounts()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath("vexa-server.sqlite");
        {
            SqliteDb old;
            QVERIFY(old.open(file));
            QVERIFY(old.migrate({ServerDb::migrations().first()}));
            QVERIFY(old.exec("INSERT INTO users (uuid, username, password_hash, nickname, money, created_at) "
                             "VALUES ('u-1', 'olduser', ?1, '老用户', 42, '2024-01-01 00:00:00')",
                             {Passwords::hash("oldpass1")}));
            // The first version kept session tokens in clear.
            QVERIFY(old.exec("INSERT INTO sessions (token, user_id, expires_at) VALUES ('old-token', 1, 99999999999)"));
            QVERIFY(old.exec("INSERT INTO settings (key, value) VALUES ('office_site', 'https://old.example')"));
        }
        ClientFixture client;
        VexaServer server;
        const QString failure = startOn(server, dir.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(server.db().sql().scalar("PRAGMA user_version").toInt(), int(ServerDb::migrations().size()));
        AppGlobal::currentLine = server.config().lineUrl(server.config().ports.first());
        // Tokens stored in clear are gone; the account logs in again.
        QCOMPARE(server.db().count("SELECT COUNT(*) FROM sessions"), 0);
        QCOMPARE(ApiSession(server, "old-token").call("/api/user/userInfo").msg, QString("token无效"));
        const ResponseModel login = ApiSession(server).call("/api/account/loginByPassword",
                                                            "{'username':'olduser','password':'oldpass1'}");
        QVERIFY2(login.ok(), qPrintable(login.msg));
        const ApiSession session(server, login.data.toString());
        const QJsonObject user = session.call("/api/user/userInfo").data.toObject();
        QCOMPARE(user["username"].toString(), QString("olduser"));
        QCOMPARE(user["money"].toInt(), 42);
        QCOMPARE(user["income_money"].toInt(), 0);
        // Nothing shows its coins were paid for: they are spent like any, never paid out as income.
        QCOMPARE(session.userColumn("gift_money"), 42);
        // Its own data stays its own: no demo accounts were mixed in.
        QCOMPARE(server.db().count("SELECT COUNT(*) FROM users"), 1);
        // Uploads still get signed addresses.
        QVERIFY(session.call("/api/home/r2upload_info").data.toObject()["uploadUrl"].toString().contains("sig="));
        QVERIFY(!server.db().setting("r2_secret").isEmpty());
        // Upload keys (handed to a login) are never empty, even where the first version stored none.
        const QJsonObject site = session.call("/api/home/config").data.toObject()["config"].toObject();
        QVERIFY(site["upload_img_key"].toString().size() >= 32);
        QVERIFY(site["upload_mp4_key"].toString().size() >= 32);
    }

    // Posts stored before their excerpts were kept get plain ones when the server starts on the
    // file: the body's words as read, never its markup.
    void postsFromBeforeGetPlainExcerpts()
    {
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath("vexa-server.sqlite");
        const QString body = QStringLiteral("<h2>Big &amp; <b>bold</b></h2>\n<p><img src=\"{{img}}pic/80x60/a.png\">a<br>\nb</p>");
        {
            SqliteDb old;
            QVERIFY(old.open(file));
            QVERIFY(old.migrate(ServerDb::migrations().mid(0, 12)));
            QVERIFY(old.exec("INSERT INTO users (uuid, nickname, created_at) VALUES ('u-1', 'old', '2024-01-01 00:00:00')"));
            QVERIFY(old.exec("INSERT INTO boards (id, name) VALUES (1, 'b')"));
            QVERIFY(old.exec("INSERT INTO topics (board_id, name) VALUES (1, 't')"));
            QVERIFY(old.exec("INSERT INTO posts (user_id, topic_id, title, content, status, created_at) "
                             "VALUES (1, 1, 'title', ?1, 1, '2024-01-01 00:00:00')", {body}));
        }
        VexaServer server;
        const QString failure = startOn(server, dir.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(server.db().sql().scalar("SELECT content_word FROM posts").toString(), QString("Big & bold a b"));
    }

    void seedsANewDatabaseQuickly()
    {
        QTemporaryDir dir;
        ServerDb db;
        QVERIFY(db.open(QDir(dir.path()).filePath("fresh.sqlite")));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(DemoSeed::seedIfEmpty(db, dir.path()));
        qInfo("demo content seeded in %lld ms", timer.elapsed());
        QVERIFY(db.count("SELECT COUNT(*) FROM contents WHERE type = 'post'") >= 300);
        QVERIFY(db.count("SELECT COUNT(*) FROM categories") >= 8);
        QVERIFY(db.count("SELECT COUNT(*) FROM episodes WHERE coins = 0") > 0);
        QVERIFY(db.count("SELECT COUNT(*) FROM episodes WHERE coins > 0") > 0);
        QVERIFY(db.count("SELECT COUNT(*) FROM content_comments WHERE reply_to_id <> parent_id") > 0);
        // Seeding twice adds nothing.
        const qint64 contents = db.count("SELECT COUNT(*) FROM contents");
        QVERIFY(DemoSeed::seedIfEmpty(db, dir.path()));
        QCOMPARE(db.count("SELECT COUNT(*) FROM contents"), contents);
        // The demo password is private to its owner.
        QFile account(DemoSeed::accountFile(dir.path()));
        QCOMPARE(account.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "tst_server_database.moc"
