/*
 * Shows the home tab's QML in real views, clicks in them with the mouse, and checks what is laid
 * out, what the list models hold and where a tap leads. Pages load from the server started in
 * initTestCase, whose rows the tests change through exec, or from a ScriptedFeed when an answer
 * has to fail, be empty or come late. Taps end in two recorders, m_opened for outside addresses
 * and m_routes for routes within the app, which init empties before each run. Database rows, theme
 * sizes and server lines outlive a single test, so a test that changes them puts them back at its
 * end.
 */
#include "api/request_api.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "common/go_split_routers.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "home/home_content_state.h"
#include "home/home_state.h"
#include "json_text.h"
#include "net/network_http.h"
#include "qml_view.h"
#include "quick_find.h"
#include "records/user_model.h"
#include "screenshots.h"
#include "store/base_store.h"
#include "test_http_server.h"
#include "wire_envelope.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QNetworkAccessManager>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin is registered only if something refers to it; without this the
// "import Vexa" that showPage writes would not resolve.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// Begins with the same /api.php that point() gives the client as its address, so the handlers
// match the paths posted to.
const QString apiPath = QStringLiteral("/api.php/api/contents/");

// A backend that answers the feed from a script, for the answers a real server gives only by
// chance: failures on a chosen page, answers that arrive late.
struct ScriptedFeed
{
    TestHttpServer server;
    // Pages that fail once (HTTP 500) before they answer.
    QSet<int> failOnce;
    // Pages answered this many milliseconds late.
    QHash<int, int> delays;
    QByteArray categories = jsonText("{'status':1,'msg':'','data':{'list':[{'mid':1,'name':'推荐','type':'normal','show_first':1}]}}");
    // How often each page was asked for.
    QHash<int, int> asked;

    // The handlers hold this and read the members at the time of each request. A test can
    // therefore change categories, failOnce or delays between two requests, but the object must
    // stay where it was constructed.
    ScriptedFeed()
    {
        server.on(apiPath + "list_category", [this](const TestHttpServer::Request &) {
            return TestHttpServer::Response{200, WireEnvelope::sealedAnswer(categories)};
        });
        server.on(apiPath + "list_contents", [this](const TestHttpServer::Request &request) {
            // The page number travels inside the envelope, so the body has to be unwrapped before
            // it can be parsed as JSON.
            const QJsonObject sent = QJsonDocument::fromJson(WireEnvelope::sentJson(request.body)).object();
            const int page = sent.value("page").toInt();
            // Counted before the failure check, so a failed attempt counts too: page 3 failing
            // once and then answering makes asked[3] equal 2.
            ++asked[page];
            // remove() returns true only if the page was in the set, so one call both tests and
            // forgets it. The first request gets the 500, the next one falls through to the normal
            // answer.
            if (failOnce.remove(page))
                return TestHttpServer::Response{500, "{}"};
            QJsonArray list;
            // Pages 1 to 3 carry 15 items each, numbered across pages: page 2 runs n from 15 to
            // 29, giving cid 16 to 30. From page 4 on the list is empty.
            for (int i = 0; i < 15 && page <= 3; ++i) {
                const int n = (page - 1) * 15 + i;
                list.append(QJsonObject{{"cid", n + 1}, {"type", "post"}, {"title", QString("第%1条").arg(n + 1)}});
            }
            const QJsonObject wrapper{{"status", 1}, {"msg", ""}, {"data", QJsonObject{{"list", list}, {"banner", QJsonArray()}}}};
            // A page without an entry in delays gives 0 and is answered at once.
            return TestHttpServer::Response{200, WireEnvelope::sealedAnswer(QJsonDocument(wrapper).toJson(QJsonDocument::Compact)),
                                            "application/json", delays.value(page)};
        });
    }
    // Default member initialisers run at construction, so both copies are taken before point() can
    // overwrite the originals.
    QStringList savedLines = AppGlobal::apiLines;
    QString savedLine = AppGlobal::currentLine;
    // Also runs when a failed QVERIFY returns from the test early, so the next test talks to the
    // earlier server again.
    ~ScriptedFeed()
    {
        AppGlobal::apiLines = savedLines;
        AppGlobal::currentLine = savedLine;
    }
    // The client posts here until the script goes.
    void point()
    {
        // The list is cut to one entry and the current line set to that entry, so neither still
        // names the earlier server.
        AppGlobal::apiLines = {server.url("/api.php")};
        AppGlobal::currentLine = AppGlobal::apiLines.first();
    }
};

