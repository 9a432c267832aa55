/*
 * Exercises a post's page at three depths against a running server: the page state alone, one
 * comment row in a small QML scene, and the whole page in a window. Set-up signs in the demo
 * account, loads config and user, and finds one seeded post whose id the tests share. The tests
 * also share the server's database, which they change and query with SQL to arrange a case or see
 * what a request left behind. Pushed routes gather in one list and overlays belong to a singleton,
 * so both are emptied before each test. Answers arrive through the event loop, so results are
 * waited for.
 */
#include "api/request_api.h"
#include "api_session.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "common/go_split_routers.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "community/post/home_topic_detail_state.h"
#include "community/post/post_comment_row_state.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"
#include "store/util_eventbus.h"

#include <QDir>
#include <QGuiApplication>
#include <QStyleHints>
#include <QFont>
#include <QImage>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be named in the program, or the linker may leave it out
// and "import Vexa" in the scenes below would fail at run time.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// One post comment row over the window's overlay layer, with an input that is open or closed.
const QByteArray rowQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 800; height: 900
    property bool boxOpen: false
    property var replies: []
    CommunityCommentsPage {
        objectName: "row"
        width: 760
        comment: theComment
        postId: thePostId
        replyRequest: function (hint, id) { parent.replies = parent.replies.concat([hint, id]) }
        commentBox: function (open) { const was = parent.boxOpen; parent.boxOpen = open; return was }
    }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

// A body drawn as the article page draws it.
const QByteArray articleBodyQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 700; height: 900
    HtmlBody { objectName: "articleBody"; width: parent.width; html: theHtml }
}
)QML";

// thePostId is not declared in the scene; the caller supplies it in the map handed to showQml. The
// overlay layer comes after the page so that it is stacked above it.
const QByteArray pageQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 1100; height: 800
    HomeTopicDetailPage { objectName: "page"; anchors.fill: parent; postId: thePostId }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

// The point is in the item's own coordinates; a negative x stands for "the centre", so a 40 by 20
// item is hit at (20, 10). Size and position are read at the moment of the call, so the item must
// already be laid out: callers wait for a width above 0 first.
void click(QQuickWindow *window, QQuickItem *item, QPointF at = {-1, -1})
{
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
}

// aff is the id that the user's page is opened with: the comment writer's 10007 comes back as the
// route "/mineotherusercenter/10007".
QVariantMap member(const QString &nickname, qint64 aff)
{
    return {{"nickname", nickname}, {"aff", aff}, {"auth_status", 0}, {"is_official", 0}};
}

// A first-level comment with count inline replies out of total.
QVariantMap commentWithReplies(int count, int total)
{
    // Reply ids start at 100 to stay apart from the head comment's 7. The second reply is the one
    // marked is_landlord, so a list of one has none.
    QVariantList replies;
    for (int i = 0; i < count; ++i)
        replies.append(QVariantMap{{"id", 100 + i}, {"member", member(QStringLiteral("r%1").arg(i), 20000 + i)},
                                   {"comment", QStringLiteral("reply %1").arg(i)}, {"is_landlord", i == 1 ? 1 : 0}});
    // reply_ct is set apart from the length of the list, so a row can be given 3 replies of a
    // thread of 7, as happens when the comment list carries just the start of a thread.
    return {{"id", 7}, {"member", member("writer", 10007)}, {"comment", "head comment"}, {"created_at", "2026-01-01 10:00:00"},
            {"is_like", 0}, {"like_num", 3}, {"comments", replies}, {"reply_ct", total}, {"medias", QVariantList()}};
}
} // namespace

// The post page, its comment rows and the replies sheet against a real server on 127.0.0.1.
class TestPostPage : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Holds the pictures made for uploads. It is removed together with the test object, so the
    // paths stay valid through a whole test.
    QTemporaryDir m_dir;
    // Filled by the connection made in initTestCase, which lasts for the whole run. Tests index it
    // from 0 and count its size, which relies on init emptying it.
    QStringList m_routes;
    // The seeded post's id, 0 until initTestCase has looked it up. The helpers and nearly every
    // query bind it.
    qint64 m_post = 0;

    // Dereferences the fixture unchecked, so it may be called only between initTestCase and
    // cleanupTestCase.
    VexaServer &server() { return *m_client->server(); }
    // Reads one integer, which serves for ids as well as counts. Parameters are bound by number,
    // so one value can be used twice in a statement.
    qint64 scalar(const QString &sql, const QVariantList &params = {}) { return server().db().count(sql, params); }
    // Writes past the API, straight into the server's tables. The server is started once for the
    // run and nothing here rolls back, so a test first puts the rows it depends on into the state
    // it needs.
    void sql(const QString &statement, const QVariantList &params = {}) { server().db().sql().exec(statement, params); }

    // Gives a state that has finished its first load. The post id must be set before load, which
    // asks for that post.
    std::unique_ptr<HomeTopicDetailState> loadedState(qint64 post)
    {
        auto state = std::make_unique<HomeTopicDetailState>();
        state->setPostId(QString::number(post));
        state->load();
        // Either outcome ends the wait, so an error shows at once instead of after 20 seconds. A
        // timeout just warns; the caller still gets a state and its own checks fail on it.
        if (!QTest::qWaitFor([&] { return !state->loading() || state->networkError(); }, 20000))
            qWarning("post %lld did not load", post);
        return state;
    }
    // A post comment as the list serves it to the demo account.
    QVariantMap servedComment(qint64 id)
    {
        // Asks for page 1 alone, so a comment further down gives an empty map, the same as no
        // answer.
        Awaiter<ApiReply> reply;
        reqPostDetailComment(QString::number(m_post), 1, nullptr, reply.callback());
        if (!reply.wait(20000) || !reply.value())
            return {};
        // The whole map is kept as served, so a row drawn from it sees the same fields as in the
        // page's own list.
        for (const QJsonValue &value : reply.value()->data.toArray())
            if (value.toObject()["id"].toInteger() == id)
                return value.toObject().toVariantMap();
        return {};
    }
    QString picture(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        // A real image file, since the upload reads it from disk. QImage picks the format from the
        // suffix in the name, so the name must carry one, as in "kept.png".
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path);
        return path;
    }
    // The post page in a window, shown with its body read (a warning when it is not by then).
    std::unique_ptr<QQuickView> shownPage()
    {
        auto view = showQml(pageQml, {{"thePostId", QString::number(m_post)}}, QSize(1100, 800));
        QQuickItem *page = findItem(view->rootObject(), "page");
        // The items are looked up afresh on each poll and may be null until the post has loaded. A
        // body with nothing in it is not reading either, so the height above 100 is what shows
        // that its blocks have been laid out.
        const bool drawn = QTest::qWaitFor([page] {
            QQuickItem *content = findItem(page, "postContent");
            QQuickItem *body = findItem(page, "postBody");
            return content && content->isVisible() && body && !body->property("reading").toBool() && body->height() > 100;
        }, 20000);
        // Clicks and screenshots need an exposed window, so that is waited for as well. A failure
        // warns and the view is still returned.
        if (!drawn || !QTest::qWaitForWindowExposed(view.get()))
            qWarning("post %lld was not drawn", m_post);
        return view;
    }
    // Pads the number to 32 digits, so 7 gives "upload/", 31 zeros, then "7.jpg". It makes a path
    // only; no file is put there.
    QString uploadPath(int n) { return QStringLiteral("upload/%1.jpg").arg(n, 32, 10, QLatin1Char('0')); }

