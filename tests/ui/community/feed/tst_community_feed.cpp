/*
 * Drives the community pages in real windows against a reference server and checks them against
 * rows read straight from its database. The fixture starts once, signs the demo account in and
 * then records pushed routes and overlay requests, which are emptied before each test. A test puts
 * one page on the host's stack, waits for that page's list state to finish loading, then compares
 * the model, the drawn items and the recorded signals. Events are fired on the shared bus to check
 * that open lists react in place or reload. The server, the config and the stored user outlive a
 * test, so tests that change rows put them back.
 */
#include "api/request_api.h"
#include "api_session.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "text/formatters.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "common/go_split_routers.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "community/feed/post_list_state.h"
#include "community/post/home_topic_detail_state.h"
#include "store/base_store.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"
#include "store/kv_box.h"
#include "store/util_eventbus.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The QML below imports Vexa by name. A statically linked QML plugin must be imported like this,
// or the engine can't find the module at run time.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// A page in a window with the overlay layer and a page stack that the pages' own closing pops.
const QString hostQml = QStringLiteral(R"QML(
import QtQuick
import QtQuick.Controls.Basic
import Vexa
Rectangle {
    id: root
    color: "white"
    property var counters: []
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item {}
    }
    Connections {
        target: GoSplitRouters
        function onPopRequested() { stack.pop() }
    }
    Component {
        id: page
        %1
    }
    Component.onCompleted: stack.push(page, {}, StackView.Immediate)
    OverlayLayer { objectName: "overlayLayer" }
}
)QML");

// The key is read as Latin-1, so it has to be plain ASCII. Expected texts go through the same
// lookup as the pages instead of being spelled out here.
QString txt(const char *key)
{
    return Utils::txt(QString::fromLatin1(key));
}

// The point is in the item's own coordinates, and a negative x means the centre. With an item 100
// wide and 40 high the default hits (50, 20), which is then mapped to the scene and rounded to
// whole pixels.
void click(QQuickWindow *window, QQuickItem *item, QPointF at = {-1, -1})
{
    const QPointF point = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(point).toPoint());
}
} // namespace

// The community tab, its sections and post lists, the topic page and one's own posts, against
// the reference server with the demo account signed in.
class TestCommunityFeed : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // The signed-in session whose token the client uses. Its user id also picks the rows that
    // tests insert, count and delete.
    std::unique_ptr<ApiSession> m_demo;
    // Routes pushed since the test began, in order. Comparing the whole list also proves that
    // nothing else was opened.
    QStringList m_routes;
    // Properties of the latest push. init() doesn't clear this, so read it only after a push made
    // by the same test.
    QVariantMap m_pushed;
    // One entry per overlay request. The first signal argument is a map whose "kind" tells notices
    // ("text") from the loading overlay ("gif").
    std::unique_ptr<QSignalSpy> m_overlays;

    // Valid from initTestCase() until cleanupTestCase(), which destroys the fixture behind it.
    VexaServer &server() { return *m_client->server(); }
    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return server().db().sql().scalar(sql, params);
    }
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but the caller
    // carries on with its next line.
    void exec(const QString &sql, const QVariantList &params = {}) { QVERIFY(server().db().sql().exec(sql, params)); }
    // Blocks until the config answer is in. Call it after changing the boards table and before
    // showing the page, since the tab takes its sections from the config.
    void loadConfig()
    {
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait(20000));
    }

    // Puts the page's QML text in place of %1 in the host, inside a Component, so it must be a
    // single root object. The caller owns the view, and destroying it destroys the page as well.
    std::unique_ptr<QQuickView> show(const QString &page, QSize size = QSize(702, 760))
    {
        return showQml(hostQml.arg(page).toUtf8(), {}, size, true);
    }
    // The item on top of the stack. Once the page has closed itself this is the host's empty
    // initial item, which has no list state.
    static QQuickItem *page(QQuickView *view) { return findItem(view->rootObject(), "stack")->property("currentItem").value<QQuickItem *>(); }
    static PostListState *listOf(QQuickItem *page)
    {
        // Null for a null page and for an item without a listState property, so loaded() can pass
        // on whatever it was given.
        return page ? page->property("listState").value<PostListState *>() : nullptr;
    }
    // Waits for the list's first page; its state.
    static PostListState *loaded(QQuickItem *page)
    {
        // Null means that there is no list state or that loading was still going on after 20
        // seconds. Callers check the result before using the model.
        PostListState *state = listOf(page);
        if (!state || !QTest::qWaitFor([state] { return !state->model()->loading(); }, 20000))
            return nullptr;
        return state;
    }
    static QStringList titles(PagedListModel *model)
    {
        QStringList out;
        for (int i = 0; i < model->count(); ++i)
            out << model->itemAt(i).value("title").toString();
        return out;
    }
    // The drawn item of the post, scrolled into view.
    static QQuickItem *itemOf(QQuickItem *page, qint64 postId)
    {
        QQuickItem *frame = findItem(page, "listFrame");
        auto *list = frame->property("listView").value<QQuickItem *>();
        // The row is looked up by post id in the model, because a list view creates items only
        // around its visible part and a distant post may have none yet.
        const int row = listOf(page)->model()->indexOf("postId", postId);
        if (row < 0)
            return nullptr;
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1 /* Beginning */));
        // Items appear some time after the view has moved, so its children are polled for up to 5
        // seconds. Hidden children are passed over, and null is returned if no visible one turns
        // up.
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor([&] {
            for (QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems())
                if (item->property("postId").toLongLong() == postId && item->isVisible())
                    found = item;
            return found != nullptr;
        }, 5000);
        return found;
    }
    QStringList notices() const
    {
        QStringList out;
        // Overlay requests of other kinds are skipped, so sheets and loading overlays don't
        // disturb a comparison of messages.
        for (const QList<QVariant> &args : *m_overlays)
            if (args.first().toMap().value("kind") == QLatin1String("text"))
                out << args.first().toMap().value("message").toString();
        return out;
    }
    qint64 showcase(const QString &title)
    {
        // Gives 0 when no post has the title, as an empty result converts to 0.
        return scalar("SELECT id FROM posts WHERE title = ?1", {title}).toLongLong();
    }

