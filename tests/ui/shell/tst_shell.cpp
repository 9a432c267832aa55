/*
 * Drives one real program window against a local reference server and checks what a user sees:
 * tabs, routes, dialogs, editors and notices. The engine, server and window are built once and
 * shared by the tests, so state carries over from one to the next: cleanup() closes overlays and
 * unwinds the page stack, but it does not reselect a tab. Tests push pages through GoSplitRouters
 * or by synthetic clicks, then read the outcome from the stack's depth and its current item. Waits
 * come in two kinds: QTRY macros poll for a change that must happen, and fixed qWait calls give an
 * unwanted change time to show itself.
 */
#include "app/app_global.h"
#include "common/engine_setup.h"
#include "store/base_store.h"
#include "store/draft_keeper.h"
#include "store/kv_box.h"
#include "store/util_eventbus.h"
#include "client_fixture.h"
#include "common/go_split_routers.h"
#include "json_text.h"
#include "quick_find.h"
#include "screenshots.h"
#include "test_http_server.h"
#include "web_engine_first.h"
#include "common/style_theme.h"
#include "common/alerts/update_sys_alert.h"
#include "common/ui_utils.h"
#include "app/utils.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Main.qml is loaded from the Vexa module's resources. For a statically linked QML module this
// macro references the plugin class, so the linker keeps it and its types get registered.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// Replaces the program's current user at run time. Text that does not parse as a JSON object
// reaches fromJson as an empty object, and the result is dereferenced, so pass only JSON that
// yields a model.
void setUser(const QByteArray &json)
{
    BaseStore::instance().setUser(*UserModel::fromJson(QJsonDocument::fromJson(json).object()));
}

// A missing item gives an empty string instead of a crash, so a comparison with real text fails
// readably. Don't compare the result with an empty string: a missing item would pass too.
QString textOf(QQuickItem *root, const QString &name)
{
    QQuickItem *item = findItem(root, name);
    return item ? item->property("text").toString() : QString();
}
} // namespace

// The real program window against the reference server, rendered headless.
class TestShell : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Declared after m_client, so it is also destroyed before it if cleanupTestCase() did not run
    // to its end.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Not owned: it is the engine's root object and is gone once m_engine is reset.
    QQuickWindow *m_window = nullptr;
    // Milliseconds from the first sight of the desktop shell to the first sight of the tab view,
    // measured in initTestCase() and judged in homeTabShowsWithoutATap().
    qint64 m_shellAfterMs = 0;
    // True if the tab view was already there at the moment the shell was first seen.
    bool m_tabsWithShell = false;
    // Addresses that reached the shared URL opener. It is not emptied between tests, so an empty
    // list means that no test so far has sent an address outside through it.
    QList<QUrl> m_opened;

    // Searched anew on each call, and depth() and top() use the result without a null check, so
    // they may be called only once the tab view and its stack exist.
    QQuickItem *stack() { return findItem(m_window, "splitStack"); }
    // 1 means that only the tab view is there; each opened page adds one.
    int depth() { return stack()->property("depth").toInt(); }
    // The page or tab view now shown. Searches start here when an object name, such as composeTap,
    // can occur in several pages.
    QQuickItem *top() { return stack()->property("currentItem").value<QQuickItem *>(); }

