/*
 * Drives the community API with JSON calls and checks the answers against rows read straight from
 * the server's database. Most checks centre on one demo post, found by its title at the start,
 * whose comments are listed, added to and replied to. The last test puts a members-only post into
 * the database itself and reads it as two different users. The tests share one server, so comments
 * and likes made by one test are still there for those after it.
 */
#include "api_session.h"
#include "client_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Pads the number with zeros to 32 digits, so picture(1) is "upload/", 31 zeros and "1.jpg".
// Different numbers give different paths.
QString picture(int n)
{
    return QStringLiteral("upload/%1.jpg").arg(n, 32, 10, QLatin1Char('0'));
}

// Builds the attachment list as JSON text, because create_comment takes "medias" as a string and
// not as an array. Pictures (type 1) come before videos (type 2), and medias(0, 0) would be "[]".
QString medias(int pictures, int videos)
{
    QJsonArray list;
    for (int i = 0; i < pictures; ++i)
        list.append(QJsonObject{{"type", 1}, {"media_url", picture(i + 1)}, {"thumb_width", 640}, {"thumb_height", 480}});
    for (int i = 0; i < videos; ++i)
        list.append(QJsonObject{{"type", 2}, {"media_url", QStringLiteral("upload/%1.mp4").arg(i + 1, 32, 10, QLatin1Char('0'))},
                                {"thumb_width", 1600}, {"thumb_height", 900}});
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}
} // namespace

