/*
 * Tests the two purchase pages, their payment sheet and the payment code behind them, mostly
 * against a real local server and its database. Cases that need a chosen answer point the client
 * at a scripted server for their own lifetime. Money is checked in three places that must agree:
 * the server's user row, its coin log and the balance the page shows, which changes only once the
 * client has fetched the user again. Payments run through the single NVideoURLMinxin instance,
 * which takes one purchase at a time, so a case has to end what it starts. The init method resets
 * layout, overlays, store, token and recorded addresses before each case.
 */
#include "../account_pages.h"
#include "answer_cutter.h"
#include "api_session.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "client_fixture.h"
#include "common/engine_setup.h"
#include "mine/shop/nvideourl_minxin.h"
#include "mine/shop/pay_alert_state.h"
#include "mine/shop/shop_state.h"
#include "qml_view.h"
#include "raw_http.h"
#include "records/config_model.h"
#include "screenshots.h"
#include "store/kv_box.h"
#include "test_http_server.h"
#include "wire_envelope.h"

#include <QQmlApplicationEngine>
#include <QScopeGuard>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// A purchase page opened over another page, as the user center opens it.
const QByteArray pageQml = R"QML(
import QtQuick
import QtQuick.Controls.Basic
import Vexa
Item {
    width: pageWidth; height: 800
    StackView { id: stack; anchors.fill: parent; initialItem: Item {} }
    Component { id: vip; MineVIPCenterPage { objectName: "page" } }
    Component { id: gold; MineGoldCenterPage { objectName: "page" } }
    OverlayLayer { objectName: "overlayLayer" }
    Component.onCompleted: stack.push(pageKind === 1 ? vip : gold, {}, StackView.Immediate)
}
)QML";

// Both pages at once, for what one page's payment does to the other.
const QByteArray bothQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 1000; height: 800
    MineVIPCenterPage { objectName: "vipPage"; width: 500; height: 800 }
    MineGoldCenterPage { objectName: "goldPage"; x: 500; width: 500; height: 800 }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

// Nothing but the layer for overlays, for cases that call the payment code directly and need no
// page.
const QByteArray layerQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 420; height: 800
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

const QString orderPath = QStringLiteral("/api.php/api/order/");

// Puts a plain answer into the envelope the client expects on the wire, so a scripted answer is
// read like one from the real server.
QByteArray sealed(const QJsonObject &wrapper)
{
    return WireEnvelope::sealedAnswer(QJsonDocument(wrapper).toJson(QJsonDocument::Compact));
}

// The client posts to a scripted server while this lives.
struct PointedAt
{
    // These initialisers save the current lines before the constructor body replaces them; the
    // destructor puts them back. Declare the object after its scripted server, so that the old
    // lines return before that server is gone.
    QStringList lines = AppGlobal::apiLines;
    QString line = AppGlobal::currentLine;
    explicit PointedAt(const TestHttpServer &scripted)
    {
        // The list holds this one line alone, so the client has no other server in it to turn to
        // when an answer fails.
        AppGlobal::apiLines = {scripted.url(QStringLiteral("/api.php"))};
        AppGlobal::currentLine = AppGlobal::apiLines.first();
    }
    ~PointedAt()
    {
        AppGlobal::apiLines = lines;
        AppGlobal::currentLine = line;
    }
};

// The coin ledger of an account: what came in less what went out.
qint64 ledger(VexaServer &server, qint64 userId)
{
    // Rows of type 1 add and all others subtract, so 550 in and 180 out give 370. COALESCE turns
    // the empty sum of an account without rows into 0.
    return server.db()
        .sql()
        .scalar(QStringLiteral("SELECT COALESCE(SUM(CASE type WHEN 1 THEN coin ELSE -coin END), 0) FROM coin_log "
                               "WHERE user_id = ?1"),
                {userId})
        .toLongLong();
}
} // namespace