private slots:
    // Runs once before the tests. The server has to be up before Main.qml loads, since the shell
    // appears only after the program has found it.
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        EngineSetup::prepare(m_engine.get());
        // Started before the load so that both readings below share one origin; only their
        // difference is kept.
        QElapsedTimer timer;
        timer.start();
        m_engine->load(QUrl("qrc:/Vexa/Main.qml"));
        QCOMPARE(m_engine->rootObjects().size(), 1);
        // The size check above makes first() valid: with no root object the function has already
        // returned.
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Outside addresses are recorded, not handed to the system.
        UiUtils::instance()->setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        // Polling runs the event loop, which the program needs in order to reach the server and
        // build the shell.
        QTRY_VERIFY_WITH_TIMEOUT(findItem(m_window, "desktopShell"), 10000);
        const qint64 shellAt = timer.elapsed();
        // Read before the next QTRY macro, because that runs the event loop again and could let
        // the tab view appear first.
        m_tabsWithShell = findItem(m_window, "tabView") != nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(findItem(m_window, "tabView"), 5000);
        m_shellAfterMs = timer.elapsed() - shellAt;
    }
    void cleanupTestCase()
    {
        // The opener set in initTestCase() captures this object, so it is taken out before the
        // object goes away.
        UiUtils::instance()->setUrlOpener({});
        // The QML side goes first, while the client fixture it talks to still exists.
        m_engine.reset();
        m_client.reset();
    }
    // Runs after each test function and each data row, failed ones included, so a test may return
    // early and leave pages or overlays open.
    void cleanup()
    {
        UiUtils::instance()->closeAllOverlays();
        QTRY_COMPARE(overlaysNamed(m_window, "showDialog").size(), 0);
        // Pops one page per round until only the tab view is left. The short wait after each pop
        // runs the event loop before the depth is read again.
        while (depth() > 1)
            GoSplitRouters::instance()->splitPopView(), QTest::qWait(10);
        // Let a page that is leaving finish its transition: it still covers the stack until then.
        QTRY_VERIFY(!stack()->property("busy").toBool());
    }

    // Judges the values taken in initTestCase(), and expects home still selected and nothing
    // pushed, so it belongs at the start of the run.
    void homeTabShowsWithoutATap()
    {
        // About half a second after the shell stands, not at once. (A lower bound on the delay
        // would measure the machine's load: the shell is only seen when the event loop runs.)
        QVERIFY(!m_tabsWithShell);
        // Only an upper limit. On failure the message holds the measured milliseconds.
        QVERIFY2(m_shellAfterMs < 1500, qPrintable(QString::number(m_shellAfterMs)));
        QCOMPARE(depth(), 1);
        QCOMPARE(top()->property("tabIndex").toInt(), 0);
        QCOMPARE(m_window->title(), Utils::txt("apbt"));
        QVERIFY(findItem(m_window, "rightModule"));
        // The side column lists the server's contact groups.
        QTRY_VERIFY(findItem(top(), "contactCard"));
        // The placeholder item exists even when there are contacts, so its visibility is checked
        // and not its presence.
        QVERIFY(!findItem(top(), "contactNoData")->isVisible());
    }

    // The home tab's page area is inset by the theme's margin, while tab 4 must start at x = 0.
    // Both use the same object name, so the second lookup is limited to the current tab.
    void mineTabHasNoSidePadding()
    {
        const qreal margin = StyleTheme::instance()->margin();
        QCOMPARE(findItem(m_window, "tabPageArea")->x(), margin);
        QQuickItem *mine = findItem(m_window, "railEntry4");
        // mouseClick() takes window coordinates, so a point inside the entry, half its width
        // across and 10 down, is mapped to the scene first.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, mine->mapToScene(QPointF(mine->width() / 2, 10)).toPoint());
        QTRY_COMPARE(top()->property("tabIndex").toInt(), 4);
        QCOMPARE(findItem(top(), "tabPageArea")->x(), 0.0);
        // Goes back to home because cleanup() leaves the selected tab alone and later tests expect
        // tab 0.
        QQuickItem *home = findItem(m_window, "railEntry0");
        QTest::mouseClick(m_window, Qt::LeftButton, {}, home->mapToScene(QPointF(home->width() / 2, 10)).toPoint());
        QTRY_COMPARE(top()->property("tabIndex").toInt(), 0);
    }

    void routesOpenPagesAndBackStopsAtTheFirst()
    {
        // An unknown route still pushes a page: the empty page, titled with the not-found text.
        GoSplitRouters::instance()->prepJumpRoute("/nosuchpage/1");
        QTRY_COMPARE(depth(), 2);
        QCOMPARE(top()->objectName(), QStringLiteral("emptyPage"));
        QCOMPARE(textOf(top(), "navTitle"), Utils::txt("404ym"));
        // A web address opens inside the program, with the page's title in the bar.
        TestHttpServer web;
        web.on("/a.html", TestHttpServer::Response{200, "<title>In the app</title>", "text/html"});
        GoSplitRouters::instance()->prepJumpRoute(QStringLiteral("/web/") + QString::fromLatin1(QUrl::toPercentEncoding(web.url("/a.html"))));
        QTRY_COMPARE(depth(), 3);
        QCOMPARE(top()->property("address").toString(), web.url("/a.html"));
        // The bar's title comes from the loaded document, so this waits for the web engine to
        // start and fetch the page, hence the long limit.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(top(), "navTitle"), QStringLiteral("In the app"), 30000);
        // Shows that the web address was not passed on to the URL opener.
        QVERIFY(m_opened.isEmpty());
        GoSplitRouters::instance()->prepJumpRoute(""); // nothing
        // The depth is already 3, so a polling check would pass at once. The fixed wait gives a
        // wrongly opened page time to appear.
        QTest::qWait(50);
        QCOMPARE(depth(), 3);

        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(depth(), 2);
        // The leaving page must finish its transition before the arrow of the page below can take
        // a click.
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QQuickItem *back = findItem(top(), "backArrow");
        QVERIFY(back && back->isVisible());
        QTest::mouseClick(m_window, Qt::LeftButton, {}, back->mapToScene(QPointF(5, 5)).toPoint());
        QTRY_COMPARE(depth(), 1);
        // Two more back actions at depth 1, one through the router and one by key. Neither may
        // remove the last item.
        GoSplitRouters::instance()->splitPopView();
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTest::qWait(100);
        QCOMPARE(depth(), 1); // the tab view stays
    }

    // A page that closes itself while another page covers it (a post the server refuses: its
    // notice ends after the user opened another page) never takes the page above; going back
    // from that page passes it by, to the page under both.
    void pageClosedWhileCoveredIsPassedBy()
    {
        GoSplitRouters::instance()->prepJumpRoute("/hometopicdetailpage/999999");
        QTRY_COMPARE(depth(), 2);
        // Kept so that the page can still be watched after another one covers it; top() will no
        // longer return it.
        QQuickItem *refused = top();
        GoSplitRouters::instance()->prepJumpRoute("/nosuchpage/1");
        QTRY_COMPARE(depth(), 3);
        QQuickItem *covering = top();
        // The page marks itself closed while it stays in the stack. The refusal has to arrive and
        // its notice has to end first, so the limit is generous.
        QTRY_VERIFY_WITH_TIMEOUT(refused->property("closed").toBool(), 20000);
        // Time for a wrong pop to show: the depth must stay 3 with the same covering page on top.
        QTest::qWait(200);
        QCOMPARE(depth(), 3);
        QCOMPARE(top(), covering);
        QTest::keyClick(m_window, Qt::Key_Escape);
        // One Escape takes the depth from 3 to 1, because the closed page at position 2 is skipped
        // along with the covering one.
        QTRY_COMPARE(depth(), 1);
        QCOMPARE(top()->property("tabIndex").toInt(), 0);
    }

    // The same tap has three outcomes that depend on the user: an empty username brings the login
    // question, allow 0 shows the server's message, and allow 1 opens the editor. The user is
    // swapped in the store without reloading the page.
    void composeBlockOutcomes()
    {
        QQuickItem *compose = findItem(top(), "composeTap");
        // Worked out once and reused for three taps, which holds because the home tab comes back
        // to the same place after each page closes.
        const QPoint tap = compose->mapToScene(QPointF(compose->width() / 2, 20)).toPoint();

        setUser(jsonText("{'username':''}"));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, tap);
        QTRY_COMPARE(overlaysNamed(m_window, "showDialog").size(), 1);
        QQuickItem *dialog = overlaysNamed(m_window, "showDialog").first();
        QVERIFY(findItem(dialog, "dialogCancel")->isVisible());
        QQuickItem *confirm = findItem(dialog, "dialogConfirm");
        QTRY_VERIFY(confirm->scale() > 0.99 || confirm->opacity() > 0.99);
        // The check above can pass before the entrance is over, as either value is enough, so this
        // wait lets the button reach its final place before its position is mapped.
        QTest::qWait(350); // the dialog's entrance
        QTest::mouseClick(m_window, Qt::LeftButton, {}, confirm->mapToScene(QPointF(5, 5)).toPoint());
        QTRY_COMPARE(depth(), 2); // the login page
        QTest::qWait(250);
        saveScreenshot(m_window, "login-from-prompt");
        QCOMPARE(top()->property("routeName").toString(), QStringLiteral("mineloginpage"));
        GoSplitRouters::instance()->splitPopView();
        QTRY_COMPARE(depth(), 1);
        // The next tap would land on the leaving page if it came before the transition ended.
        QTRY_VERIFY(!stack()->property("busy").toBool());

        setUser(jsonText("{'username':'demo','create_content':{'allow':0,'msg':'暂不能投稿'}}"));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, tap);
        QTRY_COMPARE(overlaysNamed(m_window, "noticeToast").size(), 1);
        QCOMPARE(textOf(overlaysNamed(m_window, "noticeToast").first(), "noticeText"), QStringLiteral("暂不能投稿"));
        // A refused user gets the notice only; no page is pushed.
        QCOMPARE(depth(), 1);

        setUser(jsonText("{'username':'demo','create_content':{'allow':1}}"));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, tap);
        QTRY_COMPARE(depth(), 2);
        QCOMPARE(top()->property("routeName").toString(), QStringLiteral("homeeditorpage"));
        GoSplitRouters::instance()->splitPopView();
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());

        // On the community tab the same user goes to the new-post page.
        QQuickItem *community = findItem(m_window, "railEntry1");
        QTest::mouseClick(m_window, Qt::LeftButton, {}, community->mapToScene(QPointF(community->width() / 2, 10)).toPoint());
        QTRY_COMPARE(top()->property("tabIndex").toInt(), 1);
        QQuickItem *communityCompose = findItem(top(), "composeTap");
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          communityCompose->mapToScene(QPointF(communityCompose->width() / 2, 20)).toPoint());
        QTRY_COMPARE(depth(), 2);
        // Ends with the community tab selected. cleanup() pops the post page but does not go back
        // to home, so later tests must not assume tab 0.
        QCOMPARE(top()->property("routeName").toString(), QStringLiteral("communitypostpage"));
    }

    void dialogWithoutCancelHasOneCentredButton()
    {
        // Written by the callback through a reference, so the dialog has to be gone before this
        // function returns.
        bool confirmed = false;
        // An empty cancel text is what makes the dialog a one-button one.
        UiUtils::instance()->showDialog(QStringLiteral("正文"), QString(), std::function<void()>([&] { confirmed = true; }));
        QTRY_COMPARE(overlaysNamed(m_window, "showDialog").size(), 1);
        QQuickItem *dialog = overlaysNamed(m_window, "showDialog").first();
        QTest::qWait(350);
        QVERIFY(!findItem(dialog, "dialogCancel")->isVisible());
        saveScreenshot(m_window, "dialog");
        QQuickItem *box = findItem(dialog, "dialogBox");
        QQuickItem *confirm = findItem(dialog, "dialogConfirm");
        // Both centres are mapped to scene coordinates, since box and button have different
        // parents or offsets. A box at x = 400 and 300 wide has its centre at 550, and so has a
        // button at 450 that is 200 wide.
        const qreal boxCentre = box->mapToScene(QPointF(box->width() / 2, 0)).x();
        const qreal buttonCentre = confirm->mapToScene(QPointF(confirm->width() / 2, 0)).x();
        // Allows for rounding: centres at 550 and 551 pass, 550 and 552 do not.
        QVERIFY2(qAbs(boxCentre - buttonCentre) < 1.5, qPrintable(QString("%1 vs %2").arg(boxCentre).arg(buttonCentre)));
        // The backdrop does not close it.
        QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(50);
        QCOMPARE(overlaysNamed(m_window, "showDialog").size(), 1);
        QTest::mouseClick(m_window, Qt::LeftButton, {}, confirm->mapToScene(QPointF(5, 5)).toPoint());
        QTRY_VERIFY(confirmed);
        QTRY_COMPARE(overlaysNamed(m_window, "showDialog").size(), 0);
    }

    // Enter answers a question as its confirm button, from the main keys or the keypad; an
    // overlay without a default action (a loading overlay) lets the key pass and stays.
    void enterConfirmsAQuestion_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::newRow("question, Return") << "dialog" << int(Qt::Key_Return);
        QTest::newRow("question with cancel, keypad Enter") << "cancellable dialog" << int(Qt::Key_Enter);
        QTest::newRow("loading overlay") << "gif" << int(Qt::Key_Return);
    }
    void enterConfirmsAQuestion()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        // Collects what the callbacks report, in order, so a second report shows up as well as a
        // wrong one.
        QStringList heard;
        UiUtils *utils = UiUtils::instance();
        if (kind == "dialog")
            utils->showDialog(QStringLiteral("正文"), QString(), std::function<void()>([&] { heard << "confirmed"; }));
        else if (kind == "cancellable dialog")
            utils->showDialog(QStringLiteral("正文"), Utils::txt("quxao"),
                              std::function<void(bool)>([&](bool confirmed) { heard << (confirmed ? "confirmed" : "closed"); }));
        else
            utils->startGif(Utils::txt("jzz"));
        // Both dialog kinds share one object name; only the loading overlay has its own.
        const QString name = kind == "gif" ? "loadingOverlay" : "showDialog";
        QTRY_COMPARE(overlaysNamed(m_window, name).size(), 1);
        QTest::keyClick(m_window, Qt::Key(key));
        // The overlay has no callback to record, so the proof is that it is still there after a
        // wait. It is then closed by hand.
        if (kind == "gif") {
            QTest::qWait(100);
            QCOMPARE(overlaysNamed(m_window, name).size(), 1);
            utils->closeAllOverlays();
            QTRY_COMPARE(overlaysNamed(m_window, name).size(), 0);
            return;
        }
        QTRY_COMPARE(overlaysNamed(m_window, name).size(), 0);
        // The list must hold exactly one "confirmed": an extra call or a "closed" fails.
        QCOMPARE(heard, QStringList{"confirmed"});
    }

    // While a modal overlay is open the page under it stays: Escape belongs to the overlay
    // (it closes one that the user may dismiss, as its own cancel control would) and the mouse's
    // back button does nothing. A notice holds nothing.
    void backActionsUnderOverlays_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");       // the overlay's objectName
        QTest::addColumn<bool>("escapeCloses");
        QTest::addColumn<QString>("escapeAction"); // what the overlay's owner hears on Escape
        QTest::newRow("dialog without cancel") << "dialog" << "showDialog" << false << "";
        QTest::newRow("dialog with cancel") << "cancellable dialog" << "showDialog" << true << "closed";
        QTest::newRow("loading overlay") << "gif" << "loadingOverlay" << false << "";
        QTest::newRow("activity alert") << "activity" << "activityAlert" << true << "cancel";
        QTest::newRow("compulsory update") << "compulsory update" << "updateAlert" << false << "";
        QTest::newRow("optional update") << "optional update" << "updateAlert" << true << "later";
        QTest::newRow("announcement") << "announce" << "announceAlert" << true << "close";
    }
    void backActionsUnderOverlays()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, escapeCloses);
        QFETCH(QString, escapeAction);
        // Puts a page above the tab view, so a back action that slips past the overlay shows as a
        // drop from 2 to 1. At depth 1 it would go unseen.
        GoSplitRouters::instance()->prepJumpRoute("/nosuchpage/1");
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());

        QStringList heard;
        UiUtils *utils = UiUtils::instance();
        // Used by the update alert, which reports its action as text. The other kinds turn their
        // own callbacks into the same words.
        const auto record = [&](const QString &action) { heard << action; };
        VersionModel version;
        version.version = "9.9.9";
        if (kind == "dialog")
            utils->showDialog(QStringLiteral("正文"), QString(), std::function<void()>([&] { heard << "confirmed"; }));
        else if (kind == "cancellable dialog")
            utils->showDialog(QStringLiteral("正文"), Utils::txt("quxao"),
                              std::function<void(bool)>([&](bool confirmed) { heard << (confirmed ? "confirmed" : "closed"); }));
        else if (kind == "gif")
            utils->startGif(Utils::txt("jzz"));
        else if (kind == "activity")
            UpdateSysAlert::views().activity(AlertAdsModel(), [&](bool tapped) { heard << (tapped ? "tap" : "cancel"); });
        else if (kind.endsWith("update"))
            UpdateSysAlert::views().update(version, kind.startsWith("compulsory"), {"一"}, record);
        else if (kind == "announce")
            UpdateSysAlert::views().announce({QStringLiteral("公告")}, [&] { heard << "close"; });
        QTRY_COMPARE(overlaysNamed(m_window, name).size(), 1);

        // The back button, on the backdrop, leaves both the overlay and the page.
        QTest::mouseClick(m_window, Qt::BackButton, {}, QPoint(700, 60));
        // Nothing is expected to change, so there is no condition to poll for; the checks below
        // need a fixed delay.
        QTest::qWait(100);
        QCOMPARE(overlaysNamed(m_window, name).size(), 1);
        QCOMPARE(depth(), 2);
        QCOMPARE(heard, QStringList());

        QTest::keyClick(m_window, Qt::Key_Escape);
        // Polls when the overlay should close. When it should stay, its count is already 1 and
        // polling would pass before the key had any effect.
        if (escapeCloses)
            QTRY_COMPARE(overlaysNamed(m_window, name).size(), 0);
        else
            QTest::qWait(100);
        QCOMPARE(overlaysNamed(m_window, name).size(), escapeCloses ? 0 : 1);
        // A closing Escape must report its action exactly once, and an ignored one must report
        // nothing. For the optional update the list is {"later"}.
        QCOMPARE(heard, escapeCloses ? QStringList{escapeAction} : QStringList());
        QCOMPARE(depth(), 2);

        // With the overlay gone, or beside a mere notice, Escape goes back again.
        utils->closeAllOverlays();
        QTRY_COMPARE(overlaysNamed(m_window, name).size(), 0);
        utils->showText(QStringLiteral("提示"));
        // The notice has to be on screen before the key is sent, or the case of Escape beside a
        // notice would not be tested.
        QTRY_COMPARE(overlaysNamed(m_window, "noticeToast").size(), 1);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        // The page has just been left by Escape, so a new one is opened to test the mouse's back
        // button on its own.
        GoSplitRouters::instance()->prepJumpRoute("/nosuchpage/2");
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QTest::mouseClick(m_window, Qt::BackButton, {}, QPoint(700, 60));
        QTRY_COMPARE(depth(), 1);
    }

    // The window's back actions go through the page: an editor holding unsaved text asks first
    // (Escape or the mouse's back button), a second Escape closes the question and stays, and
    // the answer leaves with the draft kept. Without text the page goes at once.
    void backActionsAskBeforeLeavingUnsavedText_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("titleField");
        QTest::addColumn<QString>("draft");
        QTest::addColumn<bool>("backButton");
        QTest::newRow("article editor, Escape") << "/homeeditorpage" << "editorTitle" << "article" << false;
        QTest::newRow("article editor, back button") << "/homeeditorpage" << "editorTitle" << "article" << true;
        QTest::newRow("new post, Escape") << "/communitypostpage" << "postTitle" << "post" << false;
        QTest::newRow("new post, back button") << "/communitypostpage" << "postTitle" << "post" << true;
    }
    void backActionsAskBeforeLeavingUnsavedText()
    {
        QFETCH(QString, route);
        QFETCH(QString, titleField);
        QFETCH(QString, draft);
        QFETCH(bool, backButton);
        const QString key = DraftKeeper::keyFor(draft);
        // Rows share drafts, as both article rows use the same key, and each row ends with a draft
        // saved. Without this the next editor could start with text in it.
        AppGlobal::appBox->remove(key);
        // Clears the draft on every way out, including the early return of a failed check.
        auto forget = qScopeGuard([&] { AppGlobal::appBox->remove(key); });
        // The row's back action. Only the two attempts to leave go through it; closing the open
        // question is tested with Escape in each row.
        const auto back = [&] {
            if (backButton)
                QTest::mouseClick(m_window, Qt::BackButton, {}, QPoint(700, 60));
            else
                QTest::keyClick(m_window, Qt::Key_Escape);
        };

        // Nothing typed: the page goes at once.
        GoSplitRouters::instance()->prepJumpRoute(route);
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        back();
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());

        GoSplitRouters::instance()->prepJumpRoute(route);
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        // Sets the field's text directly instead of typing it, which is enough to make the page
        // count as unsaved.
        findItem(top(), titleField)->setProperty("text", QStringLiteral("未保存的标题"));
        // The question belongs to the page and is shown and hidden rather than created, so this
        // pointer serves for both times it is asked.
        QQuickItem *question = findItem(top(), "leaveDialog");
        back();
        QTRY_VERIFY(question->isVisible());
        // The page must still be there a moment after the question appears, not just at the
        // instant it shows.
        QTest::qWait(100);
        QCOMPARE(depth(), 2);
        saveScreenshot(m_window, "leave-prompt-" + draft);
        // The back action on the open question closes it and the page stays.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!question->isVisible());
        QCOMPARE(depth(), 2);
        back();
        QTRY_VERIFY(question->isVisible());
        QQuickItem *keep = question->findChild<QQuickItem *>("editorDialogConfirm");
        QTest::mouseClick(m_window, Qt::LeftButton, {}, keep->mapToScene(QPointF(keep->width() / 2, keep->height() / 2)).toPoint());
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        // A new DraftKeeper over the same box reads what was stored, independent of the editor
        // page, which has already left.
        QCOMPARE(DraftKeeper(AppGlobal::appBox.get(), draft).draft().title, QStringLiteral("未保存的标题"));
    }

    // The new post page's topic row opens the chooser on the topic chosen so far; a tap on
    // another topic hands it back to the page and closes the chooser.
    void postTopicGoesThroughTheChooser()
    {
        // Starts without a stored post, so the topic shown later comes from the event fired below.
        AppGlobal::appBox->remove(DraftKeeper::keyFor("post"));
        auto forget = qScopeGuard([] { AppGlobal::appBox->remove(DraftKeeper::keyFor("post")); });
        GoSplitRouters::instance()->prepJumpRoute("/communitypostpage");
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        // Kept for comparison later: choosing a topic must return to this same page, not to a new
        // one.
        QQuickItem *post = top();
        // Sends the event that carries a chosen topic, which sets topic 2 without opening the
        // chooser. The page shows the name with "#" in front.
        UtilEventbus::instance().fire(EventbusClass("selectag", {{"data", QVariantMap{{"id", 2}, {"name", "摄影交流"}}}}));
        QTRY_COMPARE(textOf(post, "postTopicName"), QStringLiteral("#摄影交流"));
        QQuickItem *row = findItem(post, "postTopic");
        QTest::mouseClick(m_window, Qt::LeftButton, {}, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(!stack()->property("busy").toBool());
        QCOMPARE(top()->objectName(), QStringLiteral("classSelectPage"));
        // The id was sent as the number 2 and is compared as text, so either type in the property
        // passes.
        QCOMPARE(top()->property("selectedId").toString(), QStringLiteral("2"));
        // Both topics must be listed before the marks are checked; the list may take time to
        // arrive.
        QTRY_VERIFY_WITH_TIMEOUT(findItem(top(), "topic_2") && findItem(top(), "topic_3"), 20000);
        // Each row has its own mark under the same name, so the search is limited to the row.
        QVERIFY(findItem(findItem(top(), "topic_2"), "topicChosen")->isVisible());
        QVERIFY(!findItem(findItem(top(), "topic_3"), "topicChosen")->isVisible());
        QQuickItem *other = findItem(top(), "topic_3");
        QTest::mouseClick(m_window, Qt::LeftButton, {}, other->mapToScene(QPointF(other->width() / 2, other->height() / 2)).toPoint());
        QTRY_COMPARE(depth(), 2);
        QCOMPARE(top(), post);
        // The name of topic 3 is not fixed here, so the test asks only that the text changes and
        // keeps its "#".
        QTRY_VERIFY(textOf(post, "postTopicName") != QStringLiteral("#摄影交流"));
        QVERIFY(textOf(post, "postTopicName").startsWith("#"));
    }

    void emptyNoticeShowsItsDefault()
    {
        UiUtils::instance()->showText(QString());
        QTRY_COMPARE(overlaysNamed(m_window, "noticeToast").size(), 1);
        QCOMPARE(textOf(overlaysNamed(m_window, "noticeToast").first(), "noticeText"), Utils::txt("wzxx"));
        saveScreenshot(m_window, "notice");
        // It goes away by itself after its second.
        QTRY_COMPARE_WITH_TIMEOUT(overlaysNamed(m_window, "noticeToast").size(), 0, 3000);
    }

    void outsideAddressesOnlyForTheWeb_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        // The blanks around the address are deliberate: they must not stop it from opening.
        QTest::newRow("https") << "  https://example.com/a?b=1 " << true;
        QTest::newRow("http") << "http://example.com" << true;
        QTest::newRow("mail") << "mailto:help@example.com" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "someapp://run?cmd=x" << false;
        QTest::newRow("relative") << "page.html" << false;
        QTest::newRow("empty") << "" << false;
    }
    void outsideAddressesOnlyForTheWeb()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        // Local to the row, so each address is counted from zero and m_opened stays untouched.
        QList<QUrl> opened;
        UiUtils::instance()->setUrlOpener([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QCOMPARE(UiUtils::instance()->openURL(address), opens);
        // The return value alone is not enough: an accepted address must reach the opener exactly
        // once, a refused one not at all.
        QCOMPARE(opened.size(), opens ? 1 : 0);
        if (!opens) {
            QTRY_COMPARE(overlaysNamed(m_window, "noticeToast").size(), 1);
            QCOMPARE(textOf(overlaysNamed(m_window, "noticeToast").first(), "noticeText"), Utils::txt("wzcw"));
        }
        UiUtils::instance()->closeAllOverlays();
        // Puts the recording opener back, because the one above refers to a list that ends with
        // this function.
        UiUtils::instance()->setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
    }

    void screenshotLooksFinished()
    {
        const QImage shot = m_window->grabWindow();
        // The grabbed image is measured in device pixels, so this size holds at a scale factor of
        // 1.
        QCOMPARE(shot.size(), QSize(1138, 761));
        // The rail's light grey column, the white middle.
        QCOMPARE(shot.pixelColor(10, 10), QColor(0xF6, 0xF6, 0xF6));
        QCOMPARE(shot.pixelColor(600, 700), QColor(Qt::white));
        saveScreenshot(m_window, "shell");
        UiUtils::instance()->startGif(Utils::txt("jzz"));
        // Lets the overlay be drawn before the picture is taken.
        QTest::qWait(100);
        saveScreenshot(m_window, "loading-overlay");
        UiUtils::instance()->closeAllOverlays();
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
