/*
 * Tests the article page at three levels against a running server: the HTML body item alone, the
 * page's state object without a view, and the whole page in a window. The tests change rows in the
 * server's database first, then load through the client and compare what comes back with the same
 * database. Opened links and pushed routes are caught by hooks set in initTestCase and gathered in
 * two lists, which init empties before a test or data row starts. Database changes are not undone
 * between tests, so a test that changes an article works on an id of its own.
 */
#include "api_session.h"
#include "client_fixture.h"
#include "app/app_global.h"
#include "store/kv_box.h"
#include "common/go_split_routers.h"
#include "common/ui_utils.h"
#include "home/article/home_content_detail_state.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"
#include "store/base_store.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML module into this program; without it the "import Vexa" lines in
// the snippets below would not find their types.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// bodyHtml is not declared in the snippet: the test passes it in by that name through showQml. The
// Flickable's content height follows the body, so a body may grow past the 900 high view.
const QByteArray bodyQml = R"QML(
import QtQuick
import Vexa
Flickable {
    width: 700; height: 900
    contentHeight: body.height
    HtmlBody { id: body; objectName: "body"; width: 680; html: bodyHtml }
}
)QML";

// Every text the body draws, as the reader sees it, and every anchor it holds.
QString drawnText(QQuickItem *root)
{
    // The text property is markup, not plain words, so an href or an escaped "&lt;" can be looked
    // for in the result. The newline after each item keeps the end of one text and the start of
    // the next from matching as one.
    QString out;
    for (QQuickItem *text : visibleItemsNamed(root, QStringLiteral("htmlText")))
        out += text->property("text").toString() + QLatin1Char('\n');
    return out;
}

// The point is in the item's own coordinates and is mapped to the scene, where the window expects
// it. A negative x stands for "no point given" and selects the centre: a 200 by 100 picture is hit
// at (100, 50). The y of such a point is not looked at.
void click(QQuickWindow *window, QQuickItem *item, QPointF at = {-1, -1})
{
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
}
} // namespace

