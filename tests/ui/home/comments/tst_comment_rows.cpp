/*
 * Renders one comment row headless inside a small QML host and checks what it draws and where its
 * taps lead. Each test builds a comment record as a map, hands it to the host as theComment, then
 * reads items back by object name or clicks them. Results come back three ways: routes pushed on
 * the shared router land in m_routes, reply requests and edits land in host properties, and likes
 * go to a local server started once for the whole class. The kept token is process-wide state, so
 * it is set again before each test.
 */
#include "api_session.h"
#include "app/app_global.h"
#include "store/kv_box.h"
#include "client_fixture.h"
#include "common/go_split_routers.h"
#include "common/ui_utils.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QtQml/qqmlextensionplugin.h>

// Registers the statically linked QML plugin, which "import Vexa" in hostQml relies on.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// A row in a host that records reply requests and keeps a comment box that may be open.
const QByteArray hostQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 600; height: 700
    property bool boxOpen: false
    property var replyRequests: []
    property var edited: null
    HomeCommentsPage {
        objectName: "row"
        width: 560
        comment: theComment
        contentId: "7"
        head: true
        replyRequest: function (hint, coid) { parent.replyRequests = parent.replyRequests.concat([hint + "|" + coid]) }
        commentBox: function (open) { const was = parent.boxOpen; parent.boxOpen = open; return was }
        onCommentEdited: (c) => parent.edited = c
    }
}
)QML";

// Reply n gets coid 500 + n, so reply 1 is coid 501, the number replyTaps expects in the recorded
// request. The default aff is 10005.
QVariantMap reply(int n, qint64 aff = 10000 + 5, const QVariantMap &replyMember = {})
{
    QVariantMap r{{"coid", 500 + n}, {"author", QStringLiteral("回复者%1").arg(n)},
                  {"member", QVariantMap{{"aff", aff}}}, {"is_landlord", 0}, {"text", QStringLiteral("第%1条回复").arg(n)}};
    // The key is left out altogether when no answered user is given, so that the row meets a
    // record without reply_member rather than one with an empty map.
    if (!replyMember.isEmpty())
        r.insert("reply_member", replyMember);
    return r;
}

// A head comment with every badge and the pinned flag set; tests that need a bare one overwrite
// the keys. A negative replyCount means "as many as are listed", while an explicit one lets the
// total differ from the list, as in 4 items with a total of 12.
QVariantMap comment(const QVariantList &items = {}, int replyCount = -1)
{
    // Some values are picked for what they turn into: the line break and "&amp;" in the text
    // exercise its clean-up, and a creation time 120 seconds back reads as "2分钟前".
    return {{"coid", 42},
            {"author", QStringLiteral("评论者")},
            {"member", QVariantMap{{"aff", 10009}, {"nickname", QStringLiteral("评论者")}, {"auth_status", 1}, {"is_official", 1}}},
            {"is_landlord", 1},
            {"is_top", 1},
            {"text", QStringLiteral("第一行\n第二行 &amp; 更多")},
            {"created", QDateTime::currentDateTime().addSecs(-120).toString("yyyy-MM-dd HH:mm:ss")},
            {"is_like", 0},
            {"like_num", 12},
            {"items", items},
            {"reply_ct", replyCount < 0 ? items.size() : replyCount}};
}

// Reduces rich text to what a reader sees, so that expectations need not spell out markup or
// anchors.
QString plain(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    // Non-breaking spaces become ordinary ones, otherwise the spaces around the chip's text would
    // not equal those typed in the expected strings.
    return doc.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
}

// Scene coordinates, since the mouse events are sent to the window and not to the item.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
} // namespace

// The comment row rendered headless, its likes against the reference server.
class TestCommentRows : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Every route pushed since init(), in order; comparing the whole list also catches a page
    // opened twice.
    QStringList m_routes;
    // The demo account's token, kept here because likes() replaces the client's own with an empty
    // one.
    QString m_token;

    // Shows the host with the given comment and returns once the row has a height, or after 10
    // seconds with a warning. The caller owns the view, and items found in it live only as long as
    // it does.
    std::unique_ptr<QQuickView> show(const QVariantMap &c)
    {
        auto view = showQml(hostQml, {{"theComment", c}}, QSize(600, 700));
        // Laid out once the row has its height; the callers' checks fail on a row that never is.
        if (QQuickItem *row = findItem(view->rootObject(), "row"))
            if (!QTest::qWaitFor([row] { return row->height() > 0; }, 10000))
                qWarning("the comment row was never laid out");
        return view;
    }
    static QQuickItem *row(QQuickView *view) { return findItem(view->rootObject(), "row"); }