private slots:
    // The order counts: the server must run before the demo session can sign in, and the token
    // must be kept before reqUserInfo asks who the user is. A failed check here makes Qt Test skip
    // the test functions.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        AppGlobal::keepToken(ApiSession::demo(server()).token());
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait(20000));
        // The subscription sheet opens for a known user only.
        Awaiter<ApiReply> user;
        reqUserInfo(nullptr, user.callback());
        QVERIFY(user.wait(20000));
        // Found by its exact title, so the tests do not depend on the id the seed gave it. The
        // check after it stops the run if the title is not there.
        m_post = scalar("SELECT id FROM posts WHERE title = '帖子示例：海边的周末'");
        QVERIFY(m_post > 0);
        // Stands in for the navigation: a push is noted by its route string and no page is opened.
        connect(GoSplitRouters::instance(), &GoSplitRouters::pushRequested, this,
                [this](const QUrl &, const QVariantMap &, const QString &route) { m_routes << route; });
    }
    void cleanupTestCase() { m_client.reset(); }
    void init()
    {
        m_routes.clear();
        // A failed check returns from a test early and can leave a sheet or dialog open. The next
        // test would then find it when it looks overlays up by name.
        UiUtils::instance()->closeAllOverlays();
    }

    // Loaded: the post, its banners and its first comments, the loading view gone.
    void loads()
    {
        auto state = loadedState(m_post);
        QVERIFY(!state->networkError());
        QVERIFY(!state->loading());
        QCOMPARE(state->post().value("title").toString(), QStringLiteral("帖子示例：海边的周末"));
        QVERIFY(state->hasClub());
        QVERIFY(state->comments()->count() > 0);
        // Compared with the server's own counter instead of a fixed number, because other tests
        // add comments to the same post.
        QCOMPARE(state->commentsNum(), int(scalar("SELECT comment_num FROM posts WHERE id = ?1", {m_post})));
        // The pinned comment has to lead the list. A row of the model wraps the served comment
        // under "comment" and has its id beside it as "itemId".
        QCOMPARE(state->comments()->itemAt(0).value("comment").toMap().value("is_top").toInt(), 1);
    }

    // A post that does not exist: the message, then the page asks to close (100 ms after it).
    void refusedPostCloses()
    {
        HomeTopicDetailState state;
        state.setPostId(QStringLiteral("987654"));
        // The spy is set up before load so that no emission can be missed.
        QSignalSpy finish(&state, &HomeTopicDetailState::finishRequested);
        // Gives the message a layer to appear in. The variable keeps that window alive until the
        // test ends.
        auto overlays = showQml("import QtQuick\nimport Vexa\nItem { OverlayLayer { objectName: \"overlayLayer\" } }");
        state.load();
        QVERIFY(finish.wait(20000));
        // A refusal is an answer, so it must not be taken for a network failure, which would offer
        // a retry for a post that cannot load.
        QVERIFY(!state.networkError());
    }

    // No answer at all: the error view; its retry loads once the server is back.
    void networkErrorAndRetry()
    {
        HomeTopicDetailState state;
        state.setPostId(QString::number(m_post));
        const QString line = AppGlobal::currentLine;
        // Nothing is expected to listen on port 1 of the local machine, so the connection is
        // refused quickly and no answer comes at all.
        AppGlobal::currentLine = QStringLiteral("http://127.0.0.1:1/api.php");
        state.load();
        QTRY_VERIFY_WITH_TIMEOUT(state.networkError(), 20000);
        // Put back before the retry, which has to reach the real server from the same state
        // object.
        AppGlobal::currentLine = line;
        state.retry();
        QTRY_VERIFY_WITH_TIMEOUT(!state.networkError() && !state.loading(), 20000);
        QVERIFY(state.comments()->count() > 0);
    }

    // The post answers but its first comments page is refused (it went into review in
    // between): the page leaves its loading view for the error view, whose retry loads both.
    void firstCommentsPageFails()
    {
        HomeTopicDetailState state;
        state.setPostId(QString::number(m_post));
        // The detail has been applied and the comments are being asked for right now.
        connect(&state, &HomeTopicDetailState::postChanged, this,
                [this] { sql("UPDATE posts SET status = 0 WHERE id = ?1", {m_post}); }, Qt::SingleShotConnection);
        state.load();
        QTRY_VERIFY_WITH_TIMEOUT(state.networkError(), 20000);
        // The error view alone is not enough: a state still marked as loading would keep the page
        // on its loading view.
        QVERIFY(!state.loading());
        // With status 1 the comments can be listed again. The connection above is single-shot for
        // this step: a lasting one would set the status back to 0 when the retry applies the post,
        // and the retry would fail the same way.
        sql("UPDATE posts SET status = 1 WHERE id = ?1", {m_post});
        state.retry();
        QTRY_VERIFY_WITH_TIMEOUT(!state.networkError() && !state.loading(), 20000);
        QVERIFY(state.comments()->count() > 0);
    }

    // Like and favourite flip the reader's mark (the count stays); two taps while the first is
    // out send one request.
    void likeAndFavourite()
    {
        // Both marks are toggles, so earlier ones are cleared to make the first tap set a mark,
        // not take it off.
        sql("DELETE FROM post_likes WHERE post_id = ?1", {m_post});
        sql("DELETE FROM post_favorites WHERE post_id = ?1", {m_post});
        auto state = loadedState(m_post);
        const int count = state->likeNum();
        QVERIFY(!state->isLike());
        state->like();
        // No event loop runs between the two calls, so the first answer cannot have been handled
        // yet.
        state->like();
        QTRY_VERIFY_WITH_TIMEOUT(state->isLike(), 20000);
        // A second request would have toggled the mark back. The pause leaves time for that to
        // show before the mark and the table are checked.
        QTest::qWait(300);
        QVERIFY(state->isLike());
        QCOMPARE(state->likeNum(), count);
        QCOMPARE(scalar("SELECT COUNT(*) FROM post_likes WHERE post_id = ?1", {m_post}), 1);
        // With nothing outstanding, a single tap is accepted again and takes the mark off.
        state->like();
        QTRY_VERIFY_WITH_TIMEOUT(!state->isLike(), 20000);

        // The same guard is checked for the favourite: a second request would have deleted the row
        // again, and the count below would be 0.
        state->collect();
        state->collect();
        QTRY_VERIFY_WITH_TIMEOUT(state->isFavorite(), 20000);
        QTest::qWait(300);
        QCOMPARE(scalar("SELECT COUNT(*) FROM post_favorites WHERE post_id = ?1", {m_post}), 1);
    }

    // What a send asks for, from the box's target, the text and the attachments.
    void sendParams_data()
    {
        // An empty postId or sentMedias in a row with sent false is not compared, since nothing
        // goes out there.
        QTest::addColumn<bool>("replying");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("medias");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("postId");  // "" for the post's own
        QTest::addColumn<QString>("sentMedias");
        // The attachments travel as JSON text, as the input bar hands them over.
        const QString one = "[{\"type\":1,\"media_url\":\"" + uploadPath(1) + "\"}]";
        QTest::newRow("empty, nothing attached") << false << "" << "[]" << false << "" << "";
        // An empty string counts as no attachments just as "[]" does, and spaces count as no text.
        QTest::newRow("blank, nothing attached") << false << "  " << "" << false << "" << "";
        // For a comment on the post, a picture alone is enough to send.
        QTest::newRow("empty with a picture") << false << "" << one << true << "" << one;
        QTest::newRow("words") << false << "hi" << "[]" << true << "" << "[]";
        // A reply is addressed by its target: post_id becomes "0", comment_id the target's id, and
        // medias the empty string.
        QTest::newRow("a reply") << true << "hi" << "[]" << true << "0" << "";
        QTest::newRow("a reply leaves the pictures") << true << "hi" << one << true << "0" << "";
        QTest::newRow("an empty reply") << true << "" << "[]" << false << "" << "";
        // Replies go without pictures, so an attachment cannot make up for missing words.
        QTest::newRow("an empty reply with a picture") << true << "" << one << false << "" << "";
    }
    void sendParams()
    {
        QFETCH(bool, replying);
        QFETCH(QString, text);
        QFETCH(QString, medias);
        QFETCH(bool, sent);
        QFETCH(QString, postId);
        QFETCH(QString, sentMedias);
        // The state is never loaded: the post id and the reply target are enough to build the
        // parameters.
        HomeTopicDetailState state;
        state.setPostId(QString::number(m_post));
        if (replying)
            state.requestReply(QStringLiteral("回复@someone"), QStringLiteral("55"));
        const QVariantMap params = state.sendParams(text, medias);
        // An empty map is how sendParams says that there is nothing to send.
        QCOMPARE(!params.isEmpty(), sent);
        if (!sent) {
            // Nothing goes out; the target goes.
            QSignalSpy finished(&state, &HomeTopicDetailState::sendFinished);
            // The spy is read right after the call, so sendFinished(false) has to come out before
            // submit returns, with no trip to the server.
            state.submit(text, medias);
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().value(0).toBool(), false);
            QVERIFY(!state.box()->replying());
            QCOMPARE(state.box()->hint(), Utils::txt("wyddxf"));
            return;
        }
        // A plain comment carries the post's id and comment_id "0"; a reply to 55 carries post_id
        // "0" and comment_id "55".
        QCOMPARE(params.value("post_id").toString(), postId.isEmpty() ? QString::number(m_post) : postId);
        QCOMPARE(params.value("comment_id").toString(), replying ? QStringLiteral("55") : QStringLiteral("0"));
        QCOMPARE(params.value("medias").toString(), sentMedias);
        QCOMPARE(params.value("content").toString(), text);
    }

    // Sent for real: a comment with a picture lands with it; a reply lands in its thread with
    // post_id "0" and nothing attached, and the target goes once the server took it.
    void sendsLand()
    {
        auto state = loadedState(m_post);
        // wait counts emissions that come after it starts. That holds here because the server's
        // answer needs the event loop, which does not run between submit and wait.
        QSignalSpy finished(state.get(), &HomeTopicDetailState::sendFinished);
        const QString media = "[{\"type\":1,\"media_url\":\"" + uploadPath(7) + "\",\"thumb_width\":60,\"thumb_height\":40}]";
        state->submit(QString(), media);
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.last().value(0).toBool(), true);
        // Ids grow with each insert, so the highest one is the comment just sent.
        const qint64 pictured = scalar("SELECT MAX(id) FROM post_comments WHERE post_id = ?1", {m_post});
        QVERIFY(server().db().sql().scalar("SELECT medias FROM post_comments WHERE id = ?1", {pictured}).toString()
                    .contains(uploadPath(7)));
        // It shows at once, counted, without a pull-down.
        const auto listed = [&] {
            for (int i = 0; i < state->comments()->count(); ++i)
                if (state->comments()->itemAt(i).value("itemId").toLongLong() == pictured)
                    return true;
            return false;
        };
        // sendFinished can come before the list has taken in the new comment, so the list is
        // polled.
        QTRY_VERIFY_WITH_TIMEOUT(listed(), 20000);
        QCOMPARE(state->commentsNum(), int(scalar("SELECT comment_num FROM posts WHERE id = ?1", {m_post})));

        state->requestReply(QStringLiteral("回复@x"), QString::number(pictured));
        QVERIFY(state->box()->replying());
        // The media is passed along on purpose: it has to be dropped on the way out. The server
        // then stores "[]" for the empty string a reply sends.
        state->submit(QStringLiteral("a reply"), media);
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.last().value(0).toBool(), true);
        QVERIFY(!state->box()->replying());
        const qint64 reply = scalar("SELECT MAX(id) FROM post_comments WHERE parent_id = ?1", {pictured});
        QVERIFY(reply > 0);
        QCOMPARE(server().db().sql().scalar("SELECT medias FROM post_comments WHERE id = ?1", {reply}).toString(),
                 QStringLiteral("[]"));

        // A refused reply (its comment is gone) keeps the target, so the kept words answer the
        // same comment on the next try.
        state->requestReply(QStringLiteral("回复@x"), QStringLiteral("99999999"));
        // Unlike an empty reply, which clears the target without sending, this one reaches the
        // server and is refused there.
        state->submit(QStringLiteral("to nobody"), QStringLiteral("[]"));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.last().value(0).toBool(), false);
        QVERIFY(state->box()->replying());
        QCOMPARE(state->box()->target(), QStringLiteral("99999999"));
    }

    // Up to three replies show inline; with four or more the first three and the all-replies
    // line with the total.
    void inlineReplies_data()
    {
        // listed is how many replies the comment carries, total what reply_ct says. In the last
        // row 3 are listed and 3 shown, yet the line appears because the total is 7: the total
        // decides, not the length of the list.
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("allReplies");
        QTest::newRow("none") << 0 << 0 << 0 << "";
        QTest::newRow("three") << 3 << 3 << 3 << "";
        QTest::newRow("four") << 4 << 4 << 3 << "查看全部4条回复";
        QTest::newRow("three listed of seven") << 3 << 7 << 3 << "查看全部7条回复";
    }
    void inlineReplies()
    {
        QFETCH(int, listed);
        QFETCH(int, total);
        QFETCH(int, shown);
        QFETCH(QString, allReplies);
        auto view = showQml(rowQml, {{"theComment", commentWithReplies(listed, total)}, {"thePostId", QString::number(m_post)}},
                            QSize(800, 900));
        QQuickItem *row = findItem(view->rootObject(), "row");
        QVERIFY(row);
        // Polled, because the replies become visible once the row has been laid out.
        QTRY_COMPARE(visibleItemsNamed(row, "commentReply").size(), shown);
        QQuickItem *link = findItem(row, "commentAllReplies");
        // The line's item exists in each case and is merely hidden, so it can be looked up even
        // with no replies.
        QCOMPARE(link->isVisible(), !allReplies.isEmpty());
        if (!allReplies.isEmpty())
            QCOMPARE(link->property("text").toString(), allReplies);
    }

    // With the input open, a tap on a name or on the all-replies line only closes it; with it
    // closed, the name opens the user's page and the line the replies sheet.
    void namesCloseOnlyTheInput()
    {
        auto view = showQml(rowQml, {{"theComment", commentWithReplies(4, 9)}, {"thePostId", QString::number(m_post)}},
                            QSize(800, 900));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QObject *root = view->rootObject();
        QQuickItem *name = findItem(view->rootObject(), "commentAuthor");
        QQuickItem *link = findItem(view->rootObject(), "commentAllReplies");
        // click aims at the centre of an item, which is not meaningful until the text has a width.
        QTRY_VERIFY(name->width() > 0 && link->width() > 0);

        // The row's commentBox callback closes the input and returns whether it was open. That
        // return value lets the row tell a tap that just closes from one that acts.
        root->setProperty("boxOpen", true);
        click(view.get(), name);
        QVERIFY(!root->property("boxOpen").toBool());
        // Leaves time for a route that should not come, so that the empty list means something.
        QTest::qWait(50);
        QVERIFY(m_routes.isEmpty());
        click(view.get(), name);
        QTRY_COMPARE(m_routes, QStringList{"/mineotherusercenter/10007"});

        // Well apart from the name's clicks, so that nothing reads as a double click.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        root->setProperty("boxOpen", true);
        click(view.get(), link);
        QVERIFY(!root->property("boxOpen").toBool());
        // Serves twice: a sheet that should not open would have appeared by now, and the next
        // click on the same line does not read as a double click.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        QVERIFY(overlaysNamed(view.get(), "postReplySheet").isEmpty());
        click(view.get(), link);
        QTRY_VERIFY(!overlaysNamed(view.get(), "postReplySheet").isEmpty());

        // A tap on the text asks to answer the comment.
        QQuickItem *sheetClose = findItem(overlaysNamed(view.get(), "postReplySheet").first(), "sheetClose");
        QTRY_VERIFY(sheetClose->isVisible());
        // Lets the sheet come to rest, since the click goes to where the button is at that moment.
        QTest::qWait(400);
        click(view.get(), sheetClose);
        QTRY_VERIFY(overlaysNamed(view.get(), "postReplySheet").isEmpty());
        click(view.get(), findItem(view->rootObject(), "commentText"));
        // The scene's replyRequest appends the hint and the id, so the list shows both arguments
        // and that the request came once.
        QTRY_COMPARE(root->property("replies").toStringList(), (QStringList{"回复@writer", "7"}));
    }

    // A liked comment whose count says 0 shows 1; a like on the server flips it.
    void commentLikeShowsOne()
    {
        const qint64 pinned = scalar("SELECT id FROM post_comments WHERE post_id = ?1 AND is_top = 1", {m_post});
        // The like itself stays in its table, so the served comment says liked with a count of 0,
        // the mismatch this test is about.
        sql("UPDATE post_comments SET like_num = 0 WHERE id = ?1", {pinned});
        const QVariantMap comment = servedComment(pinned);
        QCOMPARE(comment.value("is_like").toInt(), 1);
        QCOMPARE(comment.value("like_num").toInt(), 0);
        auto view = showQml(rowQml, {{"theComment", comment}, {"thePostId", QString::number(m_post)}}, QSize(800, 900));
        QQuickItem *count = findItem(view->rootObject(), "commentLikeCount");
        QTRY_COMPARE(count->property("text").toString(), QStringLiteral("1"));
        auto *state = qobject_cast<CommentRowState *>(findItem(view->rootObject(), "row")->property("rowState").value<QObject *>());
        QVERIFY(state);
        state->like();
        QTRY_VERIFY_WITH_TIMEOUT(!state->liked(), 20000);
        // Taking the like off counts down from the 1 on show, not from the served 0, so the result
        // is 0 and not -1.
        QCOMPARE(state->likeNum(), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM post_comment_likes WHERE comment_id = ?1", {pinned}), 0);
        state->like();
        QTRY_VERIFY_WITH_TIMEOUT(state->liked(), 20000);
        QCOMPARE(state->likeNum(), 1);
    }

    // An advert keeps its size when it fits and is scaled down in proportion when it does not: 200
    // by 100 in a column of 150 is scaled by 0.75 to 150 by 75.
    void advertSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<QSizeF>("shown");
        QTest::newRow("fits") << 200 << 100 << 300.0 << QSizeF(200, 100);
        QTest::newRow("narrower column") << 200 << 100 << 150.0 << QSizeF(150, 75);
        QTest::newRow("zero sides count as 100") << 0 << 0 << 300.0 << QSizeF(100, 100);
        QTest::newRow("zero width") << 0 << 50 << 300.0 << QSizeF(100, 50);
        // The missing side is filled in before the scaling: height 0 becomes 100, and 200 by 100
        // is then halved to fit 100, which gives 100 by 50.
        QTest::newRow("zero height, narrow") << 200 << 0 << 100.0 << QSizeF(100, 50);
    }
    void advertSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(qreal, available);
        QFETCH(QSizeF, shown);
        QCOMPARE(PostCommentRowState::advertSize({{"thumb_width", width}, {"thumb_height", height}}, available), shown);
    }

    // The media of the demo thread drawn: three pictures open the viewer at theirs, the video
    // the player, the advert its address (and a tap on its text too).
    void commentMedia()
    {
        QVariantMap pictured, video, advert;
        Awaiter<ApiReply> reply;
        reqPostDetailComment(QString::number(m_post), 1, nullptr, reply.callback());
        QVERIFY(reply.wait(20000));
        for (const QJsonValue &value : reply.value()->data.toArray()) {
            const QVariantMap comment = value.toObject().toVariantMap();
            const QVariantList medias = comment.value("medias").toList();
            if (medias.isEmpty())
                continue;
            // The first attachment decides the kind: 1 is a picture, 2 a video, and any other
            // value goes to the advert. If several comments are of a kind, the last one is used.
            const int type = medias.first().toMap().value("type").toInt();
            (type == 1 ? pictured : type == 2 ? video : advert) = comment;
        }
        QVERIFY(!pictured.isEmpty() && !video.isEmpty() && !advert.isEmpty());

        auto view = showQml(rowQml, {{"theComment", pictured}, {"thePostId", QString::number(m_post)}}, QSize(800, 900));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_COMPARE(visibleItemsNamed(view->rootObject(), "commentPicture").size(), 3);
        const auto pictures = visibleItemsNamed(view->rootObject(), "commentPicture");
        // Rounded, because layout gives fractional sizes and the two sides may differ by less than
        // a pixel.
        QCOMPARE(qRound(pictures[0]->width()), qRound(pictures[0]->height()));
        click(view.get(), pictures[1]);
        QTRY_COMPARE(m_routes.size(), 1);
        // The route's last part is encoded JSON. Everything from the third "/" field on is taken,
        // so "/page/a/b" gives "a/b" and a slash inside the encoded text is not lost.
        const QVariantMap preview =
            QJsonDocument::fromJson(UiUtils::instance()->decry(m_routes[0].section('/', 2)).toUtf8()).toVariant().toMap();
        QCOMPARE(preview.value("resources").toList().size(), 3);
        // Counted from 0, so 1 is the second picture, the one clicked.
        QCOMPARE(preview.value("index").toInt(), 1);
        saveScreenshot(view.get(), QStringLiteral("post-comment-pictures"));

        // Assigning the new view destroys the earlier window. The routes are not cleared in
        // between, so the player's is the second.
        view = showQml(rowQml, {{"theComment", video}, {"thePostId", QString::number(m_post)}}, QSize(800, 900));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *cover = findItem(view->rootObject(), "commentVideo");
        QTRY_VERIFY(cover->isVisible() && cover->width() > 0);
        QCOMPARE(qRound(cover->height()), qRound(cover->width() * 9 / 16));
        click(view.get(), cover);
        QTRY_COMPARE(m_routes.size(), 2);
        QVERIFY(m_routes[1].startsWith("/homeplayerpage/"));
        // The part has to be percent-encoded, since a raw "#" in a URL would begin its fragment.
        QVERIFY(m_routes[1].endsWith("/" + QUrl::toPercentEncoding("0###0")));

        QStringList opened;
        // Catches the address instead of opening a browser. The function refers to the local list,
        // so it is taken out again at the end of the test.
        UiUtils::instance()->setUrlOpener([&opened](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        view = showQml(rowQml, {{"theComment", advert}, {"thePostId", QString::number(m_post)}}, QSize(800, 900));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *ad = findItem(view->rootObject(), "commentAdvert");
        QTRY_VERIFY(ad->isVisible() && ad->width() > 0);
        QCOMPARE(qRound(ad->width()), 600);
        QCOMPARE(qRound(ad->height()), 300);
        click(view.get(), ad);
        QTRY_COMPARE(opened, QStringList{"https://vexa.example/"});
        click(view.get(), findItem(view->rootObject(), "commentText"));
        QTRY_COMPARE(opened.size(), 2);
        // For an advert a tap on the text opens the address instead of asking to answer it.
        QVERIFY(view->rootObject()->property("replies").toList().isEmpty());
        UiUtils::instance()->setUrlOpener({});
    }

    // The replies sheet: 60 % high, pages by load-more, answers the head comment unless a
    // reply is chosen, with the sheet's post id.
    void replySheet()
    {
        // Picks a thread with exactly five replies; parent_id above 0 leaves out first-level
        // comments, which belong to no thread.
        const qint64 head = scalar("SELECT parent_id FROM post_comments WHERE post_id = ?1 AND parent_id > 0 "
                                   "GROUP BY parent_id HAVING COUNT(*) = 5", {m_post});
        QVERIFY(head > 0);
        // Twelve more make 17 replies, above the 15 of a first page, so that load-more has
        // something to fetch.
        for (int i = 0; i < 12; ++i)
            sql("INSERT INTO post_comments (post_id, user_id, parent_id, reply_to_id, comment, created_at) "
                "VALUES (?1, 5, ?2, ?2, ?3, '2026-01-02 10:00:00')", {m_post, head, QStringLiteral("more %1").arg(i)});
        const qint64 total = scalar("SELECT COUNT(*) FROM post_comments WHERE parent_id = ?1", {head});
        auto view = showQml(rowQml, {{"theComment", servedComment(head)}, {"thePostId", QString::number(m_post)}},
                            QSize(800, 900));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *link = findItem(view->rootObject(), "commentAllReplies");
        QTRY_VERIFY(link->isVisible() && link->width() > 0);
        click(view.get(), link);
        QTRY_VERIFY(!overlaysNamed(view.get(), "postReplySheet").isEmpty());
        QQuickItem *sheet = overlaysNamed(view.get(), "postReplySheet").first();
        QObject *model = findItem(sheet, "replyList")->property("pagedModel").value<QObject *>();
        // The first page alone, before load-more. After it the count has to equal the total taken
        // from the table.
        QTRY_COMPARE_WITH_TIMEOUT(model->property("count").toInt(), 15, 20000);
        QQuickItem *panel = overlaysNamed(view.get(), "sheetPanel").first();
        QTRY_COMPARE(qRound(panel->height()), qRound(view->height() * 0.6));
        QTest::qWait(400);
        saveScreenshot(view.get(), QStringLiteral("post-reply-sheet"));
        QVERIFY(QMetaObject::invokeMethod(model, "loadMore"));
        QTRY_COMPARE_WITH_TIMEOUT(model->property("count").toInt(), int(total), 20000);

        QObject *input = findItem(sheet, "sheetInput");
        QQuickItem *field = findItem(sheet, "inputField");
        // Functions written in QML take their arguments as QVariant, so the call must name that
        // type or it would not find the function.
        input->metaObject()->invokeMethod(input, "setOpen", Q_ARG(QVariant, true));
        field->setProperty("text", QStringLiteral("to the head"));
        QMetaObject::invokeMethod(input, "send");
        QTRY_COMPARE_WITH_TIMEOUT(scalar("SELECT COUNT(*) FROM post_comments WHERE parent_id = ?1", {head}), total + 1, 20000);
        // With no reply chosen the answer points at the head comment itself, the same id as its
        // parent.
        QCOMPARE(scalar("SELECT reply_to_id FROM post_comments WHERE comment = 'to the head'"), head);
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QString(), 10000);

        // The first reply's chip chooses it.
        const QList<QQuickItem *> chips = visibleItemsNamed(sheet, "commentReplyChip");
        QVERIFY(chips.size() >= 2);
        // The first chip belongs to the head comment, so index 1 is the first reply, which the
        // lowest id below confirms.
        click(view.get(), chips.at(1));
        QTRY_VERIFY(input->property("hint").toString().startsWith("回复@"));
        field->setProperty("text", QStringLiteral("to a reply"));
        QMetaObject::invokeMethod(input, "send");
        QTRY_COMPARE_WITH_TIMEOUT(scalar("SELECT COUNT(*) FROM post_comments WHERE comment = 'to a reply'"), 1, 20000);
        const qint64 firstReply = scalar("SELECT MIN(id) FROM post_comments WHERE parent_id = ?1", {head});
        QCOMPARE(scalar("SELECT reply_to_id FROM post_comments WHERE comment = 'to a reply'"), firstReply);
        // Once sent, the choice is dropped and the hint names the head comment's writer again.
        QTRY_COMPARE(input->property("hint").toString(), "回复@" + servedComment(head).value("member").toMap().value("nickname").toString());
    }

    // The page drawn: the body with pictures and both videos (the members' one with its notice),
    // the adverts, the threads; the share icon copies; closing tells the feed about the club.
    void pageDrawnAndClosed()
    {
        // Declared before the listener so that it is still there for as long as the listener the
        // callback is tied to.
        QVariantMap heard;
        QObject listener;
        UtilEventbus::instance().listen(&listener, [&heard](const EventbusClass &event) {
            if (event.name() == QLatin1String("postSubscript"))
                heard = event.map();
        });
        // The reader is not in the author's club yet.
        sql("DELETE FROM club_members WHERE user_id = 2 AND owner_id = (SELECT user_id FROM posts WHERE id = ?1)", {m_post});
        // Opened after the membership is deleted, so that the post is served as not joined and the
        // subscribe button shows.
        auto view = shownPage();
        QQuickItem *page = findItem(view->rootObject(), "page");
        QQuickItem *body = findItem(page, "postBody");
        QVERIFY(body->height() > 100);
        QCOMPARE(visibleItemsNamed(body, "htmlImage").size(), 2);
        QCOMPARE(visibleItemsNamed(body, "htmlVideo").size(), 2);
        QCOMPARE(visibleItemsNamed(body, "htmlVideoLocked").size(), 1);
        QCOMPARE(visibleItemsNamed(body, "htmlChip").size(), 1);
        QVERIFY(findItem(page, "postQunAd")->isVisible());
        QVERIFY(findItem(page, "postRedbagAd")->isVisible());
        QVERIFY(findItem(page, "postSubscribe")->isVisible());
        QCOMPARE(findItem(page, "postSubscribeText")->property("text").toString(), Utils::txt("dyue"));
        QVERIFY(findItem(page, "postSideColumn")->isVisible());
        QTest::qWait(600);
        saveScreenshot(view.get(), QStringLiteral("post-page"));
        // Further down: the threads with pictures, the video and the advert.
        QObject *list = page->property("commentsList").value<QObject *>()->property("listView").value<QObject *>();
        // Scrolls past the body by its measured height, because the threads begin below it and
        // that height depends on the content.
        list->setProperty("contentY", body->height() + 300);
        QTest::qWait(600);
        saveScreenshot(view.get(), QStringLiteral("post-page-threads"));
        list->setProperty("contentY", body->height() + 1100);
        QTest::qWait(600);
        saveScreenshot(view.get(), QStringLiteral("post-page-threads-2"));

        // The members' video asks first, and the subscription sheet follows a confirmation.
        QVERIFY(QMetaObject::invokeMethod(body, "openVideo", Q_ARG(QVariant, QString("x")), Q_ARG(QVariant, QString())));
        QTRY_COMPARE(overlaysNamed(view.get(), "dialogConfirm").size(), 1);
        // The video must not start behind the question, so no route may have been pushed yet.
        QVERIFY(m_routes.isEmpty());
        click(view.get(), overlaysNamed(view.get(), "dialogConfirm").first());
        QTRY_COMPARE_WITH_TIMEOUT(overlaysNamed(view.get(), "alertSubscript").size(), 1, 10000);
        UiUtils::instance()->closeAllOverlays();

        // Nothing may be announced while the page is open. Destroying the view is what closes it,
        // and the event follows from that.
        QVERIFY(heard.isEmpty());
        view.reset();
        QTRY_VERIFY(!heard.isEmpty());
        const QVariantMap data = heard.value("data").toMap();
        QCOMPARE(data.value("id").toLongLong(), m_post);
        // Still 0, because the sheet was closed without joining the club.
        QCOMPARE(data.value("is_fans").toInt(), 0);
    }

    // The post body sets every line 2.16 root sizes high; the article's lines stay 1.8 times
    // their own font size, so the same text is drawn with taller lines in a post; either way a
    // block is as high as its lines.
    void bodyLineHeight()
    {
        // This view has to stay open to the end: the post's text items belong to it and are
        // compared with the article's further down.
        auto view = shownPage();
        QQuickItem *page = findItem(view->rootObject(), "page");
        const qreal root = StyleTheme::instance()->sp(16);
        const QList<QQuickItem *> postLines = visibleItemsNamed(findItem(page, "postBody"), "htmlText");
        QVERIFY(!postLines.isEmpty());
        // Each block is as high as its lines, so nothing under it covers them.
        const auto holdsItsLines = [](QQuickItem *text) {
            // Three lines of 35 need a height of at least 105.
            return text->height() >= text->property("lineCount").toInt() * text->property("lineHeight").toReal();
        };
        for (QQuickItem *text : postLines) {
            // The line height follows the root size and not the block's own font: with a root of
            // 16, 34.56 is rounded to 35 for a heading and a paragraph alike.
            QCOMPARE(text->property("lineHeight").toReal(), qreal(qRound(root * 2.16)));
            QVERIFY(holdsItsLines(text));
        }

        // The article is drawn from the very HTML the page loaded, so both give the same blocks in
        // the same order and can be compared by index.
        const QString html = page->property("pageState").value<HomeTopicDetailState *>()->post().value("content").toString();
        auto article = showQml(articleBodyQml, {{"theHtml", html}});
        QQuickItem *body = findItem(article->rootObject(), "articleBody");
        QTRY_VERIFY(!body->property("reading").toBool() && !visibleItemsNamed(body, "htmlText").isEmpty());
        const QList<QQuickItem *> articleLines = visibleItemsNamed(body, "htmlText");
        QCOMPARE(articleLines.size(), postLines.size());
        for (int i = 0; i < articleLines.size(); ++i) {
            const qreal size = articleLines[i]->property("font").value<QFont>().pixelSize();
            // At a font size of 16 this is 28.8, rounded to 29.
            QCOMPARE(articleLines[i]->property("lineHeight").toReal(), qreal(qRound(size * 1.8)));
            QVERIFY(holdsItsLines(articleLines[i]));
            // Compared at the root size alone: a larger font can have the taller lines in the
            // article, as 20 gives 36 against the post's 35 with a root of 16.
            if (size == root)
                QVERIFY(articleLines[i]->property("lineHeight").toReal() < postLines[i]->property("lineHeight").toReal());
        }
        QTest::qWait(600);
        saveScreenshot(view.get(), QStringLiteral("post-body-lines"));
    }

    // The toolbar's comments icon closes the input and brings the comments heading to the top.
    void commentsIconShowsComments()
    {
        auto view = shownPage();
        QQuickItem *page = findItem(view->rootObject(), "page");
        QQuickItem *body = findItem(page, "postBody");
        QVERIFY(body->height() > 100);
        QTest::qWait(300);
        auto *list = page->property("commentsList").value<QObject *>()->property("listView").value<QQuickItem *>();
        QQuickItem *heading = findItem(page, "postCommentsHeading");
        // The heading's place as seen from the list: 0 is its top edge, and a value above half its
        // height means the comments are still further down.
        const auto inList = [&] { return heading->mapToItem(list, QPointF(0, 0)).y(); };
        QVERIFY(inList() > list->height() / 2);

        click(view.get(), findItem(page, "commentsAction"));
        // Within a pixel, since the place after scrolling need not be a whole number.
        QTRY_VERIFY(std::abs(inList()) < 1);

        // From an open input: it closes first.
        list->setProperty("contentY", list->property("originY"));
        // The list was sent back to originY, since a ListView's content need not begin at 0. The
        // heading must be far down again, or the second jump would prove nothing.
        QTRY_VERIFY(inList() > list->height() / 2);
        QQuickItem *input = findItem(page, "postContent");
        QJSValue opener = page->property("boxOpener").value<QJSValue>();
        // boxOpener holds a JavaScript function, so it is called as a QJSValue. True opens the
        // input, and the check after it makes sure of that before the jump.
        opener.call(QJSValueList{QJSValue(true)});
        QTRY_VERIFY(input->property("open").toBool());
        QVERIFY(QMetaObject::invokeMethod(page, "showComments"));
        QTRY_VERIFY(!input->property("open").toBool());
        QTRY_VERIFY(std::abs(inList()) < 1);
    }

    // Pictures chosen before a reply target is set stay in the bar, said so, while the reply
    // goes without them; the next comment of the post carries them.
    void attachmentsKeptForReplies()
    {
        auto view = showQml(pageQml, {{"thePostId", QString::number(m_post)}}, QSize(1100, 800));
        QQuickItem *page = findItem(view->rootObject(), "page");
        QTRY_VERIFY_WITH_TIMEOUT(findItem(page, "postContent") && findItem(page, "postContent")->isVisible(), 20000);
        QObject *bar = findItem(page, "postContent");
        QObject *barState = bar->property("inputState").value<QObject *>();
        // Takes a local path and uploads in the background, so the attachment is used once its
        // status says "done"; its media_url is then the server's path.
        QVERIFY(QMetaObject::invokeMethod(barState, "addPicture", Q_ARG(QString, picture("kept.png"))));
        QTRY_COMPARE_WITH_TIMEOUT(barState->property("attachments").toList().value(0).toMap().value("status").toString(),
                                  QStringLiteral("done"), 20000);
        const QString stored = barState->property("attachments").toList().first().toMap().value("media_url").toString();
        QVERIFY2(stored.startsWith("upload/"), qPrintable(stored));

        auto *state = page->property("pageState").value<HomeTopicDetailState *>();
        // Any listed comment would do as a target; this is the second row of the list.
        const qint64 head = state->comments()->itemAt(1).value("itemId").toLongLong();
        state->requestReply(QStringLiteral("回复@x"), QString::number(head));
        QTRY_VERIFY(bar->property("open").toBool());
        QTRY_VERIFY(findItem(page, "attachmentsHeld")->isVisible());
        // The notice takes the strip's place while a reply target is set, though the picture is
        // still in the bar.
        QVERIFY(!findItem(page, "attachmentStrip")->isVisible());
        QTest::qWait(200);
        saveScreenshot(view.get(), QStringLiteral("post-reply-holds-attachments"));
        findItem(page, "inputField")->setProperty("text", QStringLiteral("reply without pictures"));
        QVERIFY(QMetaObject::invokeMethod(bar, "send"));
        QTRY_COMPARE_WITH_TIMEOUT(scalar("SELECT COUNT(*) FROM post_comments WHERE comment = 'reply without pictures'"), 1, 20000);
        QCOMPARE(server().db().sql().scalar("SELECT medias FROM post_comments WHERE comment = 'reply without pictures'").toString(),
                 QStringLiteral("[]"));
        QTRY_VERIFY(!state->box()->replying());
        // The first send has to be over before the next one starts, and before the attachments are
        // counted: by then a clearing would have happened.
        QTRY_VERIFY(!barState->property("sending").toBool());
        QCOMPARE(barState->property("attachments").toList().size(), 1);

        // With the reply target gone, the opened bar shows the strip again.
        bar->metaObject()->invokeMethod(bar, "setOpen", Q_ARG(QVariant, true));
        QTRY_VERIFY(findItem(page, "attachmentStrip")->isVisible());
        findItem(page, "inputField")->setProperty("text", QStringLiteral("now with the picture"));
        QVERIFY(QMetaObject::invokeMethod(bar, "send"));
        QTRY_COMPARE_WITH_TIMEOUT(scalar("SELECT COUNT(*) FROM post_comments WHERE comment = 'now with the picture'"), 1, 20000);
        QVERIFY(server().db().sql().scalar("SELECT medias FROM post_comments WHERE comment = 'now with the picture'").toString()
                    .contains(stored));
        // The comment that carried the picture empties the bar, so it is not sent a second time
        // with the next one.
        QTRY_COMPARE(barState->property("attachments").toList().size(), 0);
    }
};

// The test class is defined in a .cpp with Q_OBJECT, so the code moc generates for it is included
// below, after the class is complete.
QTEST_MAIN(TestPostPage)
#include "tst_post_page.moc"
