/*
 * Starts the application's core in temporary folders and checks what a start leaves on disk and in
 * the AppGlobal statics. Startup::run takes a data folder and a list of server lines, and returns
 * an empty text when the start succeeds. Since its results are shared statics, cleanup resets them
 * after each test, and a test that starts twice resets them in between so that the second start
 * has to read from disk. The remaining tests check helpers without a start: the device
 * description, the text table, random identifiers, the worker count and the override of the server
 * lines.
 */
#include "app/app_global.h"
#include "app/app_info.h"
#include "net/encdecrypt.h"
#include "app/startup.h"
#include "app/utils.h"
#include "app/worker_pool.h"
#include "damaged_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function, also after a failed one, so no token or box of one test is
    // seen by the next.
    void cleanup() { AppGlobal::reset(); }

    void firstStartOnLinux()
    {
        QTemporaryDir dir;
        // The data folder does not exist yet, so the start has to create it.
        QVERIFY(Startup::run({dir.path() + "/data", {}}).isEmpty());

        QVERIFY(QFileInfo::exists(dir.path() + "/data/vexabox.sqlite"));
        QVERIFY(QFileInfo::exists(dir.path() + "/data/vexabox_ImageCache.sqlite"));
        const auto perms = QFileInfo(dir.path() + "/data").permissions();
        // The main box can hold the login token, so neither the group nor other users may read the
        // folder.
        QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));

        QCOMPARE(AppGlobal::token, QString());
        // The keys are compared as a list, so their order is part of the check. It is not
        // alphabetical: ParamMap has to keep the order of insertion.
        QCOMPARE(AppGlobal::appinfo.keys(),
                 (QStringList{"oauth_id", "bundleId", "version", "oauth_type", "language", "via"}));
        const QString oauthId = AppGlobal::appinfo.value("oauth_id").toString();
        // 32 lowercase hex digits are the length of an MD5 hash, the form that deviceShape() below
        // checks with a known value.
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(oauthId).hasMatch());
        QCOMPARE(AppGlobal::appinfo.value("bundleId").toString(), QStringLiteral("com.pwa.vexa"));
        QCOMPARE(AppGlobal::appinfo.value("version").toString(), QStringLiteral("1.4.0"));
        QCOMPARE(AppGlobal::appinfo.value("oauth_type").toString(), QStringLiteral("web"));
        QCOMPARE(AppGlobal::appinfo.value("language").toString(), QStringLiteral("zh"));
        QCOMPARE(AppGlobal::appinfo.value("via").toString(), QStringLiteral("pwa"));
        // No lines were passed to the start, so the built-in ones are expected.
        QCOMPARE(AppGlobal::apiLines,
                 (QStringList{"http://127.0.0.1:8787/api.php", "http://127.0.0.1:8788/api.php",
                              "http://127.0.0.1:8789/api.php"}));
        QVERIFY(Utils::isPC());
    }

    // Damaged boxes do not stop the start: the main box starts anew (a new guest) and says
    // where the old one was kept; the disposable cache is made anew without a word.
    void damagedBoxesStartAnew()
    {
        QTemporaryDir dir;
        const QString main = DamagedFiles::writeSoundBox(dir.path(), "vexabox");
        const QString cache = DamagedFiles::writeSoundBox(dir.path(), "vexabox_ImageCache");
        QVERIFY(DamagedFiles::damage(main, DamagedFiles::Damage::ZeroedPage));
        QVERIFY(DamagedFiles::damage(cache, DamagedFiles::Damage::RandomBytes));

        QCOMPARE(Startup::run({dir.path(), {}}), QString());
        QCOMPARE(AppGlobal::token, QString());
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
        QVERIFY(!AppGlobal::imageCacheBox->contains("key-0"));
        // Writing to the new cache shows that it is usable, and the second start below reads this
        // picture back.
        QVERIFY(AppGlobal::imageCacheBox->put("key-0", QByteArray("picture")));
        QVERIFY(AppGlobal::damagedBoxKeptAs.contains("vexabox-damaged-"));
        QVERIFY(QFileInfo::exists(AppGlobal::damagedBoxKeptAs));
        // The damaged cache is set aside on disk as well, but only the main box is reported in
        // damagedBoxKeptAs.
        QCOMPARE(QDir(dir.path()).entryList({"vexabox_ImageCache-damaged-*.sqlite"}).size(), 1);

        // A sound start has nothing to tell.
        AppGlobal::reset();
        QCOMPARE(Startup::run({dir.path(), {}}), QString());
        QCOMPARE(AppGlobal::damagedBoxKeptAs, QString());
        QCOMPARE(AppGlobal::imageCacheBox->bytes("key-0"), QByteArray("picture"));
    }

    void deviceIdentifierIsKeptAcrossStarts()
    {
        QTemporaryDir dir;
        QVERIFY(Startup::run({dir.path(), {}}).isEmpty());
        const QString first = AppGlobal::appinfo.value("oauth_id").toString();
        // Stands in for a login: the token is written to the box only, and the next start has to
        // load it into AppGlobal::token.
        AppGlobal::appBox->put("vexa_token", QStringLiteral("t-123"));
        AppGlobal::reset();

        // A line passed to the start replaces the whole built-in list instead of being added to
        // it.
        QVERIFY(Startup::run({dir.path(), {"http://127.0.0.1:1/api.php"}}).isEmpty());
        QCOMPARE(AppGlobal::appinfo.value("oauth_id").toString(), first);
        QCOMPARE(AppGlobal::token, QStringLiteral("t-123"));
        QCOMPARE(AppGlobal::apiLines, QStringList{"http://127.0.0.1:1/api.php"});

        // A second folder on the same machine gets another identifier, so the identifier belongs
        // to the data folder and not to the computer.
        QTemporaryDir other;
        AppGlobal::reset();
        QVERIFY(Startup::run({other.path(), {}}).isEmpty());
        QVERIFY(AppGlobal::appinfo.value("oauth_id").toString() != first);
    }

    void deviceShape()
    {
        const ParamMap info = AppInfo::deviceShape(QString(), "com.pwa.vexa", "1.4.0", "macos");
        // Only these four keys come from deviceShape; language and via, seen after a full start,
        // are not part of its result.
        QCOMPARE(info.keys(), (QStringList{"oauth_id", "bundleId", "version", "oauth_type"}));
        // An absent identifier hashes the empty text.
        QCOMPARE(info.value("oauth_id").toString(), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    }

    void textTable()
    {
        QVERIFY(Utils::loadJSON());
        // An unknown key yields this fallback text. That is why a known key is checked below both
        // for not being empty and for differing from the fallback.
        QCOMPARE(Utils::txt("no-such-key"), QStringLiteral("未知"));
        QVERIFY(!Utils::txt("quren").isEmpty());
        QVERIFY(Utils::txt("quren") != QStringLiteral("未知"));
    }

    void randomId()
    {
        QSet<QChar> seen;
        for (int i = 0; i < 400; ++i) {
            const QString id = Utils::randomId();
            QCOMPARE(id.size(), 16);
            QVERIFY(QRegularExpression("^[0-9a-zA-Z]{16}$").match(id).hasMatch());
            for (QChar c : id)
                seen.insert(c);
        }
        // 6400 draws from 62 characters: every character shows up.
        QCOMPARE(seen.size(), 62);
    }

    void workerPoolSize_data()
    {
        QTest::addColumn<int>("processors");
        QTest::addColumn<int>("workers");
        // One processor is left free, as in 8 giving 7, but the count never drops to 0: 1 still
        // gives 1.
        QTest::newRow("single processor") << 1 << 1;
        QTest::newRow("two processors") << 2 << 1;
        QTest::newRow("eight processors") << 8 << 7;
    }
    void workerPoolSize()
    {
        QFETCH(int, processors);
        QFETCH(int, workers);
        QCOMPARE(WorkerPool::sizeFor(processors), workers);
        // The shared pool must really use the computed size for the machine the test runs on.
        QCOMPARE(WorkerPool::instance()->maxThreadCount(), WorkerPool::sizeFor(QThread::idealThreadCount()));
    }

    void linesOverride()
    {
        qputenv("VEXA_LINES", "http://a/api.php, http://b/api.php");
        // The variable is split at the comma and the space after it is dropped. With lines passed
        // in, as in the next check, the variable is ignored.
        QCOMPARE(Startup::linesOverride({}), (QStringList{"http://a/api.php", "http://b/api.php"}));
        QCOMPARE(Startup::linesOverride({"http://c/api.php"}), QStringList{"http://c/api.php"});
        qunsetenv("VEXA_LINES");
        QCOMPARE(Startup::linesOverride({}), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
