/*
 * Runs the built program as a child process and judges it from outside: by exit status, exit code,
 * output and the files it leaves. One test prepares a folder with a damaged box and lets the
 * program draw a screenshot and quit; the other takes the display variables away and asks for
 * plain text. Both wait with a time limit, so a program that hangs fails the test.
 */
#include "damaged_files.h"
#include "store/kv_box.h"
#include "test_http_server.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using DamagedFiles::Damage;

// The real program, started as a user starts it, on data folders that a crash or a failing disk
// left behind.
class TestAppStart : public QObject
{
    Q_OBJECT
private slots:
    void damagedBoxesDoNotStopTheProgram_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Damage>("damage");
        QTest::newRow("main box of random bytes") << "vexabox" << Damage::RandomBytes;
        QTest::newRow("main box with a zeroed page") << "vexabox" << Damage::ZeroedPage;
        QTest::newRow("picture cache of random bytes") << "vexabox_ImageCache" << Damage::RandomBytes;
    }
    void damagedBoxesDoNotStopTheProgram()
    {
        QFETCH(QString, box);
        QFETCH(Damage, damage);
        QTemporaryDir dir;
        // The damage is done before the start, so the program meets it when it first opens the
        // box.
        QVERIFY(DamagedFiles::damage(DamagedFiles::writeSoundBox(dir.path(), box), damage));
        const QString shot = dir.filePath("shot.png");

        QProcess vexa;
        vexa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The line points to a closed port, so the start must also get through without a server's
        // answer.
        vexa.start(QStringLiteral(VEXA_APP_PATH),
                   {"--data-dir", dir.path(), "--line", QStringLiteral("http://127.0.0.1:%1/api.php").arg(closedPort()),
                    "--screenshot", shot, "--screenshot-delay", "300"});
        QVERIFY(vexa.waitForStarted(10000));
        if (!vexa.waitForFinished(60000)) {
            // After the kill the process is waited for, since QFAIL returns at once and would
            // destroy a QProcess still running.
            vexa.kill();
            vexa.waitForFinished();
            QFAIL("the program did not finish");
        }
        QCOMPARE(vexa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(vexa.exitCode(), 0);
        // A missing or unreadable picture loads as a null image of size 0 x 0, so this also proves
        // that a screenshot was written.
        QCOMPARE(QImage(shot).size(), QSize(1138, 761));

        // The damaged file is kept beside, and a sound box stands in its place.
        QCOMPARE(QDir(dir.path()).entryList({box + "-damaged-*.sqlite"}).size(), 1);
        QVERIFY(KvBox::open(dir.path(), box, KvBox::Check::Whole));
    }

    // The help and the version are text: they print without any display or window system.
    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("printed");
        QTest::newRow("help") << "--help" << "--data-dir <DIR>";
        QTest::newRow("version") << "--version" << "vexa ";
    }
    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, printed);
        QProcess vexa;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: an inherited value such as "offscreen" would let a program
        // that needs a window system pass.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        vexa.setProcessEnvironment(environment);
        vexa.start(QStringLiteral(VEXA_APP_PATH), {option});
        QVERIFY(vexa.waitForFinished(20000));
        QCOMPARE(vexa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(vexa.exitCode(), 0);
        QVERIFY2(vexa.readAllStandardOutput().contains(printed.toUtf8()), qPrintable(vexa.readAllStandardError()));
    }
};

// The test itself runs on a QCoreApplication and so needs no display either; QImage works without
// a GUI application.
QTEST_GUILESS_MAIN(TestAppStart)
#include "tst_app_start.moc"