private slots:
    // Order matters: the server must run before the demo session can get its token. The router is
    // a singleton, so one connection serves all the tests.
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_token = ApiSession::demo(m_client->startServer()).token();
        connect(GoSplitRouters::instance(), &GoSplitRouters::pushRequested, this,
                [this](const QUrl &, const QVariantMap &, const QString &route) { m_routes << route; });
    }
    void cleanupTestCase() { m_client.reset(); }
    // Runs before each test and each data row, so no route or signed-out state leaks from one to
    // the next.
    void init()
    {
        m_routes.clear();
        signIn(m_token);
    }
    // The client sends the token it keeps.
    static void signIn(const QString &token)
    {
        AppGlobal::keepToken(token);
    }

    // Up to three replies all show without a link; from four on (listed or counted), the first
    // three and the link counting every reply.
    void shownReplies_data()
    {
        QTest::addColumn<int>("replies");
        QTest::addColumn<int>("replyCount");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("link");
        QTest::newRow("none") << 0 << 0 << 0 << QString();
        QTest::newRow("three") << 3 << 3 << 3 << QString();
        QTest::newRow("four") << 4 << 4 << 3 << QStringLiteral("查看全部4条回复");
        // Listed and counted replies differ here: 4 items with a total of 12 draw 3 paragraphs,
        // and the link says 12, not 4.
        QTest::newRow("four listed of twelve") << 4 << 12 << 3 << QStringLiteral("查看全部12条回复");
        // The server lists the first three replies only; the total tells there are more.
        QTest::newRow("three listed of five") << 3 << 5 << 3 << QStringLiteral("查看全部5条回复");
    }
    // Builds the listed replies, passes the total separately, and compares the number of
    // paragraphs and the link with the row's expectations.
    void shownReplies()
    {
        QFETCH(int, replies);
        QFETCH(int, replyCount);
        QFETCH(int, shown);
        QFETCH(QString, link);
        QVariantList items;
        for (int i = 1; i <= replies; ++i)
            items << reply(i);
        auto view = show(comment(items, replyCount));
        QQuickItem *box = findItem(view->rootObject(), "commentReplies");
        QVERIFY(box);
        QCOMPARE(box->isVisible(), shown > 0);
        int paragraphs = 0;
        // The paragraphs sit one level down, in the box's first child. They are counted by object
        // name, so siblings of another kind do not distort the number.
        for (QQuickItem *child : box->childItems().first()->childItems())
            paragraphs += child->objectName() == "commentReply" ? 1 : 0;
        QCOMPARE(paragraphs, shown);
        // The link item has to exist even when it is hidden: its visibility is read for every data
        // row, and its text only when a link is expected.
        QQuickItem *all = findItem(view->rootObject(), "commentAllReplies");
        QCOMPARE(all->isVisible(), !link.isEmpty());
        if (!link.isEmpty())
            QCOMPARE(all->property("text").toString(), link);
        saveScreenshot(view.get(), QStringLiteral("comment-row-%1-replies").arg(replies));
    }

    // The author line's badges, the pinned tag and the text on one line with references decoded.
    void authorLineAndText()
    {
        auto view = show(comment());
        for (const char *name : {"commentLandlord", "commentVerified", "commentOfficial", "commentPinned", "commentDivider"})
            QVERIFY2(findItem(view->rootObject(), name) && findItem(view->rootObject(), name)->isVisible(), name);
        // The line break is dropped with nothing put in its place, and "&amp;" comes out as "&".
        QCOMPARE(findItem(view->rootObject(), "commentText")->property("text").toString(),
                 QStringLiteral("第一行第二行 & 更多"));
        QCOMPARE(findItem(view->rootObject(), "commentTime")->property("text").toString(), QStringLiteral("2分钟前"));
        QVERIFY(!findItem(view->rootObject(), "commentQuote")->isVisible());

        // The same record without its flags and badges, but with a quoted reply. It is set on the
        // row already shown, so the check also covers a row that gets a new comment after it was
        // built.
        QVariantMap plainComment = comment();
        plainComment.insert("is_landlord", 0);
        plainComment.insert("is_top", 0);
        plainComment.insert("member", QVariantMap{{"aff", 10009}});
        plainComment.insert("reply", QVariantMap{{"nickname", QStringLiteral("被回复者")}, {"text", QStringLiteral("原话")}, {"aff", 10004}});
        view->rootObject()->findChild<QObject *>("row")->setProperty("comment", plainComment);
        for (const char *name : {"commentLandlord", "commentVerified", "commentOfficial"})
            QVERIFY2(!findItem(view->rootObject(), name)->isVisible(), name);
        // The pinned tag is expected to be absent from the tree, whereas the badges above are
        // still found and only hidden; calling isVisible() on it would dereference null.
        QVERIFY(!findItem(view->rootObject(), "commentPinned"));
        QQuickItem *quote = findItem(view->rootObject(), "commentQuote");
        QVERIFY(quote->isVisible());
        // Polled, because the quote gets its height from a later layout pass and not at the moment
        // the property is set.
        QTRY_VERIFY(quote->height() > 0);
        QCOMPARE(findItem(view->rootObject(), "commentQuoteText")->property("text").toString(), QStringLiteral("原话"));
    }

    // A reply names its author, or its author " @ " the one it answers, then "：" and its text.
    void replyParagraphs_data()
    {
        QTest::addColumn<QVariantMap>("replyMember");
        QTest::addColumn<QString>("expected");
        // The expected text ends with the reply chip, which is part of the same paragraph; its
        // spaces are compared after plain() has normalised them.
        QTest::newRow("without reply_member") << QVariantMap() << QStringLiteral("回复者1：第1条回复   回复 ");
        QTest::newRow("with reply_member") << QVariantMap{{"nickname", QStringLiteral("小明")}, {"aff", 10011}}
                                           << QStringLiteral("回复者1 @ 小明：第1条回复   回复 ");
    }
    void replyParagraphs()
    {
        QFETCH(QVariantMap, replyMember);
        QFETCH(QString, expected);
        auto view = show(comment({reply(1, 10005, replyMember)}));
        QQuickItem *paragraph = findItem(view->rootObject(), "commentReply");
        QVERIFY(paragraph);
        QCOMPARE(plain(paragraph->property("text").toString()), expected);
    }

    // Taps in a reply paragraph: the author and the answered user open their pages (none for
    // aff 0 or none), the text and the chip ask to answer that reply; a made-up anchor does nothing.
    void replyTaps_data()
    {
        QTest::addColumn<qint64>("aff");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("replyRequest");
        // The number at the end of an anchor is the reply's index in the list, counted from 0, so
        // "user:member:0" is the author of the first reply. An empty route or request column means
        // that nothing may happen.
        QTest::newRow("author") << qint64(10005) << "user:member:0" << "/mineotherusercenter/10005" << QString();
        QTest::newRow("author aff 0") << qint64(0) << "user:member:0" << QString() << QString();
        QTest::newRow("answered user") << qint64(10005) << "user:reply_member:0" << "/mineotherusercenter/10011" << QString();
        QTest::newRow("text") << qint64(10005) << "reply:0" << QString() << QStringLiteral("回复@回复者1|501");
        // Index 3 would be a fourth reply; the comment under test lists just one, so the row has
        // to ignore an index with no reply behind it.
        QTest::newRow("beyond the shown replies") << qint64(10005) << "reply:3" << QString() << QString();
        QTest::newRow("an address") << qint64(10005) << "https://example.org/" << QString() << QString();
    }
    void replyTaps()
    {
        QFETCH(qint64, aff);
        QFETCH(QString, href);
        QFETCH(QString, route);
        QFETCH(QString, replyRequest);
        auto view = show(comment({reply(1, aff, {{"nickname", QStringLiteral("小明")}, {"aff", 10011}})}));
        QQuickItem *paragraph = findItem(view->rootObject(), "commentReply");
        // The signal is invoked directly instead of clicking, which allows anchors that the
        // paragraph itself does not contain, such as the web address.
        QVERIFY(QMetaObject::invokeMethod(paragraph, "linkActivated", Q_ARG(QString, href)));
        QCOMPARE(m_routes, route.isEmpty() ? QStringList() : QStringList{route});
        const QStringList requests = view->rootObject()->property("replyRequests").toStringList();
        // The host joins hint and coid with "|", so a tap on reply 1 is recorded as "回复@回复者1|501".
        // Comparing the whole list also shows that no second request was made.
        QCOMPARE(requests, replyRequest.isEmpty() ? QStringList() : QStringList{replyRequest});
    }

    // With the host's box open, a tap on the author only closes the box; the next opens the page.
    // Taps on the text and the chip answer the comment without touching the box.
    void guardedTaps()
    {
        auto view = show(comment());
        QObject *root = view->rootObject();
        // The host's commentBox function stores the new state and returns the old one. The first
        // tap gets true back, so no route is pushed and the box is closed; the second gets false,
        // and the page for aff 10009 opens.
        root->setProperty("boxOpen", true);
        QQuickItem *author = findItem(view->rootObject(), "commentAuthor");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(author));
        QVERIFY(m_routes.isEmpty());
        QCOMPARE(root->property("boxOpen").toBool(), false);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(author));
        QCOMPARE(m_routes, QStringList{"/mineotherusercenter/10009"});

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(findItem(view->rootObject(), "commentReplyChip")));
        QQuickItem *textArea = findItem(view->rootObject(), "commentTextArea");
        // The tap lands 5 from the right edge and 4 from the bottom, to show that the whole area
        // answers and not just its middle.
        QTest::mouseClick(view.get(), Qt::LeftButton, {},
                          textArea->mapToScene(QPointF(textArea->width() - 5, textArea->height() - 4)).toPoint());
        QCOMPARE(root->property("replyRequests").toStringList(),
                 (QStringList{QStringLiteral("回复@评论者|42"), QStringLiteral("回复@评论者|42")}));
    }

    // Likes against the server: a liked comment listed with 0 shows 1; liking twice comes back to
    // where it began; the host hears every edit; a refused like changes nothing.
    void likes()
    {
        ApiSession demo(*m_client->server(), m_token);
        const ResponseModel list = demo.call("/api/contents/list_comments_v1", "{'cid': 1, 'page': 1}");
        QVERIFY2(list.ok(), qPrintable(list.msg));
        QVariantMap served;
        // Picks the first comment the demo user has not liked; served.isEmpty() stops later ones
        // from replacing it. The start count is read from the record, so the test does not depend
        // on a fixed number of likes.
        for (const QJsonValue &listed : list.data.toObject().value("list").toArray())
            if (served.isEmpty() && listed.toObject().value("is_like").toInt() == 0)
                served = listed.toObject().toVariantMap();
        QVERIFY(!served.isEmpty());
        const qint64 start = served.value("like_num").toLongLong();

        auto view = show(served);
        QQuickItem *count = findItem(view->rootObject(), "commentLikeCount");
        QQuickItem *like = findItem(view->rootObject(), "commentLike");
        QCOMPARE(count->property("text").toString(), QString::number(start));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(like));
        QTRY_COMPARE_WITH_TIMEOUT(count->property("text").toString(), QString::number(start + 1), 10000);
        // Icon and edited record are read only after the count has changed, since the click itself
        // returns before the server has answered.
        QCOMPARE(findItem(view->rootObject(), "commentLikeIcon")->property("name").toString(), "ko_comment_like_h");
        QCOMPARE(view->rootObject()->property("edited").toMap().value("is_like").toInt(), 1);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(like));
        QTRY_COMPARE_WITH_TIMEOUT(count->property("text").toString(), QString::number(start), 10000);
        QCOMPARE(findItem(view->rootObject(), "commentLikeIcon")->property("name").toString(), "ko_comment_like_n");

        // Listed as liked with 0: shown as 1; the server's toggle then unlikes it down to 0, not -1.
        QVariantMap likedAtZero = served;
        likedAtZero.insert("is_like", 1);
        likedAtZero.insert("like_num", 0);
        auto second = show(likedAtZero);
        // The pointer now refers to the second view's item. The first view stays alive for the
        // screenshot at the end.
        count = findItem(second->rootObject(), "commentLikeCount");
        QCOMPARE(count->property("text").toString(), "1");
        QTest::mouseClick(second.get(), Qt::LeftButton, {}, centreOf(findItem(second->rootObject(), "commentLike")));
        QTRY_COMPARE_WITH_TIMEOUT(count->property("text").toString(), "0", 10000);

        // A guest's like is refused: nothing changes and nothing is shown.
        signIn(QString());
        auto third = show(served);
        QQuickItem *guestCount = findItem(third->rootObject(), "commentLikeCount");
        const QString before = guestCount->property("text").toString();
        QObject *rowState = nullptr;
        // The row keeps its like state in a child object whose type is not named here, so it is
        // found by having a "liking" property; property() returns an invalid variant for objects
        // without one.
        for (QObject *child : third->rootObject()->findChild<QObject *>("row")->children())
            if (child->property("liking").isValid())
                rowState = child;
        QVERIFY(rowState);
        // Connected by signal name because rowState is a plain QObject pointer. Both spies must
        // exist before the click, or the first change could be missed.
        QSignalSpy done(rowState, SIGNAL(likingChanged()));
        QSignalSpy overlays(UiUtils::instance(), &UiUtils::overlayRequested);
        QTest::mouseClick(third.get(), Qt::LeftButton, {}, centreOf(findItem(third->rootObject(), "commentLike")));
        // Two changes are awaited, liking going on and then off again. Comparing the count any
        // earlier would pass simply because the refusal had not yet arrived.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 10000);
        QCOMPARE(guestCount->property("text").toString(), before);
        QCOMPARE(overlays.count(), 0);
        saveScreenshot(view.get(), QStringLiteral("comment-row-served"));
    }
};

QTEST_MAIN(TestCommentRows)
#include "tst_comment_rows.moc"
