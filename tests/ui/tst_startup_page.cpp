#include "app_global.h"
#include "engine_setup.h"
#include "client_fixture.h"
#include "quick_find.h"
#include "test_http_server.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

// The real window, rendered headless: the line check's failure view, a retry by tap, and the
// shell once a server answers.
class TestStartupPage : public QObject
{
    Q_OBJECT

private slots:
    void failureThenRetryThenChosenLine()
    {
        ClientFixture client({QStringLiteral("http://127.0.0.1:%1/api.php").arg(closedPort())});
        AppGlobal::backupLineUrl = QStringLiteral("http://127.0.0.1:%1/backup-line.txt").arg(closedPort());

        QQmlApplicationEngine engine;
        EngineSetup::prepare(&engine);
        engine.load(QUrl(QStringLiteral("qrc:/Vexa/Main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Vexa"));
        QCOMPARE(window->size(), QSize(1138, 761));
        QCOMPARE(window->minimumSize(), QSize(1138, 761));

        QQuickItem *failure = findItem(window, "lineFailure");
        QVERIFY(failure);
        QTRY_VERIFY_WITH_TIMEOUT(failure->isVisible(), 15000);

        // A server comes up; a tap on the failure view checks again.
        VexaServer &server = client.startServer(1);
        AppGlobal::currentLine.clear();
        AppGlobal::apiLines = {server.config().lineUrl(server.config().ports[0])};
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, window->height() / 2));

        // The chosen line leads into the shell.
        QTRY_VERIFY_WITH_TIMEOUT(findItem(window, "desktopShell") != nullptr, 15000);
        QCOMPARE(AppGlobal::currentLine, AppGlobal::apiLines.first());
        QVERIFY(!failure->isVisible());
        const QImage shot = window->grabWindow();
        QCOMPARE(shot.size(), QSize(1138, 761));
    }
};

QTEST_MAIN(TestStartupPage)
#include "tst_startup_page.moc"