// Post comment threads on the reference server: the demo post that shows every shape, what a
// comment may carry, replies sent from the post page (post_id 0), and what the post's detail
// holds for members and others.
class TestServerPostThreads : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    qint64 m_post = 0;

    // Goes through the fixture at each call, so it works only between initTestCase and
    // cleanupTestCase.
    VexaServer &server() { return *m_client->server(); }
    qint64 scalar(const QString &sql, const QVariantList &params = {}) { return server().db().count(sql, params); }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        // The id is looked up by title instead of being written into the tests. If the post is not
        // found, the check below fails, and Qt Test then skips the test functions.
        m_post = scalar("SELECT id FROM posts WHERE title = '帖子示例：海边的周末'");
        QVERIFY(m_post > 0);
    }
    void cleanupTestCase() { m_client.reset(); }

    // Qt Test runs the slots in the order they are declared. This one has to stay ahead of
    // attachments(), which adds comments with pictures and a video to the same post, while the
    // totals here are exact.
    void showcaseThreadHasEveryShape()
    {
        const ApiSession demo = ApiSession::demo(server());
        const ResponseModel answer = demo.call("/api/community/post_comments_v1",
                                               QJsonObject{{"id", QString::number(m_post)}, {"page", 1}, {"limit", 15}});
        QVERIFY2(answer.ok(), qPrintable(answer.msg));
        const QJsonArray list = answer.data.toArray();
        QVERIFY(!list.isEmpty());
        const QJsonObject pinned = list.first().toObject();
        QCOMPARE(pinned["is_top"].toInt(), 1);
        QCOMPARE(pinned["is_landlord"].toInt(), 1);
        // The reader's own like flag is set while the count is 0, so neither value can be worked
        // out from the other.
        QCOMPARE(pinned["is_like"].toInt(), 1);
        QCOMPARE(pinned["like_num"].toInt(), 0);

        QSet<int> replyCounts, mediaTypes;
        int pictures = 0;
        bool quoted = false, official = false, landlordReply = false, namedAnswer = false;
        for (const QJsonValue &value : list) {
            const QJsonObject comment = value.toObject();
            replyCounts.insert(comment["reply_ct"].toInt());
            // The list carries at most three replies with each comment, while reply_ct gives the
            // full number: a comment with 5 replies shows 3, one with none shows an empty array.
            QCOMPARE(comment["comments"].toArray().size(), qMin(comment["reply_ct"].toInt(), 3));
            // A missing "reply" reads as an empty object and its nickname as an empty string, so
            // comments that quote nobody leave the flag as it was.
            quoted = quoted || !comment["reply"].toObject()["nickname"].toString().isEmpty();
            official = official || comment["member"].toObject()["is_official"].toInt() == 1;
            for (const QJsonValue &media : comment["medias"].toArray()) {
                mediaTypes.insert(media.toObject()["type"].toInt());
                pictures += media.toObject()["type"].toInt() == 1;
            }
            // Only the replies sent along with the list are looked at, so the post author's reply
            // and the one that names whom it answers must be among the first three of some
            // comment.
            for (const QJsonValue &item : comment["comments"].toArray()) {
                landlordReply = landlordReply || item.toObject()["is_landlord"].toInt() == 1;
                namedAnswer = namedAnswer || item.toObject().contains("reply_member");
            }
        }
        // The three counts cover no replies, exactly as many as the list shows, and more than it
        // shows.
        QVERIFY(replyCounts.contains(0) && replyCounts.contains(3) && replyCounts.contains(5));
        // Equality and not just containment: a type other than 1, 2 or 3 fails as well.
        QCOMPARE(mediaTypes, (QSet<int>{1, 2, 3}));
        QCOMPARE(pictures, 3);
        QVERIFY(quoted && official && landlordReply && namedAnswer);

        // The advert carries where it leads.
        for (const QJsonValue &value : list)
            for (const QJsonValue &media : value.toObject()["medias"].toArray())
                if (media.toObject()["type"].toInt() == 3)
                    QCOMPARE(media.toObject()["ads_url"].toString(), QStringLiteral("https://vexa.example/"));
    }

    // What a comment of the post may carry, and what a reply may.
    void attachments_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("media");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<bool>("taken");
        QTest::newRow("three pictures") << "看图" << medias(3, 0) << false << true;
        QTest::newRow("four pictures") << "看图" << medias(4, 0) << false << false;
        QTest::newRow("one video") << "看视频" << medias(0, 1) << false << true;
        QTest::newRow("two videos") << "看视频" << medias(0, 2) << false << false;
        QTest::newRow("pictures and a video") << "都有" << medias(1, 1) << false << false;
        QTest::newRow("a picture without words") << "" << medias(1, 0) << false << true;
        // Blanks do not count as words, and an empty list does not count as media.
        QTest::newRow("neither words nor media") << "  " << "[]" << false << false;
        QTest::newRow("a reply with a picture") << "回复" << medias(1, 0) << true << false;
        QTest::newRow("a reply with words") << "回复" << "" << true << true;
    }
    void attachments()
    {
        QFETCH(QString, content);
        QFETCH(QString, media);
        QFETCH(bool, reply);
        QFETCH(bool, taken);
        const ApiSession user = ApiSession::demo(server());
        // parent_id 0 marks a comment that opens a thread, so the reply rows answer a top-level
        // comment.
        const qint64 head = scalar("SELECT id FROM post_comments WHERE post_id = ?1 AND parent_id = 0 LIMIT 1", {m_post});
        const qint64 before = scalar("SELECT COUNT(*) FROM post_comments");
        // A reply names the comment it answers and sends "0" as its post, while a comment of the
        // post names the post and sends 0 as the comment.
        const ResponseModel answer = user.call(
            "/api/community/create_comment",
            QJsonObject{{"post_id", reply ? "0" : QString::number(m_post)}, {"comment_id", reply ? head : 0},
                        {"content", content}, {"medias", media}});
        QCOMPARE(answer.ok(), taken);
        QCOMPARE(scalar("SELECT COUNT(*) FROM post_comments"), before + (taken ? 1 : 0));
        // A refused comment has no row, so there is no id to look up below.
        if (!taken)
            return;
        const qint64 id = answer.data.toObject()["id"].toInteger();
        // A reply sent with post_id 0 joins the thread of the post its comment belongs to.
        QCOMPARE(scalar("SELECT post_id FROM post_comments WHERE id = ?1", {id}), m_post);
        QCOMPARE(scalar("SELECT parent_id FROM post_comments WHERE id = ?1", {id}), reply ? head : 0);
        // Text that does not parse as JSON gives an empty array here, so a comment sent without a
        // media list is expected to come back without media.
        QCOMPARE(answer.data.toObject()["medias"].toArray().size(),
                 QJsonDocument::fromJson(media.toUtf8()).array().size());
    }

    // A reply names its post wrongly: refused, whatever comment it names.
    void replyToAnotherPostsComment()
    {
        const ApiSession user = ApiSession::demo(server());
        // Both the other post and the comment exist, so it is their mismatch that gets the call
        // refused.
        const qint64 other = scalar("SELECT post_id FROM post_comments WHERE post_id <> ?1 LIMIT 1", {m_post});
        const qint64 head = scalar("SELECT id FROM post_comments WHERE post_id = ?1 LIMIT 1", {m_post});
        QCOMPARE(user.call("/api/community/create_comment",
                           QJsonObject{{"post_id", QString::number(other)}, {"comment_id", head}, {"content", "x"}})
                     .status,
                 0);
        // A post_id of "0" works only with a comment from which the post can be taken. With
        // comment_id 0 as well, nothing says where the reply belongs.
        QCOMPARE(user.call("/api/community/create_comment", QJsonObject{{"post_id", "0"}, {"comment_id", 0}, {"content", "x"}})
                     .status,
                 0);
    }

    // The detail: flags of the reader, the advert tiles and the notice; a members-only post
    // shows others neither its words nor its media, only the covers of its videos without their
    // addresses.
    void detailForMembersAndOthers()
    {
        const ApiSession demo = ApiSession::demo(server());
        QVERIFY(demo.call("/api/community/like", QJsonObject{{"id", QString::number(m_post)}, {"type", "post"}}).ok());
        const QJsonObject detail = demo.call("/api/community/post_detail", QJsonObject{{"id", QString::number(m_post)}})
                                       .data.toObject()["detail"].toObject();
        QCOMPARE(detail["is_like"].toInt(), 1);
        QCOMPARE(detail["is_favorite"].toInt(), 0);
        QVERIFY(detail.contains("is_fans"));
        QCOMPARE(detail["qun_ad"].toObject()["title"].toString(), QStringLiteral("加入交流群"));
        QCOMPARE(detail["redbag_ad"].toObject()["title"].toString(), QStringLiteral("领取红包"));
        QCOMPARE(detail["notice"].toObject()["type"].toString(), QStringLiteral("router"));
        // Stored bodies hold the mark {{img}} where the picture base belongs. The answer must have
        // a full address in its place and no mark left over.
        QVERIFY2(detail["content"].toString().contains("<img src=\"http"), qPrintable(detail["content"].toString()));
        QVERIFY(!detail["content"].toString().contains("{{img}}"));

        const ApiSession owner = ApiSession::clubOwner(server(), "postowner", 10);
        const qint64 ownerId = owner.userId();
        // Written by SQL, so the body is stored exactly as given here, with the mark in front of
        // both the cover and the video address. The post belongs to a second account, which leaves
        // the demo user an outsider.
        server().db().sql().exec(
            "INSERT INTO posts (user_id, topic_id, title, content, is_subscribe, status, created_at) VALUES "
            "(?1, 1, 'members', '<p>secret words</p><video pic=\"{{img}}pic/640x360/m.jpg\" src=\"{{img}}video/clip1-m.mp4\"></video>', "
            "1, 1, '2026-01-01 10:00:00')",
            {ownerId});
        // The row just inserted has the highest id, as nothing else adds posts meanwhile.
        const qint64 members = scalar("SELECT MAX(id) FROM posts");
        // Gives the post a picture, since an empty "medias" would show nothing about hiding if
        // there were none to hide.
        server().db().sql().exec("INSERT INTO post_medias (post_id, type, media_url) VALUES (?1, 1, 'pic/10x10/x.jpg')", {members});
        const QJsonObject seen = demo.call("/api/community/post_detail", QJsonObject{{"id", QString::number(members)}})
                                     .data.toObject()["detail"].toObject();
        const QString others = seen["content"].toString();
        QVERIFY(!others.contains("secret words"));
        QVERIFY(!others.contains("clip1-m.mp4"));
        // The video tag stays with its cover address filled in, but its src is emptied, so the
        // outsider sees that there is a video without learning where it is.
        QVERIFY(others.contains("<video pic=\"http"));
        QVERIFY(others.contains("src=\"\""));
        QVERIFY(seen["medias"].toArray().isEmpty());
        // The owner reads the same post in full, which shows that the words are held back per
        // reader and not lost from the stored body.
        const QString own = owner.call("/api/community/post_detail", QJsonObject{{"id", QString::number(members)}})
                                .data.toObject()["detail"].toObject()["content"].toString();
        QVERIFY(own.contains("secret words"));
        QVERIFY(own.contains("clip1-m.mp4"));
    }
};

QTEST_MAIN(TestServerPostThreads)
#include "tst_server_post_threads.moc"
