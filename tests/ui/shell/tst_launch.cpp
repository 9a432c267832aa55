/*
 * Loads the launch page into a QQuickView and follows the start through named items, the stored
 * values in AppGlobal::appBox and signal spies, clicking where a user would. A test that needs a
 * stored login or advert at the start makes its ClientFixture first, fills the box, and only then
 * calls openLaunchScreen(). The tests of an ended login add ProgramWiring, which leads route
 * requests to the split router, where the page stack and the pushes can be counted. The update,
 * activity and announcement tests call the alert views directly and start no server.
 */
#include "app/app_global.h"
#include "api/request_api.h"
#include "app/token_expiry.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "common/engine_setup.h"
#include "common/go_split_routers.h"
#include "common/token_dialog.h"
#include "damaged_files.h"
#include "routes/app_router.h"
#include "store/base_store.h"
#include "quick_find.h"
#include "screenshots.h"
#include "app/startup_alerts.h"
#include "common/ui_utils.h"
#include "common/alerts/update_sys_alert.h"
#include "app/utils.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is linked in statically; without this import its plugin would not be registered
// and the page's types would not be found.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

// The launch screen and the start-up alerts, headless against the reference server.
class TestLaunch : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> openLaunchScreen()
    {
        // The engine is prepared before setSource(), because the page's bindings run while it
        // loads. The root item follows the view's size, so 1138 x 761 is also the size that the
        // positions in the tests are measured against.
        auto view = std::make_unique<QQuickView>();
        EngineSetup::prepare(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(QUrl("qrc:/Vexa/shell/VEXAPage.qml"));
        view->resize(1138, 761);
        view->show();
        QTest::qWaitForWindowExposed(view.get());
        return view;
    }
    // Finds the start-up item by its property rather than by a name: among the root's direct
    // children, the last one that has a valid startupState is taken. Gives null when there is
    // none, so a caller must check before use.
    static QObject *startupState(QQuickView *view)
    {
        QQuickItem *startup = nullptr;
        for (QQuickItem *child : view->rootObject()->childItems()) {
            if (child->property("startupState").isValid())
                startup = child;
        }
        return startup ? startup->property("startupState").value<QObject *>() : nullptr;
    }

    // What the program's entry connects once the window stands: the token dialog, and the core's
    // route requests (the login page after an ended login) opened as jumps.
    struct ProgramWiring
    {
        // The router is a member because AppGlobal::router points to it: it must live as long as
        // the wiring. The tests declare the wiring after the view, so it is destroyed first, while
        // the view it was given still stands.
        AppRouter router;
        explicit ProgramWiring(QQuickView *view)
        {
            AppGlobal::appContext = view;
            AppGlobal::router = &router;
            // A route request goes from the router to prepJumpRoute() of the split router, whose
            // pushRequested signal the tests spy on. Without this connection an ended login would
            // open no login page here.
            QObject::connect(&router, &AppRouter::routeRequested, GoSplitRouters::instance(), &GoSplitRouters::prepJumpRoute);
            TokenDialog::install();
        }
        // The presenter outlives a single test, so it is emptied here; otherwise the next test
        // would start with the one left by this test.
        ~ProgramWiring() { TokenExpiry::setPresenter({}); }
    };
    // findItem() gives null while the item is absent, and depth() and topRoute() use the stack
    // unchecked. Wait for the shell or its tab view before calling them.
    static QQuickItem *stack(QQuickView *view) { return findItem(view->rootObject(), "splitStack"); }
    static int depth(QQuickView *view) { return stack(view)->property("depth").toInt(); }
    static QString topRoute(QQuickView *view)
    {
        auto *top = stack(view)->property("currentItem").value<QQuickItem *>();
        return top ? top->property("routeName").toString() : QString();
    }
    // Counts pushes, not pages: a login page opened and closed again still counts, which the
    // stack's depth would not show. The route is the signal's third argument and has a leading
    // slash here, while topRoute() gives the name without one.
    static int loginPagesOpened(const QSignalSpy &pushes)
    {
        int n = 0;
        for (const auto &push : pushes)
            n += push.at(2).toString() == QLatin1String("/mineloginpage");
        return n;
    }

private slots:
    // The body stands after the class, but the declaration must stay among the private slots,
    // since QTest finds its tests there.
    void announcementLinksOnlyItsWebAddresses();

    // A stored login that has ended by the next start: no error view and no question before
    // there is a shell; the start goes on as a guest, and the login page opens once over it.
    void endedLoginAtStartGoesOnAsGuest()
    {
        ClientFixture client;
        client.startServer();
        // The token is stored before the page opens, so the start finds it as a login kept from an
        // earlier run. The spy is also made before the page, so that no early push is missed.
        AppGlobal::appBox->put("vexa_token", QStringLiteral("expired-long-ago"));
        QSignalSpy pushes(GoSplitRouters::instance(), &GoSplitRouters::pushRequested);
        auto view = openLaunchScreen();
        ProgramWiring wiring(view.get());

        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "desktopShell"), 10000);
        QVERIFY(!findItem(view->rootObject(), "indexError")->isVisible());
        // Depth 2 is the stack's first page with the login page over it. The check is repeated
        // after 300 ms, because a second login page could come late and make it 3.
        QTRY_COMPARE_WITH_TIMEOUT(depth(view.get()), 2, 5000);
        QCOMPARE(topRoute(view.get()), QStringLiteral("mineloginpage"));
        QTest::qWait(300);
        QCOMPARE(depth(view.get()), 2);
        QCOMPARE(loginPagesOpened(pushes), 1);
        QCOMPARE(overlaysNamed(view.get(), "showDialog").size(), 0);
        // Other notices may be shown; only the one with this text is ruled out.
        for (QQuickItem *notice : overlaysNamed(view.get(), "noticeToast"))
            QVERIFY(findItem(notice, "noticeText")->property("text").toString() != Utils::txt("hqsbcs"));
        // The ended token must be gone from memory and from the box. If it stayed in the box, the
        // following start would meet the same ended login again.
        QCOMPARE(AppGlobal::token, QString());
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
        QVERIFY(BaseStore::instance().user() && BaseStore::instance().user()->isGuest());
        saveScreenshot(view.get(), "ended-login-at-start");
        UiUtils::instance()->closeAllOverlays();
    }

    // Requests that meet the ended login together ask once, and confirming opens one login page.
    void twoEndedLoginAnswersAskOnce()
    {
        ClientFixture client;
        client.startServer();
        auto view = openLaunchScreen();
        ProgramWiring wiring(view.get());
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "tabView"), 10000);
        UiUtils::instance()->closeAllOverlays(); // the start-up alerts of the demo server
        QTRY_COMPARE(overlaysNamed(view.get(), "activityAlert").size() + overlaysNamed(view.get(), "updateAlert").size(), 0);
        // Made only now, so that pushes during the start are not counted with those that the
        // dialog causes.
        QSignalSpy pushes(GoSplitRouters::instance(), &GoSplitRouters::pushRequested);

        // The ended token is put in place after the start, so it is met by the two requests below
        // and not by the launch.
        AppGlobal::appBox->put("vexa_token", QStringLiteral("ended"));
        Awaiter<ApiReply> user, contacts;
        // Both requests are sent before either is waited for, so that their answers meet the ended
        // login together. Waiting for the first before sending the second would test two separate
        // endings.
        reqUserInfo(nullptr, user.callback());
        reqContactList(nullptr, contacts.callback());
        QVERIFY(user.wait());
        QVERIFY(contacts.wait());
        QCOMPARE(user.value()->msg, TokenExpiry::message);
        QCOMPARE(contacts.value()->msg, TokenExpiry::message);
        QTRY_COMPARE(overlaysNamed(view.get(), "showDialog").size(), 1);
        QQuickItem *dialog = overlaysNamed(view.get(), "showDialog").first();
        // The wait also gives a second dialog time to appear, which is why the count is taken
        // again after it.
        QTest::qWait(350); // the dialog's entrance
        QCOMPARE(overlaysNamed(view.get(), "showDialog").size(), 1);
        // With no cancel button, confirming is the choice offered, and it leads to the login page.
        QCOMPARE(findItem(dialog, "dialogCancel")->isVisible(), false);
        QQuickItem *confirm = findItem(dialog, "dialogConfirm");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, confirm->mapToScene(QPointF(5, 5)).toPoint());

        QTRY_COMPARE(depth(view.get()), 2);
        QCOMPARE(topRoute(view.get()), QStringLiteral("mineloginpage"));
        QTest::qWait(300);
        QCOMPARE(depth(view.get()), 2);
        QCOMPARE(loginPagesOpened(pushes), 1);
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
    }

    // A damaged main box: the program starts anew as a guest and tells where the old box is.
    void damagedMainBoxIsTold()
    {
        // The box is damaged in a callback that receives the data folder, because the damage has
        // to be there before the main box is opened; damage done later would not be met by the
        // start.
        ClientFixture client({}, [](const QString &dir) {
            DamagedFiles::damage(DamagedFiles::writeSoundBox(dir, "vexabox"), DamagedFiles::Damage::RandomBytes);
        });
        client.startServer();
        auto view = openLaunchScreen();
        QTRY_VERIFY(!overlaysNamed(view.get(), "noticeToast").isEmpty());
        const QString notice = findItem(overlaysNamed(view.get(), "noticeToast").first(), "noticeText")->property("text").toString();
        // The notice must begin with the set text and name both the folder and the kept file, so
        // that the user can find the old data. Only the beginning of the file name is compared, as
        // the rest varies.
        QVERIFY2(notice.startsWith(Utils::txt("bdsjsh")) && notice.contains(client.dataDir()) && notice.contains("vexabox-damaged-"),
                 qPrintable(notice));
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "desktopShell"), 10000);
        saveScreenshot(view.get(), "damaged-box-notice");
        UiUtils::instance()->closeAllOverlays();
    }

    // The box is new and holds no "adsmap", so there is no advert to show and the shell follows
    // without a tap.
    void withoutAdvertTheShellComesAtOnce()
    {
        ClientFixture client;
        client.startServer();
        auto view = openLaunchScreen();
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "desktopShell"), 10000);
        QVERIFY(!findItem(view->rootObject(), "advertView")->isVisible());
        // The configuration was kept for the next start, and its launch advert fetched.
        QCOMPARE(AppGlobal::appBox->list("lines_url"), AppGlobal::apiLines);
        // The advert may arrive after the shell is up, so its entry is waited for, while the lines
        // are compared at once.
        QTRY_VERIFY(AppGlobal::appBox->contains("adsmap"));
        QVERIFY(AppGlobal::appBox->map("adsmap").contains("id"));
        UiUtils::instance()->closeAllOverlays();
    }

    void storedAdvertCountsDownThenLetsThrough()
    {
        ClientFixture client;
        VexaServer &server = client.startServer();
        // The stored advert must be in the box before the page opens, as the start decides from it
        // whether to show one. Its picture comes from the local server's first port.
        AppGlobal::appBox->put("adsmap", QVariantMap{{"image", server.config().baseUrl(server.config().ports[0]) + "/media/x.jpg"},
                                                     {"url", ""}});
        auto view = openLaunchScreen();
        QObject *state = startupState(view.get());
        QVERIFY(state);
        // Shortens a step to 60 ms, so the six numbers pass in about 360 ms, well inside the 3000
        // ms allowed below.
        state->setProperty("tickInterval", 60);
        QStringList shown;
        QQuickItem *pillText = findItem(view->rootObject(), "countdownText");
        // Adds a text only when the advert is visible and the text differs from the last one. At a
        // look every 5 ms a step of 60 ms is seen about twelve times but listed once, so "6", "6",
        // "5" becomes "6", "5".
        auto record = [&] {
            const QString text = pillText->property("text").toString();
            if (findItem(view->rootObject(), "advertView")->isVisible() && (shown.isEmpty() || shown.last() != text))
                shown << text;
        };
        // Every step of the countdown, as the pill shows it (a step lasts 60 ms here).
        QTimer poll;
        connect(&poll, &QTimer::timeout, record);
        poll.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "advertView")->isVisible(), 10000);
        // Called once directly so that the list has an entry before shown.last() is used; last()
        // on an empty list is not allowed.
        record();
        QQuickItem *pill = findItem(view->rootObject(), "countdownPill");
        const QPoint pillCentre = pill->mapToScene(QPointF(pill->width() / 2, pill->height() / 2)).toPoint();

        // A tap before the end does nothing.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, pillCentre);
        QVERIFY(findItem(view->rootObject(), "advertView")->isVisible());
        // The comma runs record() before each comparison, so the final text is noticed even if the
        // timer has not fired since it changed.
        QTRY_VERIFY_WITH_TIMEOUT((record(), shown.last() == Utils::txt("tggg")), 3000);
        // The whole list is compared, so a skipped number, a repeated one or a "0" before the
        // final text fails.
        QCOMPARE(shown, (QStringList{"6", "5", "4", "3", "2", "1", Utils::txt("tggg")}));
        saveScreenshot(view.get(), "launch-advert");
        // The advert never leaves by itself; the pill lets the user through.
        QTest::qWait(200);
        QVERIFY(findItem(view->rootObject(), "advertView")->isVisible());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, pillCentre);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "desktopShell"), 10000);
        UiUtils::instance()->closeAllOverlays();
    }

    void updateAlertButtons_data()
    {
        QTest::addColumn<bool>("compulsory");
        QTest::newRow("optional") << false;
        QTest::newRow("compulsory") << true;
    }
    void updateAlertButtons()
    {
        QFETCH(bool, compulsory);
        ClientFixture client;
        auto view = openLaunchScreen();
        QStringList actions;
        VersionModel version;
        version.version = "1.4.1";
        // The callback adds each action to one list, so the later comparisons check the order and
        // the number of actions as well as their names.
        UpdateSysAlert::views().update(version, compulsory, {"一", "二", "三"},
                                       [&](const QString &action) { actions << action; });
        QTRY_VERIFY(findItem(view->rootObject(), "updateAlert"));
        QQuickItem *alert = findItem(view->rootObject(), "updateAlert");
        QQuickItem *later = findItem(alert, "updateLater");
        QQuickItem *now = findItem(alert, "updateNow");
        QCOMPARE(later->isVisible(), !compulsory);
        if (compulsory) {
            // When the other button is hidden, the remaining one must move to the middle. In a
            // view 1138 wide the middle is 569, so a centre between 567.5 and 570.5 passes; the
            // margin allows for rounding.
            const qreal centre = now->mapToScene(QPointF(now->width() / 2, 0)).x();
            QVERIFY(qAbs(centre - view->width() / 2.0) < 1.5);
        }
        saveScreenshot(view.get(), compulsory ? "update-compulsory" : "update-optional");
        // The site link leaves the alert open; "ljgx" closes it on the desktop, even compulsory.
        QQuickItem *site = findItem(alert, "updateSite");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, site->mapToScene(QPointF(site->width() / 2, site->height() / 2)).toPoint());
        QTRY_COMPARE(actions, QStringList{"site"});
        QVERIFY(findItem(view->rootObject(), "updateAlert"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, now->mapToScene(QPointF(now->width() / 2, now->height() / 2)).toPoint());
        QTRY_COMPARE(actions, (QStringList{"site", "update"}));
        // A closed alert may be destroyed or only hidden, so either counts as closed.
        QTRY_VERIFY(!findItem(view->rootObject(), "updateAlert") || !findItem(view->rootObject(), "updateAlert")->isVisible());
    }

    void activityAlertTapAndBackdrop()
    {
        ClientFixture client;
        auto view = openLaunchScreen();
        AlertAdsModel advert;
        advert.width = 200;
        advert.height = 300;
        QList<bool> closes;
        // The callback's value tells how the alert was closed: true for a tap on the picture,
        // false for one on the backdrop. The alert is shown twice, since each way of closing ends
        // it.
        const auto show = [&] { UpdateSysAlert::views().activity(advert, [&](bool tapped) { closes << tapped; }); };
        show();
        QTRY_VERIFY(findItem(view->rootObject(), "activityAlert"));
        QQuickItem *picture = findItem(findItem(view->rootObject(), "activityAlert"), "activityPicture");
        // The picture takes the advert's own width of 200.
        QCOMPARE(picture->width(), 200.0);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, picture->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_COMPARE(closes, QList<bool>{true});
        QTRY_VERIFY(!findItem(view->rootObject(), "activityAlert") || !findItem(view->rootObject(), "activityAlert")->isVisible());
        show();
        // Visibility is checked too, because the first alert may still exist in a hidden state and
        // would satisfy a search by name alone.
        QTRY_VERIFY(findItem(view->rootObject(), "activityAlert") && findItem(view->rootObject(), "activityAlert")->isVisible());
        // The window's corner lies outside the picture, so this tap reaches the backdrop.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(closes, (QList<bool>{true, false}));
    }
};