// The article page and its HTML body against a real server on 127.0.0.1: what the body draws
// and where its taps lead, the title, likes, the promoted link, comment sending and the
// failures that must leave the page usable.
class TestArticlePage : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    std::unique_ptr<QQuickView> m_overlays;
    // Addresses handed to the URL opener, in order of arrival.
    QStringList m_opened;
    // Route strings from pushRequested, in order of arrival; the tests rely on the index as well
    // as the count.
    QStringList m_routes;

    VexaServer &server() { return *m_client->server(); }
    // Values are bound by position: with {demoId(), cid}, ?1 is the user and ?2 the article. A
    // change stays in place for the tests that run later.
    void sql(const QString &statement, const QVariantList &params = {})
    {
        server().db().sql().exec(statement, params);
    }
    // The same account whose token the client keeps, so a like or an authorship written for this
    // id belongs to the reader under test.
    qint64 demoId() { return ApiSession::demo(server()).userId(); }

    // Waits up to 20 seconds for the load to end, with either a finished load or a network error.
    // A timeout gives a warning instead of a failure because QVERIFY returns without a value and
    // so cannot stand in a function that returns one; callers check the state they get.
    std::unique_ptr<HomeContentDetailState> loadedState(qint64 cid)
    {
        auto state = std::make_unique<HomeContentDetailState>();
        state->setCid(QString::number(cid));
        state->load();
        if (!QTest::qWaitFor([&] { return !state->loading() || state->networkError(); }, 20000))
            qWarning("article %lld did not load", cid);
        return state;
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        // Replaces the opener so that a tapped link is recorded here and no browser has to start.
        UiUtils::instance()->setUrlOpener([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
        // Taps are judged by the route string alone; the URL and the argument map are ignored.
        connect(GoSplitRouters::instance(), &GoSplitRouters::pushRequested, this,
                [this](const QUrl &, const QVariantMap &, const QString &route) { m_routes << route; });
        AppGlobal::keepToken(ApiSession::demo(server()).token());
        // Notices close (and run what waits for them) only where an overlay layer draws them.
        m_overlays = showQml("import QtQuick\nimport Vexa\nItem { OverlayLayer { objectName: \"overlayLayer\" } }");
    }
    void cleanupTestCase()
    {
        // The opener lambda captures this test object, so it is taken out of the shared UiUtils
        // instance first. The overlay view then goes before the client fixture it was created
        // after.
        UiUtils::instance()->setUrlOpener({});
        m_overlays.reset();
        m_client.reset();
    }
    void init()
    {
        // Tests compare whole lists and exact sizes, so entries left from an earlier test or data
        // row would break them.
        m_opened.clear();
        m_routes.clear();
        UiUtils::instance()->closeAllOverlays();
    }

    // What a body draws, from a table of bodies: nested looks, entities, pictures with and
    // without a route, chips, videos with and without a cover, and markup that must never run
    // or show.
    void bodyBlocks_data()
    {
        // The column names and types must match the QFETCH lines in bodyBlocks, and a row must
        // fill them in this order. The three numbers closing a row are therefore images, chips and
        // videos.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("shown");    // texts that must be drawn
        QTest::addColumn<QStringList>("notShown"); // texts that must not appear anywhere
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("chips");
        QTest::addColumn<int>("videos");
        // Inline markup stays inside the drawn text, hence "<b>bold" with its tag. The word in the
        // coloured span must survive while its style attribute does not.
        QTest::newRow("nested inline markup")
            << "<p>a <b>bold <i>both</i></b> <span style=\"color:#ff0000\">red</span> z</p>"
            << QStringList{"<b>bold", "both", "red"} << QStringList{"style="} << 0 << 0 << 0;
        // The text is itself markup, so "&lt;tag&gt;" has to stay escaped or it would turn into a
        // tag. 20013 and hexadecimal 4E2D are the same character, 中. "&copy" without its semicolon
        // is still an entity; "&amp;copy" would mean its ampersand had been taken as plain text.
        QTest::newRow("entities named, numeric and legacy")
            << "<p>&lt;tag&gt; &amp; &#20013; &#x4E2D; &copy &eacute;t&eacute;</p>"
            << QStringList{"&lt;tag&gt;", "中", "©", "été"} << QStringList{"&amp;copy"} << 0 << 0 << 0;
        // A picture with a class and a route still counts as an image and not as a chip, so the
        // row expects 2 images and 0 chips. The route data must not leak into the text.
        QTest::newRow("pictures with and without a route")
            << "<p><img src=\"http://127.0.0.1:1/a.jpg\"><img class=\"promo\" src=\"http://127.0.0.1:1/b.jpg\" "
               "router='{\"url_str\":\"homeseriespage??cid=3\",\"redirect_type\":1}'></p>"
            << QStringList{} << QStringList{"router"} << 2 << 0 << 0;
        // The empty span has a class but no route and no text, and is still expected as a chip,
        // which gives 2. The span without a class stays ordinary text.
        QTest::newRow("span chips and plain spans")
            << "<p><span class=\"topic\" router='{\"url_str\":\"homelabelpage??mid=1&title=x\",\"redirect_type\":1}'>#猫</span>"
               " <span class=\"topic\"></span> <span>plain</span></p>"
            << QStringList{"plain"} << QStringList{} << 0 << 2 << 0;
        // Two videos go in and one is expected: the one without a cover draws no video item. The
        // cover does not count as an htmlImage either.
        QTest::newRow("video with and without a cover")
            << "<video src=\"http://127.0.0.1:1/v.mp4\" pic=\"http://127.0.0.1:1/c.jpg\"></video>"
               "<video src=\"http://127.0.0.1:1/w.mp4\"></video>"
            << QStringList{} << QStringList{} << 0 << 0 << 1;
        QTest::newRow("script, style, frames and forms never show")
            << "<p>kept</p><script>alert('x')</script><style>p{color:red}</style><iframe src=\"http://e.example\">"
               "</iframe><object data=\"x\">obj</object><embed src=\"x\"><form><input value=\"formtext\"></form>"
            << QStringList{"kept"} << QStringList{"alert", "color:red", "obj", "formtext", "iframe"} << 0 << 0 << 0;
        // The words of the refused links stay readable while their addresses go. The colon in
        // "file:" matters, because the word "file" itself must be drawn.
        QTest::newRow("event attributes and unsafe links")
            << "<p onclick=\"alert(1)\"><a href=\"javascript:alert(2)\">js</a> <a href=\"file:///etc/passwd\">file</a> "
               "<a href=\"https://ok.example/x\">ok</a></p>"
            << QStringList{"js", "file", "href=\"https://ok.example/x\""}
            << QStringList{"javascript", "file:", "onclick", "alert"} << 0 << 0 << 0;
    }
    void bodyBlocks()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        QFETCH(int, images);
        QFETCH(int, chips);
        QFETCH(int, videos);
        auto view = showQml(bodyQml, {{"bodyHtml", html}}, QSize(700, 900));
        QQuickItem *body = findItem(view->rootObject(), "body");
        QVERIFY(body);
        // The body must have finished reading and have a height before anything is compared. On a
        // body still empty, the notShown checks and the expected zeros would pass without proving
        // anything.
        QTRY_VERIFY_WITH_TIMEOUT(!body->property("reading").toBool() && body->height() > 0, 10000);
        const QString drawn = drawnText(body);
        for (const QString &text : shown)
            QVERIFY2(drawn.contains(text), qPrintable(text + " not in " + drawn));
        for (const QString &text : notShown)
            QVERIFY2(!drawn.contains(text), qPrintable(text + " in " + drawn));
        QCOMPARE(visibleItemsNamed(body, "htmlImage").size(), images);
        QCOMPARE(visibleItemsNamed(body, "htmlChip").size(), chips);
        QCOMPARE(visibleItemsNamed(body, "htmlVideo").size(), videos);
        // The row's tag goes into the name so that the rows do not share one picture.
        saveScreenshot(view.get(), QStringLiteral("html-body-") + QTest::currentDataTag());
    }

    // Taps in a body: links open only web addresses, chips and routed pictures their route,
    // plain pictures the viewer at their place, covers the player; a broken route does nothing.
    void bodyTaps()
    {
        // The explicit width and height give the pictures an area to tap without a download.
        const QString html =
            "<p><a href=\"https://ok.example/x\">okay link</a></p>"
            "<p><span class=\"t\" router='{\"url_str\":\"homelabelpage??mid=7&title=cat\",\"redirect_type\":1}'>#cat</span>"
            "<span class=\"t\" router='{broken'>#broken</span></p>"
            "<p><img width=\"200\" height=\"100\" src=\"http://127.0.0.1:1/a.jpg\"></p>"
            "<p><img class=\"p\" width=\"200\" height=\"100\" src=\"http://127.0.0.1:1/b.jpg\" "
            "router='{\"url_str\":\"homeseriespage??cid=9\",\"redirect_type\":1}'></p>"
            "<video src=\"http://127.0.0.1:1/v.mp4\" pic=\"http://127.0.0.1:1/c.jpg\"></video>";
        auto view = showQml(bodyQml, {{"bodyHtml", html}}, QSize(700, 900));
        QQuickItem *body = findItem(view->rootObject(), "body");
        QTRY_VERIFY_WITH_TIMEOUT(!body->property("reading").toBool() && body->height() > 0, 10000);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));

        // value(0) gives a null pointer for an empty list, so a missing text fails at the check
        // below instead of crashing here.
        QQuickItem *link = visibleItemsNamed(body, "htmlText").value(0);
        QVERIFY(link);
        QTRY_VERIFY(link->width() > 0);
        // Taps near the left edge, where the words are: if the text item is as wide as the body,
        // its centre would lie beyond this short link.
        click(view.get(), link, QPointF(10, link->height() / 2));
        QTRY_COMPARE(m_opened, QStringList{"https://ok.example/x"});

        const auto chips = visibleItemsNamed(body, "htmlChip");
        QCOMPARE(chips.size(), 2);
        click(view.get(), chips[0]);
        QTRY_COMPARE(m_routes, QStringList{"/homelabelpage/7/cat"});
        click(view.get(), chips[1]);
        // Nothing should happen, so there is no signal to wait for; the pause gives a wrong push
        // time to arrive before the count is checked.
        QTest::qWait(50);
        QCOMPARE(m_routes.size(), 1);

        const auto taps = visibleItemsNamed(body, "htmlImageTap");
        QCOMPARE(taps.size(), 2);
        click(view.get(), taps[0]);
        QTRY_COMPARE(m_routes.size(), 2);
        QVERIFY(m_routes[1].startsWith("/homepreviewviewpage/"));
        // Splitting "/homepreviewviewpage/data" at the slashes gives an empty part, the page and
        // the data, so section 2 onward is the data, even if it holds slashes itself. Decoded, it
        // is a JSON object.
        const QVariantMap preview =
            QJsonDocument::fromJson(UiUtils::instance()->decry(m_routes[1].section('/', 2)).toUtf8()).toVariant().toMap();
        // The viewer gets both pictures of the body, including the one with a route of its own,
        // but not the video's cover. Index 0 is the picture tapped.
        QCOMPARE(preview.value("resources").toStringList(),
                 (QStringList{"http://127.0.0.1:1/a.jpg", "http://127.0.0.1:1/b.jpg"}));
        QCOMPARE(preview.value("index").toInt(), 0);
        // The second picture has a route, so the tap follows it and does not open the viewer.
        click(view.get(), taps[1]);
        QTRY_COMPARE(m_routes.size(), 3);
        QCOMPARE(m_routes[2], QStringLiteral("/homeseriespage/9"));

        QQuickItem *video = visibleItemsNamed(body, "htmlVideo").value(0);
        click(view.get(), video);
        QTRY_COMPARE(m_routes.size(), 4);
        // Percent encoding turns the slashes inside both addresses into %2F, so each stays one
        // segment of the route. The cover comes before the video.
        QCOMPARE(m_routes[3], "/homeplayerpage/" + QUrl::toPercentEncoding("http://127.0.0.1:1/c.jpg") + "/"
                                  + QUrl::toPercentEncoding("http://127.0.0.1:1/v.mp4"));
        // Still the one link from the start: none of the later taps went to the URL opener.
        QCOMPARE(m_opened.size(), 1);
    }

    // The app bar's title: the tags, else the categories, else nothing.
    void titleFromTagsOrCategories()
    {
        const qint64 cid = 101;
        QStringList tagNames;
        for (const auto &row : server().db().sql().query(
                 "SELECT t.name FROM content_tags ct JOIN tags t ON t.id = ct.tag_id WHERE ct.content_id = ?1", {cid}))
            tagNames << row.value(0).toString();
        // Without tags to begin with, the first of the three cases would not be tested at all.
        QVERIFY(!tagNames.isEmpty());
        auto withTags = loadedState(cid);
        QVERIFY(!withTags->networkError());
        QStringList shown = withTags->barTitle().split("｜");
        // The query sets no order, so both lists are sorted and only the set of names is compared.
        shown.sort();
        tagNames.sort();
        QCOMPARE(shown, tagNames);

        // With the tags gone, the same article has to fall back to its category.
        sql("DELETE FROM content_tags WHERE content_id = ?1", {cid});
        const QString category = server().db().sql()
                                     .scalar("SELECT cat.name FROM contents c JOIN categories cat ON cat.id = c.category_id "
                                             "WHERE c.id = ?1", {cid}).toString();
        QVERIFY(!category.isEmpty());
        QCOMPARE(loadedState(cid)->barTitle(), category);

        sql("UPDATE contents SET category_id = NULL WHERE id = ?1", {cid});
        auto neither = loadedState(cid);
        // An article that failed to load could have an empty title too, so the load is checked
        // before the title.
        QVERIFY(!neither->networkError());
        QCOMPARE(neither->barTitle(), QString());
    }

    // Liking twice gives the count back; unliking at 0 stays at 0; favourites flip.
    void likeAndFavourite()
    {
        const qint64 cid = 102;
        // Starts from a known state: not liked by anyone, with a count of 7. The same call then
        // likes and unlikes, taking the count to 8 and back to 7.
        sql("DELETE FROM content_likes WHERE content_id = ?1", {cid});
        sql("UPDATE contents SET like_num = 7 WHERE id = ?1", {cid});
        auto state = loadedState(cid);
        QCOMPARE(state->likeNum(), 7);
        QVERIFY(!state->isLike());
        state->like();
        QTRY_VERIFY(state->isLike());
        QCOMPARE(state->likeNum(), 8);
        state->like();
        QTRY_VERIFY(!state->isLike());
        QCOMPARE(state->likeNum(), 7);

        // Sets a like beside a count of 0, a pair that disagrees on purpose: plain subtraction
        // would show -1 after unliking.
        sql("INSERT INTO content_likes (content_id, user_id) VALUES (?1, ?2)", {cid, demoId()});
        sql("UPDATE contents SET like_num = 0 WHERE id = ?1", {cid});
        auto atZero = loadedState(cid);
        QVERIFY(atZero->isLike());
        QCOMPARE(atZero->likeNum(), 0);
        atZero->like();
        QTRY_VERIFY(!atZero->isLike());
        QCOMPARE(atZero->likeNum(), 0);

        // The starting value is whatever the data holds, so only the change is checked.
        const bool favourite = atZero->isFavorite();
        atZero->collect();
        QTRY_COMPARE(atZero->isFavorite(), !favourite);
    }

    // A promoted link that leads to the article shown is hidden.
    void promotedLinkToItself_data()
    {
        QTest::addColumn<QString>("urlStr");
        QTest::addColumn<QString>("cid");
        QTest::addColumn<bool>("self");
        // The page name must match and the id must be equal as a whole: 120 begins with 12 and 112
        // ends with it, yet neither is article 12.
        QTest::newRow("this article") << "homecontentdetailpage??cid=12" << "12" << true;
        QTest::newRow("another article") << "homecontentdetailpage??cid=120" << "12" << false;
        QTest::newRow("a longer id ending alike") << "homecontentdetailpage??cid=112" << "12" << false;
        QTest::newRow("another page") << "homesearchpage??cid=12" << "12" << false;
        QTest::newRow("no value") << "homecontentdetailpage" << "12" << false;
    }
    void promotedLinkToItself()
    {
        QFETCH(QString, urlStr);
        QFETCH(QString, cid);
        QFETCH(bool, self);
        QCOMPARE(HomeContentDetailState::linksTo(urlStr, cid), self);
    }

    // An empty comment closes the box and sends nothing; a refused one keeps the box's text
    // (no success reported); a taken one is counted and shows in the list.
    void sendingComments()
    {
        const qint64 cid = 103;
        auto state = loadedState(cid);
        // The spies start after the load, so the counts below cover only what this test does.
        QSignalSpy box(state.get(), &HomeContentDetailState::boxOpenRequested);
        QSignalSpy sent(state.get(), &HomeContentDetailState::sendFinished);
        const qint64 before = server().db().count("SELECT COUNT(*) FROM content_comments WHERE content_id = ?1", {cid});

        state->requestReply(QStringLiteral("回复 someone"), QStringLiteral("999999"));
        QVERIFY(state->box()->replying());
        state->submit(QStringLiteral("   "));
        // Two box signals: requestReply opened it and the blank submit closed it, the last one
        // carrying false. Three spaces count as empty, and the result is there at once, with no
        // wait for the server.
        QCOMPARE(box.size(), 2);
        QCOMPARE(box.last().value(0).toBool(), false);
        QVERIFY(!state->box()->replying());
        QCOMPARE(state->box()->hint(), UiUtils::instance()->txt("wyddxf"));
        QCOMPARE(sent.last().value(0).toBool(), false);

        // A reply to a comment that does not exist is refused: nothing is counted.
        state->requestReply(QStringLiteral("回复 someone"), QStringLiteral("999999"));
        state->submit(QStringLiteral("a reply to nobody"));
        // The blank submit already gave the first sendFinished, so the refused reply is the second
        // and the accepted comment further down the third.
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 2, 20000);
        QCOMPARE(sent.last().value(0).toBool(), false);
        // The reply target survives a refusal, so the reader can try again.
        QVERIFY(state->box()->replying());

        // Drops the reply target left by the refusal; otherwise the next comment would still be
        // addressed to 999999.
        state->resetBox();
        // The number shown and the rows stored are followed separately, each against its own
        // starting value, so they need not be equal beforehand.
        const int shownBefore = state->commentsNum();
        state->submit(QStringLiteral("first!"));
        QTRY_COMPARE_WITH_TIMEOUT(sent.size(), 3, 20000);
        QCOMPARE(sent.last().value(0).toBool(), true);
        QCOMPARE(state->commentsNum(), shownBefore + 1);
        QCOMPARE(server().db().count("SELECT COUNT(*) FROM content_comments WHERE content_id = ?1", {cid}), before + 1);
        QTRY_VERIFY_WITH_TIMEOUT(state->comments()->count() > 0
                                     && state->comments()->itemAt(0).value("comment").toMap().value("text") == "first!",
                                 20000);
    }

    // The first comments request fails (the author's own article, not published yet): the page
    // leaves its loading view with an empty list; a pull-down asks again.
    void firstCommentsFailure()
    {
        const qint64 cid = 104;
        // With the demo user as author the article itself still loads in this status, while its
        // comments request fails.
        sql("UPDATE contents SET status = 1, author_id = ?1 WHERE id = ?2", {demoId(), cid});
        auto state = loadedState(cid);
        QVERIFY(!state->networkError());
        QVERIFY(!state->loading());
        QVERIFY(!state->cur().isEmpty());
        QCOMPARE(state->comments()->count(), 0);

        sql("UPDATE contents SET status = 2 WHERE id = ?1", {cid});
        QSignalSpy refreshed(state.get(), &HomeContentDetailState::refreshed);
        state->refresh();
        QVERIFY(refreshed.wait(20000));
        QVERIFY(!state->comments()->error());
        // Compares whether there are comments, not how many, so the check holds for an article
        // without top-level comments and for a list that loads only part of them.
        QCOMPARE(state->comments()->count() > 0, server().db().count(
            "SELECT COUNT(*) FROM content_comments WHERE content_id = ?1 AND parent_id = 0", {cid}) > 0);
    }

    // No answer at all: the network-error view; its tap loads the article once the server is back.
    void articleWithoutAnswer()
    {
        HomeContentDetailState state;
        state.setCid(QStringLiteral("105"));
        // The server keeps running; the client is pointed at another address for the first load.
        // The real address must be back before retry, which asks the current line again.
        const QString line = AppGlobal::currentLine;
        AppGlobal::currentLine = QStringLiteral("http://127.0.0.1:1/api.php");
        state.load();
        QTRY_VERIFY_WITH_TIMEOUT(state.networkError(), 20000);
        AppGlobal::currentLine = line;
        state.retry();
        QTRY_VERIFY_WITH_TIMEOUT(!state.networkError() && !state.loading(), 20000);
        QVERIFY(!state.cur().isEmpty());
    }

    // A refusal (an article that does not exist) shows its message and asks the page to close.
    void refusedArticleCloses()
    {
        HomeContentDetailState state;
        state.setCid(QStringLiteral("987654"));
        QSignalSpy finish(&state, &HomeContentDetailState::finishRequested);
        state.load();
        QVERIFY(finish.wait(20000));
        // A refusal is still an answer, so the network-error view must stay away.
        QVERIFY(!state.networkError());
    }

    // The e-mail offer by user: a guest is asked to log in, an account with an address (or no
    // user record at all) subscribes, an account without one is offered to add one.
    void subscription()
    {
        auto state = loadedState(106);
        UserModel guest;
        UserModel withMail;
        withMail.username = "someone";
        withMail.email = "someone@vexa.example";
        UserModel withoutMail;
        withoutMail.username = "someone";
        // No user record and an empty record are different cases: after reset the outcome is
        // "subscribe", while the guest, a record without a name, gives "login". One loaded state
        // serves all four cases, since the outcome follows the store.
        BaseStore::instance().reset();
        QCOMPARE(state->subscriptionOutcome(), QStringLiteral("subscribe"));
        QCOMPARE(state->userEmail(), QString());
        BaseStore::instance().setUser(guest);
        QCOMPARE(state->subscriptionOutcome(), QStringLiteral("login"));
        BaseStore::instance().setUser(withoutMail);
        QCOMPARE(state->subscriptionOutcome(), QStringLiteral("bind"));
        BaseStore::instance().setUser(withMail);
        QCOMPARE(state->subscriptionOutcome(), QStringLiteral("subscribe"));

        // Starts from 0 so that the 1 read at the end can only come from the subscription.
        sql("UPDATE users SET email_subscribed = 0 WHERE id = ?1", {demoId()});
        QSignalSpy subscribed(state.get(), &HomeContentDetailState::subscribed);
        state->subscribe();
        QVERIFY(subscribed.wait(20000));
        QCOMPARE(subscribed.last().value(0).toString(), QStringLiteral("someone@vexa.example"));
        QCOMPARE(state->subscriptionOutcome(), QStringLiteral("subscribed"));
        QCOMPARE(server().db().count("SELECT email_subscribed FROM users WHERE id = ?1", {demoId()}), 1);
        // Takes the made-up user out of the shared store before the next tests.
        BaseStore::instance().reset();
    }

    // A comment written in the page's box: a refused send keeps the text in the field, a taken
    // one empties it and shows the comment at the top of the list.
    void commentThroughThePage()
    {
        const qint64 cid = 107;
        auto view = showQml("import QtQuick\nimport Vexa\nHomeContentDetailPage { cid: \"107\" }", {}, QSize(1100, 800), true);
        QQuickItem *page = view->rootObject();
        // The item may not exist yet, so the null check comes before isVisible on each try.
        QTRY_VERIFY_WITH_TIMEOUT(findItem(page, "articleContent") && findItem(page, "articleContent")->isVisible(), 20000);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *lookAlike = findItem(page, "commentLookAlike");
        QVERIFY(lookAlike);
        click(view.get(), lookAlike);
        QQuickItem *field = findItem(page, "inputField");
        QTRY_VERIFY(field && field->isVisible());
        QObject *input = findItem(page, "articleContent");

        // Refused: the article is taken down meanwhile.
        sql("UPDATE contents SET status = 1 WHERE id = ?1", {cid});
        field->setProperty("text", QStringLiteral("kept on failure"));
        QMetaObject::invokeMethod(input, "send");
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(page, "articleContent")->property("inputState").value<QObject *>()
                                      ->property("sending").toBool(), 20000);
        // A field emptied late, after sending has ended, would be missed without this pause.
        QTest::qWait(200);
        QCOMPARE(field->property("text").toString(), QStringLiteral("kept on failure"));

        sql("UPDATE contents SET status = 2 WHERE id = ?1", {cid});
        // Sends again without setting the text, so the second comment is made of what the refusal
        // left in the field.
        QMetaObject::invokeMethod(input, "send");
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QString(), 20000);
        // The page's own state object, reached through its property, lets the list be checked as
        // data and not by its drawn rows.
        auto *comments = page->property("pageState").value<HomeContentDetailState *>()->comments();
        QTRY_VERIFY_WITH_TIMEOUT(comments->count() > 0
                                     && comments->itemAt(0).value("comment").toMap().value("text") == "kept on failure",
                                 20000);
        QTest::qWait(300);
        saveScreenshot(view.get(), QStringLiteral("article-commented"));
    }

    // The whole page on the desktop: title, body, right column, bottom bars; the share button
    // copies the share text.
    void pageDrawn()
    {
        const qint64 cid = 105;
        auto view = showQml("import QtQuick\nimport Vexa\nHomeContentDetailPage { cid: \"105\" }", {}, QSize(1100, 800), true);
        QQuickItem *page = view->rootObject();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(page, "articleContent") && findItem(page, "articleContent")->isVisible(), 20000);
        QQuickItem *title = findItem(page, "articleTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(),
                 server().db().sql().scalar("SELECT title FROM contents WHERE id = ?1", {cid}).toString());
        QQuickItem *body = findItem(page, "articleBody");
        // A height above 100 asks for real content, not just an item that has finished reading.
        QTRY_VERIFY_WITH_TIMEOUT(!body->property("reading").toBool() && body->height() > 100, 10000);
        QVERIFY(findItem(page, "promotedBar")->isVisible());
        QVERIFY(findItem(page, "rightColumn")->isVisible());
        QTest::qWait(500);
        saveScreenshot(view.get(), QStringLiteral("article-page"));

        // Emptied first, so that a title found below must come from the share button and not from
        // an earlier copy.
        QGuiApplication::clipboard()->clear();
        click(view.get(), findItem(page, "floatingShare"));
        QTRY_VERIFY(QGuiApplication::clipboard()->text().contains(title->property("text").toString()));
    }
};

// Supplies main with a GUI application, which the views and the clipboard need, and runs the
// private slots in the order they are declared. The moc file is included below because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestArticlePage)
#include "tst_article_page.moc"