private slots:
    // The order matters: the server must run before the session signs in, and the token must be
    // kept before the user is asked for. The spy is created last, so what this setup shows isn't
    // recorded.
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        m_demo = std::make_unique<ApiSession>(ApiSession::demo(server()));
        AppGlobal::keepToken(m_demo->token());
        loadConfig();
        Awaiter<ApiReply> user;
        reqUserInfo(nullptr, user.callback());
        QVERIFY(user.wait(20000));
        // Keeps the route and the properties, and drops the URL. Using this object as the context
        // ends the connection when the test object is destroyed.
        connect(GoSplitRouters::instance(), &GoSplitRouters::pushRequested, this,
                [this](const QUrl &, const QVariantMap &properties, const QString &route) {
                    m_routes << route;
                    m_pushed = properties;
                });
        m_overlays = std::make_unique<QSignalSpy>(UiUtils::instance(), &UiUtils::overlayRequested);
    }
    void cleanupTestCase()
    {
        m_overlays.reset();
        m_client.reset();
    }
    // Runs before every test function and again before every data row. Writing an empty value for
    // readRule makes the rules count as unread, which ruleBar() relies on.
    void init()
    {
        m_routes.clear();
        m_overlays->clear();
        AppGlobal::appBox->put(BoxKeys::readRule, QVariant());
    }

    // The tab's sections as configured, starting on the one marked current (the first when none
    // is); an ordinary section shows a tab per sort order.
    void sections_data()
    {
        // The board id to mark as current, or 0 for none. The next column is the zero-based
        // position of the tab that should then be open.
        QTest::addColumn<int>("marked");
        QTest::addColumn<int>("index");
        QTest::newRow("second marked") << 2 << 1;
        // No board has id 0, so the update clears the mark on all of them and the page falls back
        // to its first tab.
        QTest::newRow("none marked") << 0 << 0;
    }
    void sections()
    {
        QFETCH(int, marked);
        QFETCH(int, index);
        // In SQLite the comparison yields 1 or 0, so one statement marks the wanted board and
        // clears the others.
        exec("UPDATE boards SET current = (id = ?1)", {marked});
        loadConfig();
        // Marks board 2 again and reloads the config even when a check below returns early.
        // Otherwise the "none marked" row would leave its state to the tests after it.
        auto guard = qScopeGuard([this] {
            exec("UPDATE boards SET current = (id = 2)");
            loadConfig();
        });
        auto view = show("CommunityPage {}", QSize(1000, 760));
        QQuickItem *nav = findItem(view->rootObject(), "communityNav");
        QVERIFY(nav);
        QCOMPARE(nav->property("titles").toStringList(), (QStringList{"关注", "推荐", "生活", "影音", "技术", "订阅"}));
        QTRY_COMPARE(nav->property("currentIndex").toInt(), index);
        // Position 0 is the follow section, which has a page type of its own. Position 1 is an
        // ordinary section with sort tabs, so the sort checks further down run for that row alone.
        const char *expected = index == 0 ? "communityFollowPage" : "communityRecomPage";
        QQuickItem *shown = nullptr;
        // The assignment is part of the polled condition: the item is looked up again on each try
        // until it exists, and `shown` then holds it.
        QTRY_VERIFY((shown = findItem(view->rootObject(), expected)));
        if (index == 1) {
            QQuickItem *sorts = findItem(shown, "communitySortNav");
            QCOMPARE(sorts->property("titles").toStringList(), (QStringList{"最新", "最热", "精华"}));
            QVERIFY(loaded(findItem(shown, "communityTypePage")));
            QTRY_VERIFY(!visibleItemsNamed(shown, "postTitle").isEmpty());
            saveScreenshot(view.get(), "community-tab");
        }
    }

    // Page 1 with banners and topics, then the next page after it, in the server's order.
    void feedPages()
    {
        auto view = show("CommunityTypePage { type: 'recommend'; sectionId: 2; sort: 'new' }");
        PostListState *state = loaded(page(view.get()));
        QVERIFY(state);
        // A page holds 15 posts. The two pages loaded in this test therefore match the 30 rows
        // asked from the database below.
        QCOMPARE(state->model()->count(), 15);
        QStringList expected;
        // Only posts with status 1 belong in the feed, and descending ids put the newest first,
        // which is the order the "new" sort has to give.
        for (const SqliteDb::Row &row : server().db().sql().query("SELECT title FROM posts WHERE status = 1 ORDER BY id DESC LIMIT 30"))
            expected << row.first().toString();
        QCOMPARE(titles(state->model()), expected.mid(0, 15));
        QCOMPARE(expected.first(), QString("圈子专享：本月拍摄花絮"));
        QCOMPARE(state->banners().size(), scalar("SELECT COUNT(*) FROM adverts WHERE place = 'community'").toInt());
        QVERIFY(!state->banners().isEmpty());
        QVERIFY(!state->topics().isEmpty());
        QTRY_VERIFY(findItem(view->rootObject(), "feedBanners")->isVisible());

        // Created before loadMore() so that the signal can't be missed. The first page has already
        // finished, so the wait below can end only with the second one.
        QSignalSpy finished(state->model(), &PagedListModel::finished);
        QVERIFY(state->model()->loadMore());
        QVERIFY(finished.wait(20000));
        // The whole list is compared, which shows that the second page was appended: 15 + 15
        // titles with no gap, repeat or change of order between them.
        QCOMPARE(titles(state->model()), expected);
    }

    // A topic chip shows "#" and the name with the post count, and opens the topic's page.
    void topicChips()
    {
        auto view = show("CommunityTypePage { type: 'recommend'; sectionId: 2 }");
        PostListState *state = loaded(page(view.get()));
        QVERIFY(state);
        QList<QQuickItem *> chips;
        QTRY_VERIFY(!(chips = visibleItemsNamed(view->rootObject(), "feedTopicChip")).isEmpty());
        // The visible chips are expected in the order of the topics in the state, so the first
        // chip is checked against the first record.
        const QVariantMap first = state->topics().first().toMap();
        QCOMPARE(findItem(chips.first(), "feedTopicName")->property("text").toString(), "#" + first.value("name").toString());
        QCOMPARE(findItem(chips.first(), "feedTopicCount")->property("text").toString(),
                 Utils::renderFixedNumber(first.value("post_num").toLongLong()) + txt("gdt"));
        click(view.get(), chips.first());
        // The whole list is compared, so a tap that pushed two routes would fail too.
        QCOMPARE(m_routes, QStringList{"/communitytopicdetailpage/" + first.value("id").toString()});
        // The page gets the id under a name a QML page can have.
        QCOMPARE(m_pushed.value("topicId").toString(), first.value("id").toString());
        QVERIFY(!m_pushed.contains("id"));
    }

    // The rule bar shows until the rules are read; the "readrule" event hides it without a
    // reload. Its tap opens the rules.
    void ruleBar()
    {
        auto view = show("CommunityTypePage { type: 'recommend'; sectionId: 2 }");
        PostListState *state = loaded(page(view.get()));
        QVERIFY(state);
        QQuickItem *bar = nullptr;
        QTRY_VERIFY((bar = findItem(view->rootObject(), "feedRuleBar")) && bar->isVisible());
        // Sizes are design units scaled by the theme, so the expected height goes through w() as
        // well.
        QCOMPARE(bar->height(), StyleTheme::instance()->w(30));
        click(view.get(), bar);
        QCOMPARE(m_routes, QStringList{"/communityrulepage"});

        // The first page is already in, so whatever this spy records would be a reload.
        QSignalSpy requests(state->model(), &PagedListModel::finished);
        // The flag is stored before the event is fired, so a listener that looks it up on the
        // event finds the new value.
        AppGlobal::appBox->put(BoxKeys::readRule, 1);
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("readrule")));
        QTRY_VERIFY(!bar->isVisible());
        // Gives an unwanted reload time to show itself. A finished one would be in the spy, and
        // one still on its way would be seen in loading().
        QTest::qWait(200);
        QCOMPARE(requests.size(), 0);
        QVERIFY(!state->model()->loading());
    }

    // A subscription announced by a post page turns the matching posts' buttons to "subscribed"
    // in place; other posts keep theirs.
    void subscriptionEvent()
    {
        // Both posts are by the same author. That makes the second one a strict check: this event
        // names a post, so the author's other post must stay as it is.
        const qint64 members = showcase("圈子专享：本月拍摄花絮");
        const qint64 other = showcase("求推荐几本适合入门的书"); // same club author
        auto view = show("CommunityTypePage { type: 'recommend'; sectionId: 2 }");
        PostListState *state = loaded(page(view.get()));
        QVERIFY(state);
        QQuickItem *item = itemOf(page(view.get()), members);
        QVERIFY(item);
        QQuickItem *text = findItem(item, "postSubscribeText");
        QVERIFY(findItem(item, "postSubscribe")->isVisible());
        QCOMPARE(text->property("text").toString(), txt("dyue"));
        // Members-only media stay hidden from a reader outside the club.
        QCOMPARE(visibleItemsNamed(item, "postCell").size(), 0);

        QSignalSpy requests(state->model(), &PagedListModel::finished);
        // The event carries a post record under "data" with the server's field names, id and
        // is_fans. The list rows hold the same facts as postId and isFans.
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("postSubscript"),
                                                    {{"data", QVariantMap{{"id", members}, {"is_fans", 1}}}}));
        QTRY_COMPARE(text->property("text").toString(), txt("ydyue"));
        QCOMPARE(state->model()->itemAt(state->model()->indexOf("postId", other)).value("isFans").toInt(), 0);
        // The button changed without a request, so the row itself was edited and the list was not
        // loaded again.
        QCOMPARE(requests.size(), 0);
        saveScreenshot(view.get(), "community-subscribed-in-place");

        // A join made from an item's own button is written into its row.
        QQuickItem *otherItem = itemOf(page(view.get()), other);
        QVERIFY(otherItem);
        // Calls the item's "joined" directly instead of tapping its button. Nothing is bought, so
        // the demo account is still outside the club when joinSubscribesTheAuthorEverywhere()
        // needs it there.
        QVERIFY(QMetaObject::invokeMethod(otherItem, "joined"));
        QCOMPARE(state->model()->itemAt(state->model()->indexOf("postId", other)).value("isFans").toInt(), 1);
        QTRY_COMPARE(findItem(otherItem, "postSubscribeText")->property("text").toString(), txt("ydyue"));
    }

    // The subscription section lists the posts of the clubs the reader joined, without buttons.
    void subscriptionSection()
    {
        auto view = show("CommunityScribePage { type: 'subscription'; sectionId: 6 }");
        PostListState *state = loaded(page(view.get()));
        QVERIFY(state);
        QVERIFY(state->model()->count() > 0);
        QTRY_VERIFY(!visibleItemsNamed(view->rootObject(), "postTitle").isEmpty());
        bool clubAuthor = false;
        for (int i = 0; i < state->model()->count(); ++i)
            clubAuthor |= state->model()->itemAt(i).value("hasClub").toBool();
        // At least one author with a club must be listed. Without such a post, finding no
        // subscribe buttons below would prove nothing.
        QVERIFY(clubAuthor);
        QCOMPARE(visibleItemsNamed(view->rootObject(), "postSubscribe").size(), 0);
        QVERIFY(!findItem(view->rootObject(), "feedRuleBar")->isVisible());
    }

    // An empty follow section shows its no-data view inside the refresh frame.
    void emptyFollowSection()
    {
        // The follows are copied aside first, since the rows must really be gone for the server to
        // answer with an empty list.
        exec("CREATE TEMP TABLE saved_follows AS SELECT * FROM follows WHERE follower_id = ?1", {m_demo->userId()});
        exec("DELETE FROM follows WHERE follower_id = ?1", {m_demo->userId()});
        // The rows go back before the copy is dropped. The plain SELECT * fits because the copy
        // was created from the same columns in the same order.
        auto guard = qScopeGuard([this] { exec("INSERT INTO follows SELECT * FROM saved_follows"); exec("DROP TABLE saved_follows"); });
        auto view = show("CommunityFollowPage { type: 'follow'; sectionId: 1 }");
        QVERIFY(loaded(page(view.get())));
        // The view may not exist yet on the first tries, so it is tested for null before its
        // visibility is read.
        QTRY_VERIFY(findItem(view->rootObject(), "postListNoData") && findItem(view->rootObject(), "postListNoData")->isVisible());
        QVERIFY(findItem(view->rootObject(), "listFrame")->isVisible());
        // There are two no-data views. The frame has to stay visible with the section's own view
        // in it, while the frame's built-in one stays hidden.
        QVERIFY(!findItem(view->rootObject(), "listNoData")->isVisible());
    }

    // The topic page: the topic's record over a tab per sort order of the topic's posts.
    void topicPage()
    {
        const QString name = scalar("SELECT name FROM topics WHERE id = 1").toString();
        auto view = show("CommunityTopicDetailPage { topicId: '1' }", QSize(1138, 761));
        QQuickItem *topic = page(view.get());
        QVERIFY(topic);
        QTRY_VERIFY(findItem(topic, "topicIntro"));
        QCOMPARE(topic->property("title").toString(), name);
        // The head counts passed posts only, so posts with another status must not raise the
        // number.
        QCOMPARE(findItem(topic, "topicPosts")->property("text").toString(),
                 scalar("SELECT COUNT(*) FROM posts WHERE topic_id = 1 AND status = 1").toString() + txt("tiez"));
        QQuickItem *sorts = findItem(topic, "topicSortNav");
        QCOMPARE(sorts->property("titles").toStringList(), (QStringList{"最新", "最热", "精华"}));
        QQuickItem *list = nullptr;
        QTRY_VERIFY((list = findItem(topic, "communityTypePage")));
        PostListState *state = loaded(list);
        QVERIFY(state);
        QVERIFY(state->model()->count() > 0);
        // Each row names this topic, which shows that the list was narrowed to it and isn't the
        // general feed.
        for (int i = 0; i < state->model()->count(); ++i)
            QCOMPARE(state->model()->itemAt(i).value("topicText").toString(), "#" + name);
        QTRY_VERIFY(!visibleItemsNamed(topic, "postTitle").isEmpty());
        QTest::qWait(300);
        saveScreenshot(view.get(), "community-topic-page");
    }

    // The topic's head (picture, introduction, counts, divider and the sort tabs) and the
    // shown tab's list scroll as one: the head moves as far as the list, off the top when the
    // list has gone further than its height, and down with a pull-down's spinner.
    void topicHeadScrollsWithList()
    {
        // Twelve more posts make the list long enough to be scrolled past the head and another 300
        // pixels. Status 1 is needed for them to be listed.
        for (int i = 0; i < 12; ++i)
            exec("INSERT INTO posts (user_id, topic_id, title, content, status, created_at) VALUES (?1, 1, '话题滚动帖', '<p>x</p>', 1, "
                 "datetime('now', 'localtime'))", {m_demo->userId()});
        auto guard = qScopeGuard([this] { exec("DELETE FROM posts WHERE title = '话题滚动帖'"); });
        auto view = show("CommunityTopicDetailPage { topicId: '1' }", QSize(1138, 761));
        QQuickItem *topic = page(view.get());
        QQuickItem *list = nullptr;
        QTRY_VERIFY((list = findItem(topic, "communityTypePage")));
        QVERIFY(loaded(list));
        QQuickItem *head = findItem(topic, "topicHead");
        QVERIFY(head);
        QVERIFY(findItem(head, "navBar"));
        QVERIFY(findItem(head, "topicPicture"));
        auto *posts = findItem(list, "listFrame")->property("listView").value<QQuickItem *>();
        // The list's header item is created with the view's content, so it is waited for before
        // its position is read.
        QTRY_VERIFY(!visibleItemsNamed(topic, "postTitle").isEmpty() && posts->property("headerItem").value<QQuickItem *>());
        auto *listHead = posts->property("headerItem").value<QQuickItem *>();
        // Positions are compared in scene coordinates, because the head and the list's header have
        // different parents.
        const auto top = [](QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).y(); };
        // The view places its content on whole pixels: a head laid out at a half pixel moves by a
        // rounded distance.
        const auto near = [](qreal a, qreal b) { return qAbs(a - b) <= 1; };
        const qreal start = top(head);
        // The list's own header starts at the same height as the topic's head. It keeps the room
        // that the head covers, so the first post begins below it.
        QCOMPARE(top(listHead), start);
        // Nothing of the list lies under the head.
        QVERIFY(top(visibleItemsNamed(topic, "postTap").first()) >= start + head->height() - 0.5);

        // A list's content starts at originY, which needn't be 0. Scrolling by 90 therefore means
        // originY + 90, and the head should then stand at start - 90.
        const qreal originY = posts->property("originY").toReal();
        posts->setProperty("contentY", originY + 90);
        QTRY_VERIFY2(near(top(head), start - 90), qPrintable(QString::number(top(head))));
        QCOMPARE(top(listHead), top(head));
        QTest::qWait(300);
        saveScreenshot(view.get(), "community-topic-page-scrolled");

        // 300 pixels further than the head is high. The head's lower edge must by then be at or
        // above the top of the list, so that it covers no post.
        posts->setProperty("contentY", originY + head->height() + 300);
        QTRY_VERIFY(top(head) + head->height() <= top(posts));
        QVERIFY(!head->isVisible() || top(head) + head->height() <= top(posts));

        // Back at the start, a pull-down's spinner pushes the head down; the answer brings it back.
        // (Rows made while scrolling may move the list's origin: the start is asked for by name.)
        QVERIFY(QMetaObject::invokeMethod(posts, "positionViewAtBeginning"));
        QTRY_VERIFY(near(top(head), start));
        QObject *frame = findItem(list, "listFrame");
        // Starts the refresh by method instead of dragging. The spinner takes room at the top, so
        // the head has to move below its start position until the status is "idle" again.
        QVERIFY(QMetaObject::invokeMethod(frame, "startRefresh"));
        QTRY_VERIFY(top(head) > start);
        QTRY_COMPARE_WITH_TIMEOUT(frame->property("headerStatus").toString(), QString("idle"), 20000);
        QTRY_VERIFY(near(top(head), start));
    }

    // A topic that cannot be had: its message, then the page closes 100 ms after the notice.
    void topicPageFails()
    {
        // Created before the page, so an early close would be recorded as well.
        QSignalSpy pops(GoSplitRouters::instance(), &GoSplitRouters::popRequested);
        auto view = show("CommunityTopicDetailPage { topicId: '999999' }");
        QTRY_COMPARE(notices(), QStringList{"话题不存在"});
        // The page is still open 700 ms after the notice was seen, which leaves time to read it.
        // One close must follow within the next 3 seconds.
        QTest::qWait(700);
        QCOMPARE(pops.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(pops.size(), 1, 3000);
        // The host pops its stack when asked, so depth 1 means that only its empty initial item is
        // left.
        QTRY_COMPARE(findItem(view->rootObject(), "stack")->property("depth").toInt(), 1);
    }

    // One's own posts: the counters of every review state, the review lines, and taps that open
    // only a passed post.
    void ownPosts_data()
    {
        QTest::addColumn<QString>("cate");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("review");
        // A passed post has no review line, and the empty text stands for that. The other rows
        // expect the label and the mark joined together.
        QTest::newRow("passed") << "pass" << 1 << "";
        QTest::newRow("pending") << "wait" << 0 << txt("dqshjd") + txt("dsh");
        QTest::newRow("refused") << "unpass" << 2 << txt("bjyy") + "：图片不清晰，请重新上传";
    }
    void ownPosts()
    {
        QFETCH(QString, cate);
        QFETCH(int, status);
        QFETCH(QString, review);
        const qint64 me = m_demo->userId();
        // The callback's four counts go into the host's `counters` property, where the test can
        // read them. The category is filled in here, before show() places the text in the host.
        auto view = show(QString("CommunityChildPage { cate: '%1'; countersCallback: function(a, b, c, d) { "
                                 "root.counters = [a, b, c, d] } }").arg(cate));
        QQuickItem *root = view->rootObject();
        PostListState *state = loaded(page(view.get()));
        QVERIFY(state);
        QStringList counts;
        // This is the order of the callback's arguments: passed, pending, refused, then status 3.
        // A count of 0 is handed over as empty text, so counts of 4, 1, 1 and 0 would arrive as
        // "4", "1", "1" and "". Subscription posts are left out.
        for (int s : {1, 0, 2, 3}) {
            const qint64 n = scalar("SELECT COUNT(*) FROM posts WHERE user_id = ?1 AND status = ?2 AND is_subscribe = 0", {me, s}).toLongLong();
            counts << (n == 0 ? QString() : QString::number(n));
        }
        // The demo account must have no post with status 3, so that the empty text for a zero
        // count is really covered.
        QCOMPARE(counts.last(), QString());
        QTRY_COMPARE(root->property("counters").toStringList(), counts);
        const qint64 post = scalar("SELECT id FROM posts WHERE user_id = ?1 AND status = ?2 AND is_subscribe = 0 ORDER BY id DESC",
                                   {me, status}).toLongLong();
        // The newest post of the chosen status must be the first row, which checks both the filter
        // and the order.
        QCOMPARE(state->model()->itemAt(0).value("postId").toLongLong(), post);
        QQuickItem *item = itemOf(page(view.get()), post);
        QVERIFY(item);
        const QList<QQuickItem *> reviews = visibleItemsNamed(item, "postReview");
        // The review line is looked up among visible items only, so one that exists but is hidden
        // counts as no review.
        QCOMPARE(reviews.isEmpty() ? QString()
                                   : findItem(reviews.first(), "postReviewLabel")->property("text").toString()
                                         + findItem(reviews.first(), "postReviewMark")->property("text").toString(),
                 review);
        // Two separators mean that the line has three parts.
        QCOMPARE(findItem(item, "postCountsLine")->property("text").toString().count(" ｜ "), 2);
        QCOMPARE(item->x(), StyleTheme::instance()->w(13));
        click(view.get(), visibleItemsNamed(item, "postTitle").first(), {5, 5});
        // Pending and refused posts must push nothing, so their expected list is empty.
        QCOMPARE(m_routes, status == 1 ? QStringList{"/hometopicdetailpage/" + QString::number(post)} : QStringList());
        saveScreenshot(view.get(), "community-own-" + cate);
    }

    // "boggler_refresh" reloads page 1 behind the loading overlay, which closes with the answer.
    void ownPostsRefresh()
    {
        auto view = show("CommunityChildPage { cate: 'pass' }");
        PostListState *state = loaded(page(view.get()));
        QVERIFY(state);
        // Both spies start after the first load, so the single answer and the single close counted
        // below belong to the reload.
        QSignalSpy closes(UiUtils::instance(), &UiUtils::allOverlaysCloseRequested);
        QSignalSpy answers(state->model(), &PagedListModel::finished);
        // The new row gets the highest id, so after a reload it must come first. An unchanged list
        // would still begin with an older post.
        exec("INSERT INTO posts (user_id, topic_id, title, content, status, created_at) VALUES (?1, 1, '刚通过的帖子', '<p>x</p>', 1, "
             "datetime('now', 'localtime'))", {m_demo->userId()});
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("boggler_refresh")));
        QTRY_VERIFY(std::any_of(m_overlays->begin(), m_overlays->end(), [](const QList<QVariant> &args) {
            return args.first().toMap().value("kind") == QLatin1String("gif")
                   && args.first().toMap().value("tip") == Utils::txt("jzz");
        }));
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 20000);
        QCOMPARE(closes.size(), 1);
        QCOMPARE(state->model()->itemAt(0).value("title").toString(), QString("刚通过的帖子"));
        exec("DELETE FROM posts WHERE title = '刚通过的帖子'");
    }

    // A list that goes away while its reload is out closes the loading overlay it opened.
    void ownPostsGoneDuringReload()
    {
        auto view = show("CommunityChildPage { cate: 'pass' }");
        QVERIFY(loaded(page(view.get())));
        QSignalSpy closes(UiUtils::instance(), &UiUtils::allOverlaysCloseRequested);
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("boggler_refresh")));
        // The view may be destroyed only while the reload is still out: the loading overlay was
        // requested, but nothing has asked to close it yet.
        QTRY_VERIFY(listOf(page(view.get()))->model()->page() == 1 && closes.isEmpty()
                    && std::any_of(m_overlays->begin(), m_overlays->end(),
                                   [](const QList<QVariant> &a) { return a.first().toMap().value("kind") == QLatin1String("gif"); }));
        // Destroys the page and its list state with the request still pending. The close must be
        // requested during this call, as the next line checks without waiting.
        view.reset();
        QCOMPARE(closes.size(), 1);
    }

    // A club is the author's: a join from one of their posts subscribes every post of theirs
    // shown anywhere (in this list and another, and an open post page, which also gets the
    // members' body), so no other button of theirs offers to pay again. One charge.
    void joinSubscribesTheAuthorEverywhere()
    {
        const qint64 members = showcase("圈子专享：本月拍摄花絮");
        const qint64 other = showcase("求推荐几本适合入门的书");
        const qint64 author = scalar("SELECT user_id FROM posts WHERE id = ?1", {members}).toLongLong();
        // Everything below rests on the two posts sharing an author, so a change in the sample
        // data fails here and not in a puzzling place later.
        QCOMPARE(scalar("SELECT user_id FROM posts WHERE id = ?1", {other}).toLongLong(), author);
        // Makes sure that the account can pay, whatever it has spent before. With too few coins
        // the sheet's button would lead to the gold page and nothing would be joined.
        exec("UPDATE users SET money = money + 500 WHERE id = ?1", {m_demo->userId()});
        // Takes the membership away again, however the test ends, so that the account is outside
        // the club as before.
        const auto restore = qScopeGuard([&] {
            exec("DELETE FROM club_members WHERE user_id = ?1 AND owner_id = ?2", {m_demo->userId(), author});
        });
        // The sheet judges the balance by the user in the store, so the coins added on the server
        // must be fetched before it opens.
        Awaiter<ApiReply> user;
        reqUserInfo(nullptr, user.callback());
        QVERIFY(user.wait(20000));
        // The account may already have coins and earlier joins, so the balance and the number of
        // joins are checked as differences from these values.
        const qint64 money = m_demo->userColumn("money");
        const qint64 spent = scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2", {m_demo->userId()}).toLongLong();

        auto second = show("CommunityTypePage { type: 'recommend'; sectionId: 2 }");
        PostListState *secondList = loaded(page(second.get()));
        QVERIFY(secondList);
        // An open post page without a window: the state alone is enough to show that it hears of a
        // join made elsewhere.
        HomeTopicDetailState postPage;
        postPage.setPostId(QString::number(members));
        postPage.load();
        QTRY_VERIFY_WITH_TIMEOUT(!postPage.post().isEmpty(), 20000);
        QCOMPARE(postPage.post().value("is_fans").toInt(), 0);
        // The marker text belongs to the members' body. It must be missing now, or finding it
        // after the join would prove nothing.
        QVERIFY(!postPage.post().value("content").toString().contains("原图"));

        auto view = show("CommunityTypePage { type: 'recommend'; sectionId: 2 }");
        PostListState *state = loaded(page(view.get()));
        QVERIFY(state);
        // The tap is on the other post, so the members' post and the open page can change only by
        // way of their shared author.
        QQuickItem *item = itemOf(page(view.get()), other);
        QVERIFY(item);
        click(view.get(), findItem(item, "postSubscribe"));
        QQuickItem *button = nullptr;
        // value(0) gives null while the list is empty, so the condition can be polled until the
        // sheet has opened.
        QTRY_VERIFY_WITH_TIMEOUT((button = overlaysNamed(view.get(), "subscriptButton").value(0)) != nullptr, 10000);
        QTest::qWait(400); // the sheet slides up
        click(view.get(), button);

        // Two lists with two posts each make four rows, and all of them have to turn although only
        // one button was tapped. The row is looked up by id on each try.
        for (PostListState *list : {state, secondList}) {
            for (const qint64 post : {members, other})
                QTRY_COMPARE_WITH_TIMEOUT(list->model()->itemAt(list->model()->indexOf("postId", post)).value("isFans").toInt(), 1, 20000);
        }
        QTRY_COMPARE(postPage.post().value("is_fans").toInt(), 1);
        // The members' body may arrive later than the subscribed mark, so it has its own, longer
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(postPage.post().value("content").toString().contains("原图"), 20000);
        QQuickItem *membersItem = itemOf(page(view.get()), members);
        QVERIFY(membersItem);
        QTRY_COMPARE(findItem(membersItem, "postSubscribeText")->property("text").toString(), txt("ydyue"));
        UiUtils::instance()->closeAllOverlays();
        // Its button does nothing now.
        m_overlays->clear();
        click(view.get(), findItem(membersItem, "postSubscribe"));
        QTest::qWait(300);
        QVERIFY(overlaysNamed(view.get(), "subscriptButton").isEmpty());
        // One more join than before, counted after the second tap, so neither the four updated
        // rows nor that tap bought anything.
        QCOMPARE(scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2", {m_demo->userId()}).toLongLong(), spent + 1);
        // No period was chosen in the sheet, so its preselected month is what was bought. With 600
        // coins and a monthly price of 30, the server and the store must both hold 570.
        const qint64 price = scalar("SELECT post_club_month FROM users WHERE id = ?1", {author}).toLongLong();
        QCOMPARE(m_demo->userColumn("money"), money - price);
        QCOMPARE(BaseStore::instance().user()->money, money - price);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it, or the test won't link.
QTEST_MAIN(TestCommunityFeed)
#include "tst_community_feed.moc"