// The VIP and gold centres and their payment sheet against the reference server (and a
// scripted one for answers a real server gives only by chance): loading, cards and prices,
// selection, refresh, the guest banner, coin exchanges, online orders completed on the demo
// payment page, and the failures that must leave the pages usable.
class TestMineShop : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Addresses the program wanted to open outside. The opener set in initTestCase adds to it and
    // init empties it, so a case sees its own addresses only.
    QStringList m_opened;

    VexaServer &server() { return *m_client->server(); }
    void sql(const QString &statement, const QVariantList &params = {})
    {
        QVERIFY(server().db().sql().exec(statement, params));
    }

    // Kind 1 shows the VIP page, any other value the gold page. It waits first for the page's
    // state object and then for the end of loading, where a network error also counts as an end. A
    // timeout only warns; the caller's own checks then fail.
    std::unique_ptr<QQuickView> showPage(int kind, int width = 420)
    {
        auto view = showQml(pageQml, {{"pageWidth", width}, {"pageKind", kind}}, QSize(width, 800));
        ShopState *state = nullptr;
        if (!QTest::qWaitFor([&] { return (state = shopState(view->rootObject())) != nullptr; }, 10000)
            || !QTest::qWaitFor([state] { return !state->loading() || state->networkError(); }, 20000))
            qWarning("the purchase page never finished loading");
        return view;
    }
    // Accepts a null root so it can be polled while the page is being created. In the view with
    // both pages, pass the page itself, or the search may find the other page's state.
    static ShopState *shopState(QQuickItem *root) { return root ? root->findChild<ShopState *>("shopState") : nullptr; }
    static QQuickItem *item(QQuickItem *root, const char *name) { return findItem(root, QString::fromLatin1(name)); }
    static QList<QQuickItem *> cards(QQuickItem *root) { return visibleItemsNamed(root, QStringLiteral("shopProductCard")); }
    static QString payButtonText(QQuickItem *root)
    {
        return item(item(root, "shopPayButton"), "goldBoxText")->property("text").toString();
    }
    // The payment sheet showing in the window, once it is there.
    static QQuickItem *openSheet(QQuickWindow *window)
    {
        // With several sheets open the last one counts as the newest. Null comes back after ten
        // seconds without a sheet, so callers check it.
        QQuickItem *sheet = nullptr;
        if (!QTest::qWaitFor([&] {
                const auto sheets = overlaysNamed(window, QStringLiteral("payAlertSheet"));
                sheet = sheets.isEmpty() ? nullptr : sheets.last();
                return sheet != nullptr;
            }, 10000))
            qWarning("no payment sheet");
        QTest::qWait(400); // it slides up
        return sheet;
    }
    static PayAlertState *payState(QQuickItem *sheet) { return sheet->findChild<PayAlertState *>("payAlertState"); }
    // Chooses by channel instead of row number, so the order of the ways may change. A channel
    // that is not listed leaves the selection as it was.
    static void selectWay(PayAlertState *state, const QString &channel)
    {
        const QVariantList ways = state->payWays();
        for (int i = 0; i < ways.size(); ++i)
            if (ways.at(i).toMap().value("channel") == channel)
                state->select(i);
    }
    static void signIn(const QString &token)
    {
        if (token.isEmpty())
            AppGlobal::forgetToken();
        else
            AppGlobal::keepToken(token);
    }
    // Fetches the user as the program itself does. Money changed directly on the server, for
    // instance by buyer.pay(), reaches the store and so the pages only through such a fetch.
    static void reloadUser()
    {
        Awaiter<ApiReply> user;
        reqUserInfo(nullptr, user.callback());
        QVERIFY(user.wait(20000));
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        // Stands in for the browser: it records the address and returns true for "opened". It
        // captures this object, so cleanupTestCase has to take it away again.
        UiUtils::instance()->setUrlOpener([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
    }
    void cleanupTestCase()
    {
        UiUtils::instance()->setUrlOpener({});
        m_client.reset();
    }
    // The phone layout, unless a test says otherwise: the page alone, without the side column.
    void init()
    {
        // Each case starts in the phone layout, signed out, with an empty store. inTheShell
        // changes the layout and counts on this line to set it back for whatever follows.
        Utils::setPhoneLayout(true);
        UiUtils::instance()->closeAllOverlays();
        BaseStore::instance().reset();
        signIn(QString());
        m_opened.clear();
    }

    // A fraction of zero is dropped and any other is shown with two digits, so "30.00" gives "30"
    // and the number 29.9 gives "29.90". Blanks around the text are ignored. Missing, empty,
    // negative or unreadable prices all give an empty text, which keeps them apart from a real
    // zero, shown as "0".
    void priceText_data()
    {
        QTest::addColumn<QVariant>("yuan");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cents") << QVariant("29.90") << "29.90";
        QTest::newRow("whole") << QVariant("30.00") << "30";
        QTest::newRow("below one") << QVariant("0.50") << "0.50";
        QTest::newRow("nothing") << QVariant("0.00") << "0";
        QTest::newRow("one zero") << QVariant("30.0") << "30";
        QTest::newRow("no fraction") << QVariant("168") << "168";
        QTest::newRow("blanks") << QVariant(" 18.00 ") << "18";
        QTest::newRow("a number") << QVariant(29.9) << "29.90";
        QTest::newRow("a whole number") << QVariant(30) << "30";
        QTest::newRow("missing") << QVariant() << "";
        QTest::newRow("empty") << QVariant("") << "";
        QTest::newRow("not a price") << QVariant("free") << "";
        QTest::newRow("negative") << QVariant("-5.00") << "";
    }
    void priceText()
    {
        QFETCH(QVariant, yuan);
        QFETCH(QString, shown);
        QCOMPARE(ShopState::priceText(yuan), shown);
    }

    void vipStatusLine_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("line");
        // The translated line has two places to fill: "000" takes the membership's name and "##"
        // the expiry date.
        const QString member = txt("gfbpf");
        // The dashes of the date become slashes and a time of day is cut off. Without a date the
        // line shows 0000-00-00, dashes kept. Level 0 or an empty record gives the line for
        // non-members, even when an old expiry date is present.
        QTest::newRow("date") << QByteArray("{'vip_level':1,'vip_str':'月卡会员','expired_at':'2027-01-31'}")
                              << QString(member).replace("000", "月卡会员").replace("##", "2027/01/31");
        QTest::newRow("date and time") << QByteArray("{'vip_level':2,'vip_str':'年卡','expired_at':'2027-12-01 08:30:00'}")
                                       << QString(member).replace("000", "年卡").replace("##", "2027/12/01");
        QTest::newRow("no date") << QByteArray("{'vip_level':1,'vip_str':'月卡会员'}")
                                 << QString(member).replace("000", "月卡会员").replace("##", "0000-00-00");
        QTest::newRow("not a member") << QByteArray("{'vip_level':0,'vip_str':'','expired_at':'2020-01-01'}") << txt("jindgg");
        QTest::newRow("no record") << QByteArray("{}") << txt("jindgg");
    }
    void vipStatusLine()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, line);
        QCOMPARE(ShopState::vipStatusLine(QJsonDocument::fromJson(jsonText(user.constData())).object().toVariantMap()), line);
    }

    // Loading first, then one card per product with its prices and badge, the first selected;
    // the pay button's price follows the card the user taps.
    void cardsAndPayButton_data()
    {
        // The numbers serve twice: they choose the page in the QML above and are the value of the
        // products' type column.
        QTest::addColumn<int>("kind");
        QTest::newRow("vip") << 1;
        QTest::newRow("gold") << 2;
    }
    void cardsAndPayButton()
    {
        QFETCH(int, kind);
        // Expected to be the second product in each page's list; the price check on shown[1]
        // further down depends on that.
        const qint64 second = kind == 1 ? 2 : 12;
        // 2990 cents gives a price with a fraction, so the card, the button and the sheet can be
        // told from ones that drop it.
        sql("UPDATE products SET promo_price_cents = 2990 WHERE id = ?1", {second});
        // The database is shared with the cases that follow, so the old price must return even
        // when a failed check leaves this method early.
        const auto restore = qScopeGuard([&] { sql("UPDATE products SET promo_price_cents = ?1 WHERE id = ?2", {4800, second}); });

        // showPage() is not used here because it returns after loading, and this case has to see
        // the loading state first.
        auto view = showQml(pageQml, {{"pageWidth", 420}, {"pageKind", kind}}, QSize(420, 800));
        QQuickItem *root = view->rootObject();
        QTRY_VERIFY(shopState(root));
        QVERIFY(item(root, "shopLoading")->isVisible());
        QVERIFY(cards(root).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!shopState(root)->loading(), 20000);
        QVERIFY(!item(root, "shopLoading")->isVisible());

        // The expected cards come from the database in the order the page should use. The format
        // turns 2990 cents into "29.90"; the list price is divided as whole numbers, so its cents
        // are dropped.
        const QList<SqliteDb::Row> products = server().db().sql().query(
            "SELECT pname, printf('%d.%02d', promo_price_cents / 100, promo_price_cents % 100), price_cents / 100, give_tip "
            "FROM products WHERE type = ?1 ORDER BY sort, id", {kind});
        QTRY_COMPARE(cards(root).size(), products.size());
        const QList<QQuickItem *> shown = cards(root);
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(item(shown[i], "cardName")->property("text").toString(), products[i].value(0).toString());
            QCOMPARE(item(shown[i], "cardPrice")->property("text").toString(), ShopState::priceText(products[i].value(1)));
            QCOMPARE(item(shown[i], "cardListPrice")->property("text").toString(),
                     txt("yuanj") + products[i].value(2).toString() + txt("rmbd"));
            // Only a product with a tip has a visible badge.
            QCOMPARE(item(shown[i], "cardBadge")->isVisible(), !products[i].value(3).toString().isEmpty());
            QCOMPARE(shown[i]->property("selected").toBool(), i == 0);
        }
        QCOMPARE(item(shown[1], "cardPrice")->property("text").toString(), QStringLiteral("29.90"));
        // The button starts with the first product's price, as that card is selected without a
        // tap.
        QCOMPARE(payButtonText(root), txt("ljzf") + " ¥" + ShopState::priceText(products[0].value(1)));
        QCOMPARE(item(root, "navTitle")->property("text").toString(), txt(kind == 1 ? "hyzx" : "jinbcz"));
        if (kind == 1)
            QCOMPARE(visibleItemsNamed(root, "vipRight").size(), 4);
        else
            QCOMPARE(item(root, "goldProducts")->property("columns").toInt(), 5);

        clickItem(view.get(), shown[1]);
        QTRY_COMPARE(payButtonText(root), txt("ljzf") + " ¥29.90");
        QVERIFY(shown[1]->property("selected").toBool());
        QVERIFY(!shown[0]->property("selected").toBool());

        // Created only now, so it records nothing from the loading of the page.
        PageEffects effects;
        clickItem(view.get(), item(root, "shopRecordLink"));
        clickItem(view.get(), item(root, "shopServiceLine"));
        // Both pages lead to the same record page; the last part of the route tells it which kind
        // of purchase to list.
        QCOMPARE(effects.routes, (QStringList{kind == 1 ? "/minevrecordpage/1" : "/minevrecordpage/2", "/mineservicepage"}));
        if (kind == 2) {
            clickItem(view.get(), item(root, "goldSpending"));
            QCOMPARE(effects.routes.last(), QStringLiteral("/mineconsumptionpage"));
        }

        // The sheet keeps the whole price.
        clickItem(view.get(), item(root, "shopPayButton"));
        QQuickItem *sheet = openSheet(view.get());
        QVERIFY(sheet);
        QCOMPARE(item(sheet, "payAmount")->property("text").toString(), QStringLiteral("29.90") + txt("rmbd"));
        // The sheet opens with its first pay way already chosen, so it could be submitted without
        // another tap.
        QCOMPARE(payState(sheet)->selectedIndex(), 0);
        QVERIFY(item(sheet, "payNotes")->property("text").toString().contains(kind == 1 ? "会员" : "金币"));
    }

    // Pulling down after choosing the third product selects the first one again.
    void refreshSelectsTheFirst()
    {
        auto view = showPage(2);
        QQuickItem *root = view->rootObject();
        ShopState *state = shopState(root);
        QTRY_VERIFY(cards(root).size() >= 3);
        clickItem(view.get(), cards(root)[2]);
        QCOMPARE(state->selectedIndex(), 2);
        // Set up before the refresh starts, so the signal cannot be missed.
        QSignalSpy refreshed(state, &ShopState::refreshed);
        QVERIFY(QMetaObject::invokeMethod(item(root, "shopRefresh"), "startRefresh"));
        QTRY_COMPARE_WITH_TIMEOUT(refreshed.size(), 1, 20000);
        QCOMPARE(state->selectedIndex(), 0);
        QVERIFY(cards(root)[0]->property("selected").toBool());
        // Checked against the state's own first product: the button must follow the reset
        // selection and not keep the third product's price.
        QCOMPARE(payButtonText(root), txt("ljzf") + " ¥" + ShopState::priceText(state->products().first().toMap().value("promo_price_yuan")));
        // Polled, because the pull-down header may need a little longer than the data to settle.
        QTRY_COMPARE(item(root, "shopRefresh")->property("headerStatus").toString(), QStringLiteral("idle"));
    }

    // The banner shows the configuration's tips to guests only, and only when there are tips;
    // it leads to the login page.
    void guestBanner_data()
    {
        // An empty username makes the user a guest, whatever the nickname says. The middle row
        // shows that a guest without configured tips gets no banner.
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<bool>("shown");
        QTest::newRow("guest") << QByteArray("{'username':'','nickname':'游客'}") << "登录后购买更安心" << true;
        QTest::newRow("guest without tips") << QByteArray("{'username':''}") << "" << false;
        QTest::newRow("account") << QByteArray("{'username':'someone'}") << "登录后购买更安心" << false;
    }
    void guestBanner()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, tips);
        QFETCH(bool, shown);
        // Configuration and user are in the store before the page is created, so the banner is
        // right from its first appearance.
        BaseStore::instance().setConfig(
            *ConfigModel::fromJson(QJsonObject{{"config", QJsonObject{{"login_tips", tips}}}}));
        setStoredUser(user.constData());
        for (int kind : {1, 2}) {
            auto view = showPage(kind);
            QQuickItem *banner = item(view->rootObject(), "shopGuestBanner");
            QTRY_COMPARE(banner->isVisible(), shown);
            // A hidden banner has no text to read and cannot be clicked, so the rest applies to
            // the shown row only.
            if (!shown)
                continue;
            QCOMPARE(item(banner, "shopGuestTips")->property("text").toString(), tips);
            QTest::qWait(1500); // the tips run in
            saveScreenshot(view.get(), QStringLiteral("shop-guest-banner-%1").arg(kind));
            PageEffects effects;
            clickItem(view.get(), banner);
            QCOMPARE(effects.routes, QStringList{"/mineloginpage"});
        }
    }

    // Coins buy a membership: one request for two taps, the gold page's balance and the VIP
    // header change as soon as the reloaded user arrives, the sheet stays open, nothing opens
    // outside.
    void coinExchange()
    {
        const ApiSession buyer = signInNew(server());
        // Product 12 credits 550 coins on the server. The client learns of them through the reload
        // on the next line.
        QVERIFY(buyer.pay(12));
        reloadUser();
        const qint64 before = buyer.userColumn("money");
        QCOMPARE(before, 550);

        // The two pages have states of their own and share only the stored user, so a change on
        // the gold page after paying on the VIP page must have come through the store.
        auto view = showQml(bothQml, {}, QSize(1000, 800));
        QQuickItem *root = view->rootObject();
        QQuickItem *vipPage = item(root, "vipPage");
        QQuickItem *goldPage = item(root, "goldPage");
        QTRY_VERIFY_WITH_TIMEOUT(!cards(vipPage).isEmpty() && !cards(goldPage).isEmpty(), 20000);
        QCOMPARE(item(goldPage, "goldBalance")->property("text").toString(), QStringLiteral("550"));
        QCOMPARE(item(vipPage, "vipStatusLine")->property("text").toString(), txt("jindgg"));

        PageEffects effects;
        clickItem(view.get(), item(vipPage, "shopPayButton"));
        QQuickItem *sheet = openSheet(view.get());
        QVERIFY(sheet);
        PayAlertState *state = payState(sheet);
        // Four ways are offered here and the coins are the last, hence the index 3 below.
        QCOMPARE(visibleItemsNamed(sheet, "payWayRow").size(), 4);
        selectWay(state, "money");
        QVERIFY(visibleItemsNamed(sheet, "payWayRow").at(3)->property("chosen").toBool());
        QVERIFY(!visibleItemsNamed(sheet, "payWayRow").at(0)->property("chosen").toBool());
        // Called directly instead of by click, so that the second call surely falls within the
        // first request. The first returns true; the second must return false and bring up no
        // further loading overlay.
        QVERIFY(state->submit());
        QVERIFY(!state->submit()); // a second tap while the first is in flight
        QVERIFY(!state->canSubmit());
        QCOMPARE(effects.overlays("sloading").size(), 1);
        QCOMPARE(effects.overlays("sloading").first().value("text").toString(), txt("zzqqzf"));

        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(txt("dhhc")), 20000);
        const qint64 after = buyer.userColumn("money");
        // The first membership costs 180 coins: 550 - 180 = 370.
        QCOMPARE(after, before - 180);
        QTRY_COMPARE_WITH_TIMEOUT(item(goldPage, "goldBalance")->property("text").toString(), QString::number(after), 20000);
        // That membership runs for 30 days from today, written the way the status line shows
        // dates.
        const QString expiry = QDate::currentDate().addDays(30).toString("yyyy/MM/dd");
        QTRY_VERIFY_WITH_TIMEOUT(item(vipPage, "vipStatusLine")->property("text").toString().contains(expiry), 20000);
        // Counts the orders on the server itself, which shows that the second submit never became
        // a purchase.
        QCOMPARE(server().db().sql().scalar("SELECT COUNT(*) FROM orders WHERE user_id = ?1 AND pay_way = 'money'",
                                            {buyer.userId()}).toInt(), 1);
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
        QVERIFY(!overlaysNamed(view.get(), "payAlertSheet").isEmpty());
        // With the exchange finished the same sheet can be submitted again; it was neither closed
        // nor left locked.
        QVERIFY(state->canSubmit());
        QVERIFY(m_opened.isEmpty());

        // Too few coins for the year: the server's words, and the balance stays.
        UiUtils::instance()->closeAllOverlays();
        // Forgets the success notice, so the next check can only be met by the refusal.
        effects.clear();
        QVERIFY(NVideoURLMinxin::instance()->pay(shopState(vipPage)->products().at(2).toMap(), "money"));
        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(QStringLiteral("金币不足，请先充值")), 20000);
        QCOMPARE(buyer.userColumn("money"), after);
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
        QCOMPARE(item(goldPage, "goldBalance")->property("text").toString(), QString::number(after));
    }

    // An online channel opens the server's payment page outside; the page, confirmed as a
    // browser would, credits once however often and however together it is confirmed, and
    // the balance shown after a reload is the server's ledger.
    void onlineOrder()
    {
        const ApiSession buyer = signInNew(server());
        auto view = showPage(2);
        QQuickItem *root = view->rootObject();
        QTRY_VERIFY(cards(root).size() >= 3);
        clickItem(view.get(), cards(root)[2]); // 1000 coins and 150 more
        clickItem(view.get(), item(root, "shopPayButton"));
        QQuickItem *sheet = openSheet(view.get());
        QVERIFY(sheet);
        // The first way is the one chosen by default, so pressing submit without another tap pays
        // through this channel.
        QCOMPARE(payState(sheet)->payWays().first().toMap().value("channel").toString(), QStringLiteral("alipay"));
        QCOMPARE(item(sheet, "payWayIcon")->property("name").toString(), QStringLiteral("ko_xfb_n"));
        clickItem(view.get(), item(sheet, "paySubmit"));
        QTRY_COMPARE_WITH_TIMEOUT(m_opened.size(), 1, 20000);
        const QString payUrl = m_opened.first();
        QVERIFY2(payUrl.startsWith(server().config().primaryBase() + "/pay/"), qPrintable(payUrl));
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
        QVERIFY(!overlaysNamed(view.get(), "payAlertSheet").isEmpty());
        // Ordering alone credits nothing; the coins come when the payment page is confirmed.
        QCOMPARE(item(root, "goldBalance")->property("text").toString(), QStringLiteral("0"));

        const QUrl url(payUrl);
        // Written by hand for the raw connections below. The body is empty, so the length is 0,
        // and the Host line carries the port because authority() includes it.
        const QByteArray post = "POST " + url.path().toUtf8() + " HTTP/1.1\r\nHost: " + url.authority().toUtf8()
                                + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // Connects all, then sends on all, then reads all, so that the requests can overlap at the
        // server. Returns how many answers report a payment made; a missing answer or one without
        // the success text counts as none.
        const auto confirmTogether = [&](int count) {
            std::vector<std::unique_ptr<RawHttpConnection>> connections;
            for (int i = 0; i < count; ++i)
                connections.push_back(std::make_unique<RawHttpConnection>(quint16(url.port())));
            for (const auto &connection : connections)
                connection->send(post);
            int paid = 0;
            for (const auto &connection : connections) {
                const auto answer = connection->answer();
                paid += answer && answer->status == 200 && answer->body.contains("支付成功") ? 1 : 0;
            }
            return paid;
        };
        // The first confirmation pays and credits 1000 + 150 = 1150. One more, and then two at
        // once, must report no payment and leave that sum alone.
        QCOMPARE(confirmTogether(1), 1);
        QCOMPARE(buyer.userColumn("money"), 1150);
        QCOMPARE(confirmTogether(1), 0);
        QCOMPARE(confirmTogether(2), 0);
        QCOMPARE(buyer.userColumn("money"), 1150);

        // Nothing on the page changes by itself; the next user fetch brings the coins.
        QCOMPARE(item(root, "goldBalance")->property("text").toString(), QStringLiteral("0"));
        reloadUser();
        // Compares the page with the sum of the coin log, and the next line compares the log with
        // the user row, so all three must agree.
        QTRY_COMPARE(item(root, "goldBalance")->property("text").toString(), QString::number(ledger(server(), buyer.userId())));
        QCOMPARE(ledger(server(), buyer.userId()), buyer.userColumn("money"));
    }

    // A pay way the table does not know is listed without an icon and paid online; a product
    // without pay ways has nothing to submit.
    void unusualPayWays()
    {
        signInNew(server());
        auto view = showQml(layerQml, {}, QSize(420, 800));
        PageEffects effects;
        // The id belongs to a product the server has, so the refusal concerns the pay way and not
        // an unknown product.
        const QVariantMap product{{"id", 12}, {"pname", "500 金币"}, {"promo_price_yuan", "48.00"},
                                  {"pay", QVariantList{QVariantMap{{"channel", "paypal"}, {"name", "其他方式"}}}}};
        NVideoURLMinxin::instance()->showPayAlert(product, "notes");
        QQuickItem *sheet = openSheet(view.get());
        QVERIFY(sheet);
        QCOMPARE(item(sheet, "payWayName")->property("text").toString(), QStringLiteral("其他方式"));
        QVERIFY(!item(sheet, "payWayIcon")->isVisible());
        clickItem(view.get(), item(sheet, "paySubmit"));
        // The demo server does not offer it: its refusal is shown.
        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(QStringLiteral("该商品不支持此支付方式")), 20000);
        QVERIFY(m_opened.isEmpty());

        UiUtils::instance()->closeAllOverlays();
        // closeAllOverlays() does not take the payment sheet away, so the sheet is closed with its
        // own button, as inTheShell does too.
        clickItem(view.get(), findItem(sheet, "payClose"));
        QTRY_VERIFY(overlaysNamed(view.get(), "payAlertSheet").isEmpty());

        effects.clear();
        // A separate copy that differs only in its empty list of pay ways.
        QVariantMap bare = product;
        bare.insert("pay", QVariantList());
        NVideoURLMinxin::instance()->showPayAlert(bare, "notes");
        sheet = openSheet(view.get());
        QVERIFY(sheet);
        QVERIFY(visibleItemsNamed(sheet, "payWayRow").isEmpty());
        QVERIFY(!payState(sheet)->canSubmit());
        clickItem(view.get(), item(sheet, "paySubmit"));
        // Leaves time for an unwanted request to show itself. No loading overlay and no running
        // payment then mean the click had no effect.
        QTest::qWait(300);
        QVERIFY(effects.overlays("sloading").isEmpty());
        QVERIFY(!NVideoURLMinxin::instance()->paying());
    }

    // What the client does with each answer a payment can get, from a scripted server: the
    // loading overlay always goes; a successful coin exchange reloads the user; only web
    // addresses are opened.
    void paymentAnswers_data()
    {
        // A row gives the channel, the scripted answer and its three visible results. An empty
        // notice means that none may appear, and an empty address that nothing may be opened.
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QJsonObject>("wrapper");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<QString>("opened");
        // For a coin exchange status 1 is enough, with or without data. An online order with
        // status 1 but no payUrl has nowhere to send the user and ends with a notice instead.
        QTest::newRow("exchange, done without data") << "money" << 200 << QJsonObject{{"status", 1}, {"msg", ""}} << txt("dhhc") << true << "";
        QTest::newRow("exchange, done") << "money" << 200 << QJsonObject{{"status", 1}, {"msg", ""}, {"data", QJsonObject{{"money", 3}}}}
                                        << txt("dhhc") << true << "";
        QTest::newRow("exchange, refused") << "money" << 200 << QJsonObject{{"status", 0}, {"msg", "库存不足"}} << "库存不足" << false << "";
        QTest::newRow("online, refused") << "alipay" << 200 << QJsonObject{{"status", 0}, {"msg", "通道维护中"}} << "通道维护中" << false << "";
        QTest::newRow("online, no address") << "alipay" << 200 << QJsonObject{{"status", 1}, {"msg", ""}, {"data", QJsonObject()}}
                                            << txt("cddsb") << false << "";
        QTest::newRow("online, web address") << "alipay" << 200
                                             << QJsonObject{{"status", 1}, {"msg", ""}, {"data", QJsonObject{{"payUrl", "https://pay.example/o/1"}}}}
                                             << "" << false << "https://pay.example/o/1";
        // The answer itself is a success; it is the scheme of the address that makes the client
        // show a notice and open nothing.
        QTest::newRow("online, script address") << "alipay" << 200
                                                << QJsonObject{{"status", 1}, {"msg", ""}, {"data", QJsonObject{{"payUrl", "javascript:alert(1)"}}}}
                                                << txt("wzcw") << false << "";
        QTest::newRow("online, file address") << "wechat" << 200
                                              << QJsonObject{{"status", 1}, {"msg", ""}, {"data", QJsonObject{{"payUrl", "file:///etc/passwd"}}}}
                                              << txt("wzcw") << false << "";
    }
    void paymentAnswers()
    {
        QFETCH(QString, channel);
        QFETCH(int, httpStatus);
        QFETCH(QJsonObject, wrapper);
        QFETCH(QString, notice);
        QFETCH(bool, reloads);
        QFETCH(QString, opened);
        TestHttpServer scripted;
        // Every row uses status 200 and so gets a sealed wrapper; any other status would send a
        // bare "{}".
        const TestHttpServer::Response answer{httpStatus, httpStatus == 200 ? sealed(wrapper) : QByteArray("{}")};
        // Both order paths give the same answer, so using the wrong one is not hidden by a
        // failure; the count of requests to the right path reveals it further down.
        scripted.on(orderPath + "exchange", answer);
        scripted.on(orderPath + "createPaying", answer);
        // The user fetch fails on purpose: the case only counts whether it was asked for.
        scripted.on("/api.php/api/user/userInfo", TestHttpServer::Response{500, "{}"});
        const PointedAt pointed(scripted);

        auto view = showQml(layerQml, {}, QSize(420, 800));
        PageEffects effects;
        QVERIFY(NVideoURLMinxin::instance()->pay({{"id", 1}}, channel));
        // paying() stays true from the accepted call until the purchase is settled, so after this
        // the notices and opened addresses can be compared as final.
        QTRY_VERIFY_WITH_TIMEOUT(!NVideoURLMinxin::instance()->paying(), 20000);
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
        if (!notice.isEmpty())
            QCOMPARE(effects.notices(), QStringList{notice});
        else
            QVERIFY(effects.notices().isEmpty());
        QCOMPARE(m_opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        if (reloads)
            QTRY_COMPARE_WITH_TIMEOUT(scripted.requestsTo("/api.php/api/user/userInfo").size(), 1, 10000);
        else {
            // The absence of a fetch is checked after a short wait, since a late one would
            // otherwise go unseen.
            QTest::qWait(200);
            QVERIFY(scripted.requestsTo("/api.php/api/user/userInfo").isEmpty());
        }
        const auto sent = scripted.requestsTo(orderPath + (channel == "money" ? "exchange" : "createPaying"));
        QCOMPARE(sent.size(), 1);
        // Opens the client's envelope to see what was really sent. A coin exchange needs only the
        // product; an online order also names its channel and type.
        const QJsonObject params = QJsonDocument::fromJson(WireEnvelope::sentJson(sent.first().body)).object();
        QCOMPARE(params.value("product_id").toInt(), 1);
        if (channel != "money") {
            QCOMPARE(params.value("pay_way").toString(), channel);
            QCOMPARE(params.value("pay_type").toString(), QStringLiteral("online"));
        }
    }

    // A payment that gets no answer may have gone through. Before anything is said the user is
    // fetched again; then a dialog offers a retry, which is the same purchase (the same key);
    // cancelling ends it, and the next payment is a new purchase with a new key.
    void noAnswerOffersARetryOfTheSamePurchase_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::newRow("coin exchange") << "money";
        QTest::newRow("online order") << "alipay";
    }
    void noAnswerOffersARetryOfTheSamePurchase()
    {
        QFETCH(QString, channel);
        TestHttpServer scripted;
        const QString path = orderPath + (channel == "money" ? "exchange" : "createPaying");
        // A status of 500 counts for the client as no answer at all, unlike a refusal, which
        // arrives as a readable wrapper with status 0.
        scripted.on(path, TestHttpServer::Response{500, "{}"});
        scripted.on("/api.php/api/user/userInfo", TestHttpServer::Response{500, "{}"});
        const PointedAt pointed(scripted);
        // Collects the key of each request to the order path, in the order in which they arrived.
        const auto keys = [&] {
            QStringList out;
            for (const auto &request : scripted.requestsTo(path))
                out << QJsonDocument::fromJson(WireEnvelope::sentJson(request.body)).object().value("idempotency_key").toString();
            return out;
        };

        auto view = showQml(layerQml, {}, QSize(420, 800));
        PageEffects effects;
        QVERIFY(NVideoURLMinxin::instance()->pay({{"id", 1}}, channel));
        QTRY_VERIFY_WITH_TIMEOUT(!overlaysNamed(view.get(), "showDialog").isEmpty(), 20000);
        // Compared without waiting: by the time the dialog shows, the one fetch of the user must
        // already have been made, even though it failed as well.
        QCOMPARE(scripted.requestsTo("/api.php/api/user/userInfo").size(), 1);
        QCOMPARE(effects.overlays("dialog").last().value("content").toString(), txt("zfjgwz"));
        QCOMPARE(effects.overlays("dialog").last().value("confirmTxt").toString(), txt("chongs"));
        QVERIFY(effects.notices().isEmpty());
        QVERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
        // Still one purchase under way: another submit sends nothing.
        QVERIFY(NVideoURLMinxin::instance()->paying());
        // The question is still open, so even another product is turned away until the user has
        // answered.
        QVERIFY(!NVideoURLMinxin::instance()->pay({{"id", 2}}, channel));

        QVERIFY(answerDialog(view.get(), true));
        // Waits for the second request as well as a dialog; a dialog alone could still be the one
        // just answered.
        QTRY_VERIFY_WITH_TIMEOUT(scripted.requestsTo(path).size() == 2 && !overlaysNamed(view.get(), "showDialog").isEmpty(), 20000);
        QVERIFY(answerDialog(view.get(), false));
        QTRY_VERIFY(!NVideoURLMinxin::instance()->paying());
        QVERIFY(NVideoURLMinxin::instance()->pay({{"id", 1}}, channel));
        QTRY_COMPARE_WITH_TIMEOUT(scripted.requestsTo(path).size(), 3, 20000);
        const QStringList sent = keys();
        // The first two requests carry the same key of 32 characters, so the server can recognise
        // the retry. The third follows a cancel and must have a key of its own, although product
        // and channel are the same.
        QCOMPARE(sent[0].size(), 32);
        QCOMPARE(sent[1], sent[0]);
        QVERIFY(sent[2] != sent[0] && sent[2].size() == 32);
        // Ends the third purchase too. The payment object outlives this case, and one left open
        // would make the next case's pay() return false.
        QVERIFY(answerDialog(view.get(), false));
        QTRY_VERIFY(!NVideoURLMinxin::instance()->paying());
    }

    // The attack on a real server, as the client meets it: the server takes the payment and the
    // answer is lost on the way. The balance shown is the server's before the dialog asks
    // anything; the retry charges nothing more and ends as a success would.
    void lostAnswerChargesOnce_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::newRow("coin exchange") << "money";
        QTest::newRow("online order") << "alipay";
    }
    void lostAnswerChargesOnce()
    {
        QFETCH(QString, channel);
        const ApiSession buyer = signInNew(server());
        QVERIFY(buyer.pay(12));
        reloadUser();
        AnswerCutter cutter(server().config().ports.first());
        const auto orders = [&] {
            return server().db().sql().scalar("SELECT COUNT(*) FROM orders WHERE user_id = ?1", {buyer.userId()}).toInt();
        };
        // The account already has the order that brought its coins, so the checks below count from
        // here and not from zero.
        const int ordersBefore = orders();

        auto view = showPage(2);
        QQuickItem *root = view->rootObject();
        QTRY_COMPARE_WITH_TIMEOUT(item(root, "goldBalance")->property("text").toString(), QStringLiteral("550"), 20000);
        PageEffects effects;
        // Set only now, after signing in and loading the page, so that the answer lost is the
        // payment's. The path must match the channel, or nothing would be cut.
        cutter.cutNext(channel == "money" ? "/api/order/exchange" : "/api/order/createPaying");
        // Product 1 is the membership for 180 coins. Product 13 is ordered online and stays
        // unpaid, so it moves no coins in this case.
        const QVariantMap product = channel == "money" ? QVariantMap{{"id", 1}} : QVariantMap{{"id", 13}};
        QVERIFY(NVideoURLMinxin::instance()->pay(product, channel));
        QTRY_VERIFY_WITH_TIMEOUT(!overlaysNamed(view.get(), "showDialog").isEmpty(), 20000);
        QCOMPARE(cutter.cut(), 1);
        // The server did record the purchase, though the client never heard of it.
        QCOMPARE(orders(), ordersBefore + 1);
        const qint64 money = buyer.userColumn("money");
        // The exchange has already taken its coins, 550 - 180 = 370, while the unpaid online order
        // leaves 550.
        QCOMPARE(money, channel == "money" ? 550 - 180 : 550);
        // Deliberately not polled: the page must show the server's balance at the moment the
        // dialog asks, which holds only if the user was fetched before it.
        QCOMPARE(item(root, "goldBalance")->property("text").toString(), QString::number(money));
        QVERIFY(m_opened.isEmpty());

        QVERIFY(answerDialog(view.get(), true));
        if (channel == "money")
            QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(txt("dhhc")), 20000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(m_opened.size(), 1, 20000);
        QTRY_VERIFY(!NVideoURLMinxin::instance()->paying());
        // Neither a second order nor a second charge after the retry. User row, coin log, page and
        // store must all still show the sum read before it.
        QCOMPARE(orders(), ordersBefore + 1);
        QCOMPARE(buyer.userColumn("money"), money);
        QCOMPARE(ledger(server(), buyer.userId()), money);
        QTRY_COMPARE_WITH_TIMEOUT(item(root, "goldBalance")->property("text").toString(), QString::number(money), 20000);
        QCOMPARE(BaseStore::instance().user()->money, money);
        // The opened address ends in the token of the account's newest order. As the retry added
        // no order, this is the one made by the lost request.
        if (channel != "money")
            QVERIFY(m_opened.first().endsWith(server().db().sql()
                                                  .scalar("SELECT pay_token FROM orders WHERE user_id = ?1 ORDER BY id DESC LIMIT 1",
                                                          {buyer.userId()})
                                                  .toString()));
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
    }

    // The product list: no answer is the network-error view and a tap loads again; a refusal
    // is toasted and closes the page; an empty list is the no-data view without a pay bar.
    void listFailures()
    {
        TestHttpServer scripted;
        // The handler below holds this and httpStatus by reference, so assigning to them later
        // changes the next answer without registering the path again.
        QJsonObject goods{{"status", 1}, {"msg", ""}, {"data", QJsonObject{{"product", QJsonArray()}}}};
        int httpStatus = 500;
        scripted.on(orderPath + "goodsList", [&](const TestHttpServer::Request &) {
            return TestHttpServer::Response{httpStatus, httpStatus == 200 ? sealed(goods) : QByteArray("{}")};
        });
        const PointedAt pointed(scripted);

        // Returns on the network error, as showPage() takes that for the end of loading too.
        auto view = showPage(1);
        QQuickItem *root = view->rootObject();
        QTRY_VERIFY(item(root, "shopNetError")->isVisible());
        QVERIFY(!item(root, "shopLoading")->isVisible());
        httpStatus = 200;
        // A tap on the error view must load again, now with status 200 and an empty list.
        clickItem(view.get(), item(root, "shopNetError"));
        QTRY_VERIFY_WITH_TIMEOUT(item(root, "shopNoData") && item(root, "shopNoData")->isVisible(), 20000);
        QVERIFY(!item(root, "shopNetError")->isVisible());
        QVERIFY(!item(root, "shopPayBar")->isVisible());
        QVERIFY(cards(root).isEmpty());
        saveScreenshot(view.get(), "shop-vip-empty");

        // A refused pull-down: the server's words, then the page goes.
        PageEffects effects;
        goods = QJsonObject{{"status", 0}, {"msg", "暂停销售"}};
        QVERIFY(QMetaObject::invokeMethod(item(root, "shopRefresh"), "startRefresh"));
        QTRY_COMPARE_WITH_TIMEOUT(effects.notices(), QStringList{"暂停销售"}, 20000);
        // Checked as soon as the notice is there: the page must not go in the same moment, but
        // shortly afterwards, so that the words can be read.
        QCOMPARE(effects.pops(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(effects.pops(), 1, 5000);
        // Even with the page on its way out, the refused refresh must not leave its header
        // running.
        QVERIFY(item(root, "shopRefresh")->property("headerStatus").toString() != QLatin1String("running"));
    }

    // Both pages and the sheet in the whole program, in either layout.
    void inTheShell_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("desktop") << false;
        QTest::newRow("phone") << true;
    }
    void inTheShell()
    {
        QFETCH(bool, phone);
        const ApiSession buyer = signInNew(server());
        // Bought before the program starts, so both pages open for an account with purchases
        // behind it.
        QVERIFY(buyer.pay(3));
        QVERIFY(buyer.pay(13));
        // Set before the engine loads the main window; the shell name awaited below shows which
        // layout was built.
        Utils::setPhoneLayout(phone);
        // Declared before the engine and therefore run after the engine is gone, also when a check
        // fails half-way.
        const auto restore = qScopeGuard([] { UiUtils::instance()->closeAllOverlays(); });
        AppGlobal::appBox->remove(BoxKeys::adsMap);
        QQmlApplicationEngine engine;
        EngineSetup::prepare(&engine);
        engine.load(QUrl(QStringLiteral("qrc:/Vexa/Main.qml")));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        const QString shellName = phone ? QStringLiteral("phoneShell") : QStringLiteral("desktopShell");
        QTRY_VERIFY_WITH_TIMEOUT(findItem(window, shellName), 30000);
        QTest::qWait(700);
        UiUtils::instance()->closeAllOverlays(); // the start-up alerts
        const QString layout = phone ? QStringLiteral("phone") : QStringLiteral("desktop");
        for (const auto &[route, name] : QList<QPair<QString, QString>>{{"/minevipcenterpage", "vipCenterPage"},
                                                                        {"/minegoldcenterpage", "goldCenterPage"}}) {
            GoSplitRouters::instance()->prepJumpRoute(route);
            QQuickItem *page = nullptr;
            // The page is looked up again on each try and kept in the variable, since it appears
            // only once the route has been handled.
            QTRY_VERIFY_WITH_TIMEOUT((page = findItem(window, name)) && page->isVisible(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!cards(page).isEmpty(), 20000);
            // The side column belongs to the desktop layout alone; the phone layout must not even
            // create it.
            QCOMPARE(findItem(page, "rightModule") != nullptr, !phone);
            QTest::qWait(900); // pictures
            saveScreenshot(window, "shop-" + name + "-" + layout);
            clickItem(window, findItem(page, "shopPayButton"));
            QVERIFY(openSheet(window));
            QTest::qWait(500);
            saveScreenshot(window, "shop-" + name + "-sheet-" + layout);
            UiUtils::instance()->closeAllOverlays();
            // The sheet outlasts closeAllOverlays(), so it is closed by its button; left open it
            // would cover the next page in the loop.
            clickItem(window, findItem(overlaysNamed(window, "payAlertSheet").last(), QStringLiteral("payClose")));
            QTRY_VERIFY(overlaysNamed(window, "payAlertSheet").isEmpty());
            GoSplitRouters::instance()->splitPopView();
            // The page must be gone before the next route opens, so that both pages start from the
            // same stack.
            QTRY_VERIFY_WITH_TIMEOUT(!findItem(window, name), 10000);
        }
    }
};

QTEST_MAIN(TestMineShop)
#include "tst_mine_shop.moc"
