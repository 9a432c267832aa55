/*
 * Checks the seeded community posts as three viewers see them: a guest, a new club member and the
 * demo account. The tests find posts by title in the feed's first page, then compare the media
 * listed there with the media in the body of the post's own page. One server and database serve
 * the whole class, so the membership and the body text that tests write stay in place for those
 * that run later. Titles, media order and counts must match the demo data the server seeds.
 */
#include "api_session.h"
#include "client_fixture.h"
#include "demo/demo_post_bodies.h"
#include "net_reply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// The demo content of the community feed: page 1 of the recommended section shows every way a
// post item draws, members-only media stay with the club's members, and the demo account has
// posts in every review state.
class TestServerCommunityDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Owned by m_client and valid from initTestCase() to cleanupTestCase().
    VexaServer *m_server = nullptr;

    // Gives the first match, or an empty object when no post has the title; fields read from that
    // come back as 0 or an empty string.
    static QJsonObject byTitle(const QJsonArray &list, const QString &title)
    {
        for (const QJsonValue &v : list)
            if (v.toObject().value("title").toString() == title)
                return v.toObject();
        return {};
    }
    // Writes the media as one letter each, in list order, so a single comparison checks number,
    // kind and order. Type 2 gives "v", everything else "p".
    static QString kinds(const QJsonObject &post)
    {
        QString out;
        for (const QJsonValue &m : post.value("medias").toArray())
            out += m.toObject().value("type").toInt() == 2 ? "v" : "p";
        return out;
    }

    // The media addresses a post page's body holds, in order: pictures and video covers as "p",
    // videos as "v", each with its address.
    static QList<QPair<QString, QString>> bodyMedia(const QString &html)
    {
        // The whitespace required before src keeps data-src from matching, and [^>] keeps the
        // search inside one tag. In a tag with data-src="a" src="b" the address taken is b.
        static const QRegularExpression tag("<(img|video)\\b[^>]*?\\ssrc=\"([^\"]*)\"");
        QList<QPair<QString, QString>> out;
        for (auto it = tag.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // As a reader's HTML parser takes the attribute.
            out.append({m.captured(1) == "img" ? "p" : "v", m.captured(2).replace("&amp;", "&")});
        }
        return out;
    }
    // A refused call gives an empty object, so its content reads as an empty string and holds no
    // media.
    static QJsonObject postPage(const ApiSession &viewer, const QJsonObject &post)
    {
        const ResponseModel page = viewer.call("/api/community/post_detail", QJsonObject{{"id", post.value("id")}});
        return page.ok() ? page.data.toObject().value("detail").toObject() : QJsonObject();
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
    }
    void cleanupTestCase() { m_client.reset(); }

    void feedShowsEveryKindOfItem()
    {
        // A session made from the server alone has no account, so this is the guest's view. The
        // posts looked up below must all be on page 1 in 'new' order.
        const ResponseModel page = ApiSession(*m_server).call(
            "/api/community/list_construct", "{'type':'recommend','sort':'new','category_id':2,'page':1}");
        QVERIFY2(page.ok(), qPrintable(page.msg));
        const QJsonArray list = page.data.toObject().value("list").toArray();
        // One picture, one video, then five pictures: a video between pictures must keep its
        // place.
        QCOMPARE(kinds(byTitle(list, "周末去了趟海边，拍了一组照片")), QString("pvppppp"));
        QCOMPARE(byTitle(list, "周末去了趟海边，拍了一组照片").value("is_best").toInt(), 1);
        QCOMPARE(kinds(byTitle(list, "新买的相机试拍")), QString("ppp"));
        QCOMPARE(kinds(byTitle(list, "一段骑行的小视频")), QString("v"));
        QCOMPARE(kinds(byTitle(list, "求推荐几本适合入门的书")), QString());
        const QJsonObject same = byTitle(list, "今天的晚霞");
        QCOMPARE(same.value("content_word").toString(), same.value("title").toString());
        QCOMPARE(same.value("is_best").toInt(), 1);
        // A guest sees the members-only post listed, without its media or excerpt.
        const QJsonObject members = byTitle(list, "圈子专享：本月拍摄花絮");
        // This also proves that the post was found, since an empty object would read 0 here and
        // would pass the two checks for emptiness below.
        QCOMPARE(members.value("is_subscribe").toInt(), 1);
        QVERIFY(members.value("user").toObject().value("post_club_id").toInteger() > 0);
        QCOMPARE(kinds(members), QString());
        QCOMPARE(members.value("content_word").toString(), QString());
        const QJsonArray banners = page.data.toObject().value("banner").toArray();
        QVERIFY(!banners.isEmpty());
        for (const QJsonValue &topic : page.data.toObject().value("topics").toArray())
            QVERIFY(!topic.toObject().value("thumb").toString().isEmpty());
    }

    // Opening a post shows what its item showed: the body holds the item's pictures and videos,
    // in their order and at their addresses; a members-only post's only for its club's members,
    // signed so that they open.
    void postPagesShowTheirItemsMedia()
    {
        const ApiSession guest(*m_server);
        const QJsonArray list = guest.call("/api/community/list_construct",
                                           "{'type':'recommend','sort':'new','category_id':2,'page':1}")
                                    .data.toObject().value("list").toArray();
        // The last title is a post without media: both lists must be empty, so its body may not
        // hold a stray picture.
        for (const char *title : {"周末去了趟海边，拍了一组照片", "新买的相机试拍", "一段骑行的小视频", "求推荐几本适合入门的书"}) {
            const QJsonObject post = byTitle(list, title);
            const QList<QPair<QString, QString>> body = bodyMedia(postPage(guest, post).value("content").toString());
            QList<QPair<QString, QString>> listed;
            for (const QJsonValue &m : post.value("medias").toArray())
                listed.append({m.toObject().value("type").toInt() == 2 ? "v" : "p", m.toObject().value("media_url").toString()});
            // Compares kind, order and address together. It works because bodyMedia() decodes
            // &amp; while the list's JSON holds plain addresses.
            QCOMPARE(body, listed);
        }

        const QJsonObject members = byTitle(list, "圈子专享：本月拍摄花絮");
        QVERIFY(bodyMedia(postPage(guest, members).value("content").toString()).isEmpty());
        const ApiSession reader = ApiSession::registered(*m_server, "clubreader");
        // The owner is taken from the post's own row, so the membership is for the right club
        // without knowing who wrote the post. It is written directly, with no payment, and runs
        // for 30 days.
        QVERIFY(m_server->db().sql().exec(
            "INSERT INTO club_members (user_id, owner_id, period, expires_at) "
            "SELECT ?1, user_id, 'month', datetime('now', 'localtime', '+30 days') FROM posts WHERE id = ?2",
            {reader.userId(), members.value("id").toInteger()}));
        // The guest's list item serves only for its id here; the media come from the page as the
        // new member gets it.
        const QList<QPair<QString, QString>> shown = bodyMedia(postPage(reader, members).value("content").toString());
        // The loop below would pass over an empty list without checking anything, so the number is
        // fixed first.
        QCOMPARE(shown.size(), 4);
        for (const auto &[kind, address] : shown) {
            QVERIFY2(address.contains("&sig="), qPrintable(address));
            QCOMPARE(httpGet(address).status, 200);
            // Cutting at the question mark drops the signature with the rest of the query:
            // a.jpg?x=1&sig=y becomes a.jpg. The same file must then be refused, which shows that
            // the signature is what opens it.
            QCOMPARE(httpGet(address.section('?', 0, 0)).status, 403);
        }
    }

    // Databases seeded before bodies held their media get them at start, once.
    void bodiesWithoutTheirMediaAreFilledOnce()
    {
        SqliteDb &sql = m_server->db().sql();
        // Takes the lowest post id that has media, so the choice is the same on each run and the
        // expected count is above zero.
        const qint64 post = sql.scalar("SELECT post_id FROM post_medias ORDER BY post_id LIMIT 1").toLongLong();
        QVERIFY(sql.exec("UPDATE posts SET content = '<p>旧的正文</p>' WHERE id = ?1", {post}));
        // The first round must add the media and the second must change nothing. For a post with 3
        // media, adding them twice would give 6 tags against 3 rows.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(DemoPostBodies::fill(m_server->db()));
            const QString content = sql.scalar("SELECT content FROM posts WHERE id = ?1", {post}).toString();
            // The old text has to survive in front, with the media coming after it.
            QVERIFY2(content.startsWith("<p>旧的正文</p>"), qPrintable(content));
            QCOMPARE(bodyMedia(content).size(), sql.scalar("SELECT COUNT(*) FROM post_medias WHERE post_id = ?1", {post}).toInt());
        }
    }

    void demoAccountHasPostsInEveryReviewState()
    {
        const ApiSession demo = ApiSession::demo(*m_server);
        // The filter narrows the list to refused posts, yet the same answer carries the counts for
        // all three states, so one call is enough.
        const ResponseModel refused =
            demo.call("/api/community/list_my_new", "{'cate':'unpass','is_subscribe':0,'page':1,'limit':15}");
        QVERIFY2(refused.ok(), qPrintable(refused.msg));
        const QJsonObject data = refused.data.toObject();
        // A missing count reads as 0 and fails too; the failure message is the name of the count.
        for (const char *count : {"pass_ct", "wait_ct", "unpass_ct"})
            QVERIFY2(data.value(count).toInteger() >= 1, count);
        const QJsonObject first = data.value("list").toArray().first().toObject();
        // Under the 'unpass' filter the first post must have status 2 and carry a reason for its
        // refusal.
        QCOMPARE(first.value("status").toInt(), 2);
        QVERIFY(!first.value("refuse_reason").toString().isEmpty());
        QCOMPARE(first.value("medias").toArray().size(), 4);
    }
};

QTEST_MAIN(TestServerCommunityDemo)
#include "tst_server_community_demo.moc"
