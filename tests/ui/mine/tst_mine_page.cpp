/*
 * Drives the QML user center in a real view against a test server and checks what it shows and
 * which routes and dialogs its clicks bring up. Before each test or data row, init() returns to a
 * guest with a fresh store, so a test sets its own starting point with a token or a stored user
 * record. showPage() builds the page and waits for the first fetch; the tests then find items by
 * object name, click them and compare. Injected records are stored only after that fetch has
 * ended. One test loads the whole program instead, in both layouts.
 */
#include "account_pages.h"
#include "api_session.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "client_fixture.h"
#include "json_text.h"
#include "mine/mine_state.h"
#include "qml_view.h"
#include "records/user_model.h"
#include "screenshots.h"
#include "store/base_store.h"

#include "common/engine_setup.h"

#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

// Pulls a statically linked QML module into this executable; without the reference the linker may
// drop it and the import of Vexa below fails.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// The overlay layer is declared after the page, so it stacks above it and an open dialog gets the
// clicks first.
const QByteArray pageQml = R"QML(
import QtQuick
import Vexa
Item {
    width: pageWidth; height: 900
    MinePage { objectName: "page"; anchors.fill: parent }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";
} // namespace

// The user center against the reference server, as a guest and as an account: the head, the
// balances, the adverts, the entries and their routes, the unread badge.
class TestMinePage : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    QString m_demoToken;

    // Valid only between initTestCase() and cleanupTestCase(), as neither pointer is checked.
    VexaServer &server() { return *m_client->server(); }
    static QQuickItem *item(QQuickView *view, const char *name) { return findItem(view->rootObject(), name); }

    // The page once its first fetch has ended.
    std::unique_ptr<QQuickView> showPage(int width = 420)
    {
        // The width goes in twice, as the pageWidth the QML reads and as the size of the view, so
        // that both agree.
        auto view = showQml(pageQml, {{"pageWidth", width}}, QSize(width, 900));
        QObject *state = view->rootObject()->findChild<QObject *>("mineState");
        // Polls for up to 15 seconds. A missing state object or a timeout only warns, because
        // QVERIFY cannot be used in a function that returns a value; the view is returned either
        // way and the caller's checks decide.
        if (!state || !QTest::qWaitFor([state] { return !state->property("loading").toBool(); }, 15000))
            qWarning("the user center never finished loading");
        return view;
    }
    // An empty token means a guest. Call it before showPage(), so that the first fetch already
    // runs under the wanted identity.
    static void signIn(const QString &token)
    {
        if (token.isEmpty())
            AppGlobal::forgetToken();
        else
            AppGlobal::keepToken(token);
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        // One demo session serves the whole class; only its token is kept, and tests that need an
        // account hand it to signIn().
        m_demoToken = ApiSession::demo(m_client->startServer()).token();
    }
    void cleanupTestCase() { m_client.reset(); }
    // Qt Test runs this before every data row too, not just once per function. Without it a user
    // stored by one row, or the token kept by account(), would carry over into the next.
    void init()
    {
        UiUtils::instance()->closeAllOverlays();
        BaseStore::instance().reset();
        signIn(QString());
    }

    // A guest: the login link, ID 0 and balance 0; the community card asks to log in while the
    // gold card, the VIP banner and every entry open their pages at once.
    void guest()
    {
        PageEffects effects;
        auto view = showPage();
        QVERIFY(!item(view.get(), "mineLoading")->isVisible());
        QVERIFY(item(view.get(), "mineLoginLink")->isVisible());
        QCOMPARE(item(view.get(), "mineUid")->property("text").toString(), QStringLiteral("ID：0"));
        QCOMPARE(item(view.get(), "mineGoldCardValue")->property("text").toString(), txt("jinbye") + " 0");
        saveScreenshot(view.get(), QStringLiteral("mine-page-guest"));

        clickItem(view.get(), item(view.get(), "mineCommunityCard"));
        QTRY_COMPARE(effects.overlays("dialog").size(), 1);
        QCOMPARE(spansText(effects.overlays("dialog").first().value("content")), txt("zcyhcz"));
        QVERIFY(effects.routes.isEmpty());
        // The dialog has to go before the next clicks, since it lies above the page and could take
        // them.
        UiUtils::instance()->closeAllOverlays();

        clickItem(view.get(), item(view.get(), "mineLoginLink"));
        clickItem(view.get(), item(view.get(), "mineGoldCard"));
        clickItem(view.get(), item(view.get(), "mineVipBanner"));
        // Comparing the whole list catches a missing, repeated or misplaced route, not only a
        // wrong one.
        QCOMPARE(effects.routes, (QStringList{"/mineloginpage", "/minegoldcenterpage", "/minevipcenterpage"}));
    }

    // Every entry of the grid, in its order, opens its page.
    void entryRoutes()
    {
        PageEffects effects;
        auto view = showPage();
        const QList<QQuickItem *> cells = visibleItemsNamed(view->rootObject(), QStringLiteral("mineEntry"));
        QCOMPARE(cells.size(), 10);
        // The routes are only collected while the page stays in place, so all the cells can be
        // clicked in one view.
        for (QQuickItem *cell : cells)
            clickItem(view.get(), cell);
        QCOMPARE(effects.routes,
                 (QStringList{"/minebloggerpage", "/minecollectpage", "/minefollowpage", "/minesubscribepage",
                              "/mineservicepage", "/minerepliedcomments_page", "/minenorquestionpage",
                              "/minesharepage", "/minecontributionpage", "/minecontributionincomepage"}));
    }

    // An account: its nickname and its real balance, no login link; the head opens the
    // settings and the community card the user's club.
    void account()
    {
        signIn(m_demoToken);
        // The expected balance is asked of the server in a separate session, so it does not depend
        // on the client's own parsing or store.
        const qint64 money = ApiSession(server(), m_demoToken).userColumn(QStringLiteral("money"));
        PageEffects effects;
        auto view = showPage();
        const auto &user = BaseStore::instance().user();
        // A failed check returns from the test here, which keeps the lines below from
        // dereferencing a missing user.
        QVERIFY(user && !user->isGuest());
        QVERIFY(!item(view.get(), "mineLoginLink")->isVisible());
        QCOMPARE(item(view.get(), "mineNickname")->property("text").toString(), user->nickname);
        QCOMPARE(item(view.get(), "mineUid")->property("text").toString(), QStringLiteral("ID：%1").arg(user->uid));
        QCOMPARE(item(view.get(), "mineGoldCardValue")->property("text").toString(),
                 txt("jinbye") + " " + QString::number(money));
        // The demo server's navigation adverts: ad2 and ad1 below the large one.
        QCOMPARE(visibleItemsNamed(view->rootObject(), QStringLiteral("mineSmallAd")).size(), 2);
        QVERIFY(item(view.get(), "mineBigAd")->isVisible());
        QTest::qWait(300);
        saveScreenshot(view.get(), QStringLiteral("mine-page-user"));

        // The click lands on the ID text but must open the route of the head, so the text may not
        // swallow it.
        clickItem(view.get(), item(view.get(), "mineUid"));
        clickItem(view.get(), item(view.get(), "mineCommunityCard"));
        QCOMPARE(effects.routes, (QStringList{"/minesetpage", "/minecommunitypage"}));
        QVERIFY(effects.overlays("dialog").isEmpty());
    }

    // The user center follows the stored user: a new nickname shows without a refetch.
    void followsTheStore()
    {
        auto view = showPage();
        // No token is set in this test, so the stored record alone has to bring in the name and
        // hide the login link.
        setStoredUser("{'username':'someone','nickname':'新名字','uid':7}");
        QTRY_COMPARE(item(view.get(), "mineNickname")->property("text").toString(), QStringLiteral("新名字"));
        QVERIFY(!item(view.get(), "mineLoginLink")->isVisible());
    }

    void unreadBadge_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("badge");
        QTest::newRow("98") << QByteArray("{'username':'a','unread_reply':98}") << "98";
        // The cap starts at 99 itself, not at 100: 98 is shown as it is, 99 already turns into
        // 99+.
        QTest::newRow("99") << QByteArray("{'username':'a','unread_reply':99}") << "99+";
        QTest::newRow("1000") << QByteArray("{'username':'a','unread_reply':1000}") << "99+";
        QTest::newRow("0") << QByteArray("{'username':'a','unread_reply':0}") << "";
    }
    void unreadBadge()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, badge);
        auto view = showPage();
        setStoredUser(user.constData());
        QTRY_COMPARE(item(view.get(), "mineUid")->property("text").toString(), QStringLiteral("ID：0"));
        // Only the comment entry carries it.
        const QList<QQuickItem *> shown = visibleItemsNamed(view->rootObject(), QStringLiteral("mineUnreadBadge"));
        // A count of zero means no visible badge at all, not a badge with empty text.
        QCOMPARE(shown.size(), badge.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            QCOMPARE(findItem(shown.first(), "mineUnreadText")->property("text").toString(), badge);
            // Climbs three parents from the badge to the entry that holds the route; a wrapper
            // added or removed in the entry's QML breaks this step.
            QCOMPARE(shown.first()->parentItem()->parentItem()->parentItem()->property("route").toString(),
                     QStringLiteral("/minerepliedcomments_page"));
        }
    }

    // ad2 stands left of ad1, one small advert takes the whole row, a large one shows only above
    // small ones.
    void adverts_data()
    {
        QTest::addColumn<QByteArray>("navigation");
        QTest::addColumn<QStringList>("small");
        QTest::addColumn<bool>("big");
        QTest::newRow("ad1 and ad2") << QByteArray("{'ad1':{'img_url':'http://127.0.0.1:1/one.jpg'},"
                                                   "'ad2':{'img_url':'http://127.0.0.1:1/two.jpg'}}")
                                     << QStringList{"http://127.0.0.1:1/two.jpg", "http://127.0.0.1:1/one.jpg"} << false;
        // An ad2 that is present but empty counts like an absent one, so ad1 is alone in its row.
        QTest::newRow("ad1 only") << QByteArray("{'ad1':{'img_url':'http://127.0.0.1:1/one.jpg'},'ad2':{}}")
                                  << QStringList{"http://127.0.0.1:1/one.jpg"} << false;
        QTest::newRow("all three") << QByteArray("{'ad_big':{'img_url':'http://127.0.0.1:1/big.jpg'},"
                                                 "'ad1':{'img_url':'http://127.0.0.1:1/one.jpg'}}")
                                   << QStringList{"http://127.0.0.1:1/one.jpg"} << true;
        QTest::newRow("ad_big alone") << QByteArray("{'ad_big':{'img_url':'http://127.0.0.1:1/big.jpg'}}") << QStringList{}
                                      << false;
        QTest::newRow("none") << QByteArray("{}") << QStringList{} << false;
    }
    void adverts()
    {
        QFETCH(QByteArray, navigation);
        QFETCH(QStringList, small);
        QFETCH(bool, big);
        auto view = showPage();
        setStoredUser("{'username':'a','navigation':" + navigation + "}");
        QQuickItem *panel = item(view.get(), "mineAdverts");
        // Visibility follows the small adverts alone: with only ad_big the expected list is empty,
        // so the panel stays hidden although a large advert was sent.
        QTRY_COMPARE(panel->isVisible(), !small.isEmpty());
        const QList<QQuickItem *> shown = visibleItemsNamed(view->rootObject(), QStringLiteral("mineSmallAd"));
        QStringList addresses;
        for (QQuickItem *ad : shown)
            addresses << ad->property("address").toString();
        // Only the address property is compared, in display order, so the pictures themselves need
        // not load.
        QCOMPARE(addresses, small);
        // A single advert fills the panel except for one gap on each side; a panel 420 wide with a
        // gap of 10 would give 400.
        if (shown.size() == 1)
            QCOMPARE(shown.first()->width(), panel->width() - 2 * panel->property("gap").toReal());
        QCOMPARE(item(view.get(), "mineBigAd")->isVisible(), big);
        // Hiding a QML item does not by itself change its height, so the collapse to zero is
        // checked separately.
        QCOMPARE(panel->height() > 0, !small.isEmpty());
    }

    // The whole program in either layout, logged in: the mine tab shows the user center, and
    // the account pages open over it (pictures of each for a developer to look at).
    void inTheShell_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << false;
        QTest::newRow("phone") << true;
    }
    void inTheShell()
    {
        QFETCH(bool, phone);
        signIn(m_demoToken);
        Utils::setPhoneLayout(phone);
        // Runs on early returns of failed checks too, so the phone layout cannot leak into later
        // tests. It is declared before the engine and therefore runs after the engine is
        // destroyed.
        const auto restore = qScopeGuard([] {
            UiUtils::instance()->closeAllOverlays();
            Utils::setPhoneLayout(false);
        });
        // No launch advert kept from an earlier start: the shell comes at once.
        AppGlobal::appBox->remove(BoxKeys::adsMap);
        QQmlApplicationEngine engine;
        EngineSetup::prepare(&engine);
        engine.load(QUrl(QStringLiteral("qrc:/Vexa/Main.qml")));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        const QString shellName = phone ? QStringLiteral("phoneShell") : QStringLiteral("desktopShell");
        // The shell may appear some time after the load, so the lookup is repeated until it
        // succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(findItem(window, shellName), 30000);
        QQuickItem *shell = findItem(window, shellName);
        QTest::qWait(700); // the desktop shows its first tab after half a second
        UiUtils::instance()->closeAllOverlays(); // the start-up alerts
        // Both layouts go to tab 4, the phone by a property and the desktop by a QML function,
        // whose untyped parameter has to be passed as a QVariant.
        if (phone)
            shell->setProperty("selectedTab", 4);
        else
            QVERIFY(QMetaObject::invokeMethod(shell, "showTab", Q_ARG(QVariant, 4)));
        QQuickItem *page = nullptr;
        // The assignment inside the condition keeps the item from the successful try, and a null
        // result stops before isVisible().
        QTRY_VERIFY_WITH_TIMEOUT((page = findItem(window, "minePage")) && page->isVisible(), 10000);
        QObject *state = page->findChild<QObject *>("mineState");
        QTRY_VERIFY_WITH_TIMEOUT(!state->property("loading").toBool(), 15000);
        QTest::qWait(800); // pictures
        const QString layout = phone ? QStringLiteral("phone") : QStringLiteral("desktop");
        saveScreenshot(window, "mine-shell-" + layout);

        // Each pair holds a route and the object name of the page it must open; the name also
        // becomes part of the picture's file name.
        const QList<QPair<QString, QString>> pages{{"/minesetpage", "mineSetPage"},
                                                   {"/mineloginpage", "mineLoginPage"},
                                                   {"/mineupdatepage/email/" + txt("yxmail"), "mineUpdatePage"}};
        for (const auto &[route, name] : pages) {
            GoSplitRouters::instance()->prepJumpRoute(route);
            QQuickItem *opened = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((opened = findItem(window, name)) && opened->isVisible(), 10000);
            QTest::qWait(600);
            saveScreenshot(window, name + "-" + layout);
            GoSplitRouters::instance()->splitPopView();
            // The popped page must be gone, not merely hidden, before the next route is opened.
            QTRY_VERIFY_WITH_TIMEOUT(!findItem(window, name), 10000);
        }
    }

    void badgeFor_data()
    {
        QTest::addColumn<qint64>("unread");
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<QString>("badge");
        // No record and a record with nothing unread differ: the first gives "0", the second an
        // empty badge.
        QTest::newRow("no record") << qint64(0) << false << "0";
        QTest::newRow("none unread") << qint64(0) << true << "";
        QTest::newRow("one") << qint64(1) << true << "1";
        QTest::newRow("98") << qint64(98) << true << "98";
        QTest::newRow("99") << qint64(99) << true << "99+";
    }
    void badgeFor()
    {
        QFETCH(qint64, unread);
        QFETCH(bool, hasRecord);
        QFETCH(QString, badge);
        // The two columns are joined into one optional, so unread is ignored when hasRecord is
        // false. The row "99" passes optional(99) and expects "99+".
        QCOMPARE(MineState::badgeFor(hasRecord ? std::optional<qint64>(unread) : std::nullopt), badge);
    }

    // A failed first fetch still leaves the loading view and shows what the store holds.
    void failedFetch()
    {
        const QString current = AppGlobal::currentLine;
        // An address where no server is expected to answer, so the first fetch ends in an error.
        AppGlobal::currentLine = QStringLiteral("http://127.0.0.1:1/api.php");
        auto view = showPage();
        // Put back before the first check, because a failing check leaves the function at once and
        // later tests would keep the dead address.
        AppGlobal::currentLine = current;
        QVERIFY(!item(view.get(), "mineLoading")->isVisible());
        // init() has emptied the store and the token, so what remains to show is the guest with ID
        // 0.
        QCOMPARE(item(view.get(), "mineUid")->property("text").toString(), QStringLiteral("ID：0"));
        QVERIFY(item(view.get(), "mineLoginLink")->isVisible());
    }
};

// Supplies main() with an application object. The moc file is included below because the Q_OBJECT
// class is defined in this source file rather than in a header.
QTEST_MAIN(TestMinePage)
#include "tst_mine_page.moc"