// Reads the rows in model order, so comparing with expectedTitles catches a gap, a duplicate or a
// wrong order as well as a wrong count.
QStringList titles(PagedListModel *model)
{
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i)
        out.append(model->itemAt(i).value("title").toString());
    return out;
}

// Follows the numbering of ScriptedFeed, which starts at 1 and runs on across pages: 15 is page 1
// alone, 45 is all three pages.
QStringList expectedTitles(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(QString("第%1条").arg(i));
    return out;
}

// The level is the one field that varies, so the rows of membersVeil that set a user differ in
// membership and not in who the user is.
std::optional<UserModel> userWithVip(int level)
{
    return UserModel::fromJson(QJsonObject{{"uid", 9}, {"username", "reader"}, {"nickname", "读者"}, {"vip_level", level}});
}
} // namespace

// The home tab, its category pages, feed items and banner carousels, headless against the
// reference server (and a scripted one for late and failed answers).
class TestHomeFeed : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Borrowed from the reference that startServer returns; it is not deleted here.
    VexaServer *m_server = nullptr;
    QList<QUrl> m_opened;
    QStringList m_routes;

    // Changes the server's data only. The client sees it with its next request, so a test calls
    // this before it shows a page, or refreshes the page afterwards.
    void exec(const QString &sql, const QVariantList &params = {}) { m_server->db().sql().exec(sql, params); }

    // The items found in a view belong to it, so they are valid only while the returned pointer
    // lives. The default size puts the fixed click point (350, 350), used for the error views, in
    // the middle.
    std::unique_ptr<QQuickView> showPage(const QByteArray &qml, QSize size = QSize(702, 700))
    {
        return showQml("import QtQuick\nimport Vexa\n" + qml, {}, size, true);
    }
    // Gives null while the frame does not exist yet, which lets the QTRY loops call it again until
    // the page has been built.
    static QQuickItem *feedList(QQuickItem *root)
    {
        QQuickItem *frame = findItem(root, "listFrame");
        return frame ? frame->property("listView").value<QQuickItem *>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        // The server has to run before the config can be asked for, and the answer is awaited here
        // so that no test shows a page ahead of it.
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait());
        // Records the address and reports success, so no browser starts during a run.
        UiUtils::instance()->setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        // Connected once for the whole run. Only the route is kept; the other two arguments are
        // ignored.
        connect(GoSplitRouters::instance(), &GoSplitRouters::pushRequested, this,
                [this](const QUrl &, const QVariantMap &, const QString &route) { m_routes.append(route); });
    }
    // Qt Test calls this before every data row, not just every function. Going back to the desktop
    // layout here is what lets phoneLayout and membersVeil switch to the phone without undoing it.
    void init()
    {
        m_opened.clear();
        m_routes.clear();
        Utils::setPhoneLayout(false);
    }
    // The opener captures this, so it is taken out before the test object is destroyed.
    void cleanupTestCase() { UiUtils::instance()->setUrlOpener({}); }

    // A feed item: the row or card it is laid out as, and where a tap leads.
    void feedItemLayoutAndTap_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("route");
        QTest::newRow("row") << 1 << "" << true << "" << "/homecontentdetailpage/5";
        QTest::newRow("card") << 0 << "" << false << "" << "/homecontentdetailpage/5";
        // Every item is given the detail route as well, so the empty route column here checks that
        // a redirect replaces the route and is not followed in addition to it.
        QTest::newRow("redirect in a grid is a row") << 0 << "https://out.example/a" << true << "https://out.example/a" << "";
        QTest::newRow("redirect row") << 1 << "https://out.example/b" << true << "https://out.example/b" << "";
        // The item is still laid out as a row, but the tap neither opens the address nor falls
        // back to the detail route.
        QTest::newRow("script address opens nothing") << 1 << "javascript:alert(1)" << true << "" << "";
    }
    void feedItemLayoutAndTap()
    {
        QFETCH(int, style);
        QFETCH(QString, redirect);
        QFETCH(bool, row);
        QFETCH(QString, opened);
        QFETCH(QString, route);
        auto view = showPage(QStringLiteral(R"(Item { NewsModuleUI { objectName: "item"; style: %1; redirect: "%2"
            itemId: 5; itemType: "post"; route: "/homecontentdetailpage/5"; hot: true
            title: "一个很长的标题，会换行显示，看看它最多显示几行，一个很长的标题，会换行显示，看看它最多显示几行，一个很长的标题"
            meta: "作者・2024年03月05日・12浏览" } })").arg(style).arg(redirect).toUtf8());
        QQuickItem *item = findItem(view->rootObject(), "item");
        QVERIFY(item);
        const qreal c = StyleTheme::instance()->contentWidth();
        // Two cards share the width with a gap of w(5) between them, while a row gives half its
        // width to the cover. With a content width of 700 and a gap of 10, a card and its cover
        // are 345 wide; a row is 700 wide with a cover of 350, which is 350 / 375 * 130, about
        // 121.3, high.
        const qreal coverWidth = row ? c / 2 : (c - StyleTheme::instance()->w(5)) / 2;
        QCOMPARE(item->width(), row ? c : (c - StyleTheme::instance()->w(5)) / 2);
        QCOMPARE(findItem(item, "newsCover")->height(), coverWidth / 375 * 130);
        QCOMPARE(findItem(item, row ? "newsTitle" : "newsCardTitle")->isVisible(), true);
        QCOMPARE(findItem(item, row ? "newsTitle" : "newsCardTitle")->property("maximumLineCount").toInt(), row ? 3 : 2);
        QQuickItem *hot = findItem(item, "newsHot");
        QVERIFY(hot->isVisible());
        // The badge ends at the right edge of the cover, which in a row is only halfway across the
        // item.
        QCOMPARE(hot->x() + hot->width(), coverWidth);
        saveScreenshot(view.get(), QString("feed-item-%1").arg(QTest::currentDataTag()).replace(' ', '-'));

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, item->mapToScene(QPointF(20, 20)).toPoint());
        // Both recorders are compared, so a tap that opened an address and also pushed a route
        // would fail. Nothing waits here: the tap must have had its effect by the time mouseClick
        // returns.
        QCOMPARE(m_opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
        QCOMPARE(m_routes, route.isEmpty() ? QStringList() : QStringList{route});
    }

    // The full-width carousel plays by itself from two banners on; the coverflow one as told.
    void bannerAutoplay_data()
    {
        QTest::addColumn<QString>("carousel");
        QTest::addColumn<int>("banners");
        QTest::addColumn<bool>("plays");
        // The text leaves its brace open on purpose; bannerAutoplay adds the remaining properties
        // and closes it.
        QTest::newRow("full width, one banner") << "BannerSwiper { ratio: 0.4" << 1 << false;
        QTest::newRow("full width, two banners") << "BannerSwiper { ratio: 0.4" << 2 << true;
        // Told to play, it reports playing even with a single banner, but it has nowhere to move,
        // so the check for an advance is skipped for this row.
        QTest::newRow("coverflow, one banner, asked to play") << "BannerScaleSwiper { ratio: 3 / 7; autoplay: true" << 1 << true;
        QTest::newRow("coverflow, three banners, asked not to") << "BannerScaleSwiper { ratio: 3 / 7; autoplay: false" << 3 << false;
        QTest::newRow("coverflow, three banners") << "BannerScaleSwiper { ratio: 3 / 7; autoplay: true" << 3 << true;
    }
    void bannerAutoplay()
    {
        QFETCH(QString, carousel);
        QFETCH(int, banners);
        QFETCH(bool, plays);
        QStringList list;
        for (int i = 0; i < banners; ++i)
            list.append(QString("{title: 'b%1', img_url: '', url_str: 'homecontentdetailpage??cid=%2', redirect_type: 1}").arg(i).arg(i + 1));
        auto view = showPage(QStringLiteral("Item { %1; objectName: \"swiper\"; width: 600; banners: [%2] } }")
                                 .arg(carousel, list.join(','))
                                 .toUtf8());
        QQuickItem *swiper = findItem(view->rootObject(), "swiper");
        QVERIFY(swiper);
        // The state of play belongs to this inner object and not to the swiper, so playing and
        // currentIndex are both read from it.
        QObject *path = swiper->property("carousel").value<QObject *>();
        QCOMPARE(path->property("playing").toBool(), plays);
        QCOMPARE(findChildren(swiper, "indicatorBar"), banners);
        // Waits for a real step from the first banner to the second, with more time than the five
        // seconds QTRY_COMPARE allows by default.
        if (plays && banners > 1)
            QTRY_COMPARE_WITH_TIMEOUT(path->property("currentIndex").toInt(), 1, 6000);

        // A tap leads where the banner in view says.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, swiper->mapToScene(QPointF(300, swiper->height() / 2)).toPoint());
        QTRY_COMPARE(m_routes.size(), 1);
        // The id at the end depends on which banner is in view by then, so only the start of the
        // route is compared.
        QVERIFY2(m_routes.first().startsWith("/homecontentdetailpage/"), qPrintable(m_routes.first()));
    }

    // The desktop starts on the category marked to be shown first, else on the first one.
    void firstTab_data()
    {
        QTest::addColumn<int>("marked");
        QTest::addColumn<int>("index");
        QTest::newRow("third marked") << 3 << 2;
        // No category has id 0, so this clears the mark everywhere.
        QTest::newRow("none marked") << 0 << 0;
    }
    void firstTab()
    {
        QFETCH(int, marked);
        QFETCH(int, index);
        // The comparison gives 1 for the matching row and 0 for the others, so one statement sets
        // the new mark and removes the old one. With marked 3 the tab index is 2 and the page
        // shown has mid 3.
        exec("UPDATE categories SET show_first = (id = ?1)", {marked});
        auto view = showPage("HomePage {}", QSize(702, 700));
        QQuickItem *nav = nullptr;
        // The tabs appear only after the category list has been answered, so the lookup is
        // repeated until it finds them.
        QTRY_VERIFY((nav = findItem(view->rootObject(), "homeNav")));
        QCOMPARE(nav->property("currentIndex").toInt(), index);
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = findItem(view->rootObject(), "homeContentPage")));
        QCOMPARE(page->property("mid").toInt(), index + 1);
        QTRY_VERIFY(findItem(page, "listFrame") && findItem(page, "listFrame")->isVisible());
        exec("UPDATE categories SET show_first = (id = 1)");
    }

    // The phone shows the tabs in guide form, starts on the first one and treats every
    // category as an ordinary one.
    void phoneLayout()
    {
        // Marks a category other than the first, so that index 0 further down shows the mark being
        // ignored and not merely obeyed.
        exec("UPDATE categories SET show_first = (id = 3)");
        Utils::setPhoneLayout(true);
        // Sized as the shell sizes a phone window.
        StyleTheme *theme = StyleTheme::instance();
        const qreal designWidth = theme->designWidth(), screenWidth = theme->screenWidth();
        theme->setDesignWidth(375);
        theme->setScreenWidth(390);
        // The values are captured by copy and put back on any way out of the test, including a
        // failed check, since the theme is one shared object.
        const auto restore = qScopeGuard([=] {
            theme->setDesignWidth(designWidth);
            theme->setScreenWidth(screenWidth);
        });
        auto view = showPage("HomePage {}", QSize(390, 780));
        QQuickItem *nav = nullptr;
        QTRY_VERIFY((nav = findItem(view->rootObject(), "homeNav")));
        QVERIFY(nav->property("isGuide").toBool());
        QCOMPARE(nav->property("currentIndex").toInt(), 0);
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = findItem(view->rootObject(), "homeContentPage")));
        QCOMPARE(page->property("type").toString(), QString("category"));
        QVERIFY(!findItem(view->rootObject(), "navSearch"));
        QTRY_VERIFY_WITH_TIMEOUT(findItem(page, "listFrame") && findItem(page, "listFrame")->isVisible(), 20000);
        saveScreenshot(view.get(), "home-phone");
        exec("UPDATE categories SET show_first = (id = 1)");
    }

    // The desktop header: the short address opens the lasting address, the search look-alike
    // the search page.
    void desktopHeader()
    {
        auto view = showPage("HomePage {}");
        QQuickItem *search = nullptr;
        QTRY_VERIFY((search = findItem(view->rootObject(), "navSearch")) && search->isVisible());
        QCOMPARE(search->height(), StyleTheme::instance()->w(30));
        QCOMPARE(search->property("radius").toReal(), StyleTheme::instance()->w(15));
        QCOMPARE(search->property("color").value<QColor>(), QColor(0xF2, 0xF2, 0xF2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, search->mapToScene(QPointF(40, 10)).toPoint());
        QCOMPARE(m_routes, QStringList{"/homesearchpage"});
        QQuickItem *address = findItem(view->rootObject(), "navAddress");
        QCOMPARE(address->property("text").toString(), UiUtils::instance()->shortWebAddress());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, address->mapToScene(QPointF(5, 5)).toPoint());
        // The text shown and the address opened come from different places: the label is the short
        // address, the tap opens the server's forever_www setting.
        QCOMPARE(m_opened, QList<QUrl>{QUrl(m_server->db().setting("forever_www"))});
        // Only the screenshot depends on this wait. Unlike a QTRY macro, qWaitFor does not fail
        // the test when the list takes longer than 20 seconds.
        if (QTest::qWaitFor([&] {
                QQuickItem *frame = findItem(view->rootObject(), "listFrame");
                return frame && frame->isVisible();
            }, 20000))
            saveScreenshot(view.get(), "home-desktop");
    }

    // A page of banners shows the carousel and its space above the items; without banners the
    // first item starts at the top.
    void carouselSpaceOnlyWithBanners()
    {
        auto view = showPage("HomeContentPage { mid: 3; type: 'normal' }");
        QQuickItem *list = nullptr;
        QTRY_VERIFY((list = feedList(view->rootObject())) && list->isVisible());
        QQuickItem *banners = findItem(view->rootObject(), "feedBanners");
        QVERIFY(banners && banners->isVisible());
        const qreal ratio = 3.0 / 7;
        // With a content width of 700, the ratio gives 300, of which 0.62 is 186; w(10) is then
        // added as space below.
        QCOMPARE(banners->height(), StyleTheme::instance()->contentWidth() * ratio * 0.62 + StyleTheme::instance()->w(10));
        // The list opens at its top, banners in view and the first item right below them.
        QTRY_COMPARE(banners->mapToItem(list, QPointF(0, 0)).y(), 0.0);
        // Both positions are measured in the list's own coordinates, so scrolling would show up as
        // an offset. The first cover has to start exactly where the banner area ends.
        QTRY_COMPARE(findItem(view->rootObject(), "newsCover")->mapToItem(list, QPointF(0, 0)).y(), banners->height());
        saveScreenshot(view.get(), "feed-with-banners");

        // The adverts are moved to another place and not deleted, so the last statement of the
        // test can bring them back.
        exec("UPDATE adverts SET place = 'home-off' WHERE place = 'home'");
        // The spy is set up before the refresh starts, so the answer cannot slip past it.
        QSignalSpy refreshed(findItem(view->rootObject(), "homeContentPage")->property("feedState").value<HomeContentState *>()->model(),
                             &PagedListModel::finished);
        // The frame is known here only as a QQuickItem, so its QML function has to be called by
        // name.
        QMetaObject::invokeMethod(findItem(view->rootObject(), "listFrame"), "startRefresh");
        QVERIFY(refreshed.wait(10000));
        QTRY_COMPARE(findItem(view->rootObject(), "feedBanners")->height(), 0.0);
        // Looked up again because the refresh may have replaced the items.
        QQuickItem *first = findItem(view->rootObject(), "newsCover");
        QVERIFY(first);
        QTRY_COMPARE(first->mapToItem(list, QPointF(0, 0)).y(), 0.0);
        exec("UPDATE adverts SET place = 'home' WHERE place = 'home-off'");
    }

    // The reference server's front page carries every kind of item the feed draws.
    void frontPageHoldsEveryItemType()
    {
        auto view = showPage("HomeContentPage { mid: 1; type: 'normal' }");
        QQuickItem *page = findItem(view->rootObject(), "homeContentPage");
        PagedListModel *model = page->property("feedState").value<HomeContentState *>()->model();
        QTRY_VERIFY(model->count() > 0);
        QSet<QString> types;
        int redirects = 0, hot = 0;
        for (int i = 0; i < model->count(); ++i) {
            const QVariantMap row = model->itemAt(i);
            types.insert(row.value("itemType").toString());
            redirects += row.value("redirect").toString().startsWith("https://") ? 1 : 0;
            hot += row.value("hot").toBool() ? 1 : 0;
            QVERIFY(!row.value("cover").toString().isEmpty());
        }
        // The sets must be equal, so a missing type fails and so does one that is not listed here.
        QCOMPARE(types, (QSet<QString>{"post", "skits", "big_went"}));
        QVERIFY(redirects > 0);
        QVERIFY(hot > 0);
        QVERIFY(!page->property("feedState").value<HomeContentState *>()->banners().isEmpty());
        QTRY_VERIFY(findItem(view->rootObject(), "listFrame")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "newsCover")->property("loaded").toBool(), 15000);
        saveScreenshot(view.get(), "feed-front-page");
    }

    // The veil lies over a members-only category on the desktop for a user without a membership.
    void membersVeil_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("vip");
        QTest::addColumn<bool>("veiled");
        QTest::newRow("desktop, vip 0") << false << "secret" << 0 << true;
        QTest::newRow("desktop, vip 1") << false << "secret" << 1 << false;
        // -1 stands for no user at all, which is not the same as a user of level 0: only the
        // latter gets the veil.
        QTest::newRow("desktop, no user") << false << "secret" << -1 << false;
        QTest::newRow("desktop, ordinary category") << false << "normal" << 0 << false;
        QTest::newRow("phone, vip 0") << true << "secret" << 0 << false;
    }
    void membersVeil()
    {
        QFETCH(bool, phone);
        QFETCH(QString, type);
        QFETCH(int, vip);
        QFETCH(bool, veiled);
        // Starting from an empty store keeps the user of the previous row out of this one, which
        // the row without a user relies on. The config is then fetched again before the page is
        // built.
        BaseStore::instance().reset();
        if (vip >= 0)
            BaseStore::instance().setUser(*userWithVip(vip));
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait());
        Utils::setPhoneLayout(phone);
        auto view = showPage(QStringLiteral("HomeContentPage { mid: 8; type: '%1' }").arg(type).toUtf8());
        QQuickItem *list = nullptr;
        QTRY_VERIFY((list = feedList(view->rootObject())) && list->isVisible());
        QQuickItem *veil = findItem(view->rootObject(), "membersVeil");
        // A veil that was never created and one that is merely hidden both count as not veiled.
        QCOMPARE(veil != nullptr && veil->isVisible(), veiled);
        if (!veiled)
            return;
        // The setting holds several lines parted by '#', and the first is the one compared: "a#b"
        // gives "a".
        QCOMPARE(findItem(veil, "veilLine")->property("text").toString(), m_server->db().setting("secret_tips").split('#').first());
        QCOMPARE(findItem(veil, "veilButton")->width(), StyleTheme::instance()->w(160));
        saveScreenshot(view.get(), "feed-veiled");
        // The tap lands near the top left corner and is not aimed at the button, so the veil
        // itself has to react.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(m_routes, QStringList{"/minevipcenterpage"});
    }

    // An empty category list is no home tab: the error view, whose tap asks again.
    void emptyCategoryListShowsRetry()
    {
        ScriptedFeed feed;
        feed.categories = jsonText("{'status':1,'msg':'','data':{'list':[]}}");
        feed.point();
        auto view = showPage("HomePage {}");
        QQuickItem *error = nullptr;
        QTRY_VERIFY((error = findItem(view->rootObject(), "homeError")) && error->isVisible());
        saveScreenshot(view.get(), "home-empty-categories");
        // The new answer must be in place before the tap, because the tap asks for the list at
        // once.
        feed.categories = jsonText("{'status':1,'msg':'','data':{'list':[{'mid':1,'name':'推荐','type':'normal','show_first':0}]}}");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(350, 350));
        QTRY_VERIFY(findItem(view->rootObject(), "homeNav"));
        QVERIFY(!error->isVisible());
        // Having tabs again is not enough: the first category must also have asked for its feed.
        QTRY_VERIFY(feed.asked.value(1) >= 1);
    }

    // A load-more that fails on page 3 shows the error view; its retry asks for page 3 again and
    // appends it once, after the items already there.
    void loadMoreFailureThenRetry()
    {
        ScriptedFeed feed;
        feed.failOnce = {3};
        feed.point();
        auto view = showPage("HomeContentPage { mid: 1; type: 'normal' }");
        auto *model = findItem(view->rootObject(), "homeContentPage")->property("feedState").value<HomeContentState *>()->model();
        QTRY_COMPARE(model->count(), 15);
        // Created after page 1 has arrived, so its waits see only the load-mores and the retry.
        // The signal comes after a failure as well, which is why error() is checked separately.
        QSignalSpy finished(model, &PagedListModel::finished);
        QVERIFY(model->loadMore());
        QVERIFY(finished.wait(10000));
        QCOMPARE(model->count(), 30);
        QVERIFY(model->loadMore());
        QVERIFY(finished.wait(10000));
        QVERIFY(model->error());
        QTRY_VERIFY(findItem(view->rootObject(), "listError")->isVisible());
        // The page number stays at the last page that arrived, so the retry asks for 2 + 1 = 3 and
        // skips nothing.
        QCOMPARE(model->page(), 2);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(350, 350));
        QVERIFY(finished.wait(10000));
        QCOMPARE(feed.asked.value(3), 2);
        // Page 3 was asked for twice but appears once: 45 titles, in order.
        QCOMPARE(titles(model), expectedTitles(45));
        QTRY_VERIFY(findItem(view->rootObject(), "listFrame")->isVisible());
    }

    // A load-more answered after a pull-down is not appended to the reloaded list.
    void staleLoadMoreIsDropped()
    {
        ScriptedFeed feed;
        feed.delays = {{2, 1500}};
        feed.point();
        auto view = showPage("HomeContentPage { mid: 1; type: 'normal' }");
        auto *model = findItem(view->rootObject(), "homeContentPage")->property("feedState").value<HomeContentState *>()->model();
        QTRY_COMPARE(model->count(), 15);
        // Watches the network and not the model, so the late answer is noticed even though the
        // model drops it. Page 1 has already been answered by now and is not counted.
        QSignalSpy answered(NetworkHttp::mainClient().manager(), &QNetworkAccessManager::finished);
        // The order matters: the request for page 2 must be under way when the refresh starts, so
        // that its answer belongs to a list that has since been replaced.
        QVERIFY(model->loadMore());
        model->refresh();
        // Page 1 answers first; page 2 arrives late, and once it has, the list still holds
        // page 1 alone.
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 10000);
        QCOMPARE(titles(model), expectedTitles(15));
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 2, 10000);
        // The spy may be told of the answer before the model has dealt with it, so pending events
        // are run before the list is checked.
        QCoreApplication::processEvents();
        // Shows that page 2 really was requested, without which an unchanged list would prove
        // nothing.
        QCOMPARE(feed.asked.value(2), 1);
        QCOMPARE(titles(model), expectedTitles(15));
        QCOMPARE(model->page(), 1);
        QVERIFY(!model->error());
    }

private:
    // Counts the visible items of that name, root included. It walks childItems() because items
    // made by a repeater or view hang in the visual tree. An item under a hidden parent is not
    // counted, since isVisible() is false for it too.
    static int findChildren(QQuickItem *root, const QString &name)
    {
        int n = root->objectName() == name && root->isVisible() ? 1 : 0;
        for (QQuickItem *child : root->childItems())
            n += findChildren(child, name);
        return n;
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it
// for the program to link.
QTEST_MAIN(TestHomeFeed)
#include "tst_home_feed.moc"
