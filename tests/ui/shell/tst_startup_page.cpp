/*
 * Tests the way from program start to a standing shell, on the desktop and in the phone layout.
 * Each test builds its own client fixture and QML engine, in that order, so the engine goes first
 * on the way out. The layout switch, the pending routes and the server addresses are process-wide:
 * they are set before Main.qml loads, and the tests that change the layout set it back at the end.
 */
#include "app/app_global.h"
#include "common/engine_setup.h"
#include "client_fixture.h"
#include "common/go_split_routers.h"
#include "quick_find.h"
#include "screenshots.h"
#include "common/ui_utils.h"
#include "app/utils.h"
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
    void routeHandedAtStartOpensOnceTheShellStands_data();
    void routeHandedAtStartOpensOnceTheShellStands();
    void phoneShellKeepsEveryTabAlive();
    void failureThenRetryThenChosenLine()
    {
        // Both the API line and the backup address point at ports where nothing listens, so the
        // line check has no way to succeed and the failure view must come up.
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

        // The view exists as soon as the window has loaded and is only hidden, so the same pointer
        // serves until the end of the test.
        QQuickItem *failure = findItem(window, "lineFailure");
        QVERIFY(failure);
        QTRY_VERIFY_WITH_TIMEOUT(failure->isVisible(), 15000);

        // A server comes up; a tap on the failure view checks again.
        VexaServer &server = client.startServer(1);
        // Emptied so that the comparison below proves a line was chosen by the retry. The dead
        // address is replaced at the same time, or the second check would fail like the first.
        AppGlobal::currentLine.clear();
        AppGlobal::apiLines = {server.config().lineUrl(server.config().ports[0])};
        // A click needs an exposed window; the steps before this one did not.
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

void TestStartupPage::routeHandedAtStartOpensOnceTheShellStands_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("stackName");
    // The two layouts keep their pages in differently named stacks, so the rest of the test is the
    // same for both rows.
    QTest::newRow("desktop") << false << "splitStack";
    QTest::newRow("phone") << true << "phoneStack";
}

// Routes asked for before the shell stands (vexa --open, the login page after an ended login)
// open in order once it does, in either layout.
void TestStartupPage::routeHandedAtStartOpensOnceTheShellStands()
{
    QFETCH(bool, phone);
    QFETCH(QString, stackName);
    ClientFixture client;
    client.startServer();
    // Set before the engine loads Main.qml, so that the window is built in the wanted layout.
    Utils::setPhoneLayout(phone);
    GoSplitRouters::instance()->addPendingRoute(QStringLiteral("/homecontentdetailpage/42"));
    // An empty route between two real ones must be dropped without holding up the one after it.
    GoSplitRouters::instance()->addPendingRoute(QString());
    GoSplitRouters::instance()->addPendingRoute(QStringLiteral("/mineloginpage"));
    QQmlApplicationEngine engine;
    EngineSetup::prepare(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/Vexa/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QTRY_VERIFY_WITH_TIMEOUT(findItem(window, stackName), 10000);
    QQuickItem *stack = findItem(window, stackName);
    // The shell's own item plus two pages makes 3. The empty route would make it 4 if it were
    // pushed.
    QTRY_COMPARE_WITH_TIMEOUT(stack->property("depth").toInt(), 3, 5000);
    // Holds the top page first, the last route asked for, and is then reused for the page beneath.
    QQuickItem *below = stack->property("currentItem").value<QQuickItem *>();
    QCOMPARE(below->property("routeName").toString(), QStringLiteral("mineloginpage"));
    // The stack's get() counts from the bottom: 0 is the shell's own item, 1 the first route
    // opened and 2 the second.
    QMetaObject::invokeMethod(stack, "get", Q_RETURN_ARG(QQuickItem *, below), Q_ARG(int, 1));
    QCOMPARE(below->property("routeName").toString(), QStringLiteral("homecontentdetailpage"));
    // Gives a late or repeated opening time to show before the depth is checked again.
    QTest::qWait(600);
    QCOMPARE(stack->property("depth").toInt(), 3);
    UiUtils::instance()->closeAllOverlays();
    // The layout setting outlives the engine, so the next test would otherwise start as a phone.
    Utils::setPhoneLayout(false);
}

void TestStartupPage::phoneShellKeepsEveryTabAlive()
{
    ClientFixture client;
    client.startServer();
    Utils::setPhoneLayout(true);
    QQmlApplicationEngine engine;
    EngineSetup::prepare(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/Vexa/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QCOMPARE(window->size(), QSize(375, 667));
    QTRY_VERIFY_WITH_TIMEOUT(findItem(window, "phoneShell"), 10000);
    QQuickItem *bar = findItem(window, "bottomBar");
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->height(), 55.0); // design width 375: one unit is one pixel
    QQuickItem *shell = findItem(window, "phoneShell");
    QCOMPARE(shell->property("selectedTab").toInt(), 0);
    // The start-up alerts (the server has pop-up adverts) sit over the shell; close them.
    QTest::qWait(300);
    UiUtils::instance()->closeAllOverlays();
    // At 0.9 of a width of 375 the tap falls at about 337, inside the last fifth of the bar (300
    // to 375), which selects tab 4.
    const QPoint mineCell = bar->mapToScene(QPointF(bar->width() * 0.9, bar->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, mineCell);
    QTRY_COMPARE(shell->property("selectedTab").toInt(), 4);
    saveScreenshot(window, "phone-shell");
    UiUtils::instance()->closeAllOverlays();
    Utils::setPhoneLayout(false);
}

QTEST_MAIN(TestStartupPage)
#include "tst_startup_page.moc"