// Announces one text with a web address and one with ready-made markup, then reads what the
// alert's items really hold. Only the address may become a link; a file link written into the text
// must not.
void TestLaunch::announcementLinksOnlyItsWebAddresses()
{
    ClientFixture client;
    auto view = openLaunchScreen();
    int closed = 0;
    UpdateSysAlert::views().announce({QStringLiteral("详情见 https://vexa.example/n?a=1 。"), QStringLiteral("<a href=\"file:///etc\">x</a>")},
                                     [&] { ++closed; });
    QTRY_VERIFY(findItem(view->rootObject(), "announceAlert"));
    QStringList texts;
    // Visits the whole item tree and collects the text of items that have a textFormat property,
    // which sets text elements apart from other items with a "text". It is a std::function because
    // a lambda held by auto could not call itself by name.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        const QVariant text = item->property("textFormat").isValid() ? item->property("text") : QVariant();
        if (text.isValid())
            texts << text.toString();
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(findItem(view->rootObject(), "announceAlert"));
    const QString all = texts.join('\n');
    // The query "?a=1" must be inside the link, while the space and the full stop after it must
    // stay out, which the closing quote in the expected string proves.
    QVERIFY2(all.contains("href=\"https://vexa.example/n?a=1\""), qPrintable(all));
    QVERIFY2(!all.contains("href=\"file:"), qPrintable(all)); // markup in the text is shown, not followed
    QQuickItem *confirm = findItem(findItem(view->rootObject(), "announceAlert"), "announceConfirm");
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, confirm->mapToScene(QPointF(10, 10)).toPoint());
    QTRY_COMPARE(closed, 1);
}

// The views need a GUI application, which this macro creates before it runs the tests.
QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
