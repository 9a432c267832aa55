/*
 * Runs a server for each test and checks over its API what an ended membership still gives. One
 * test moves the end date of a user's own membership, the other that of a club membership, each by
 * writing straight to the database. After each change the same calls are sent again, so a
 * differing answer can only come from the new date or a purchase made in between. Posts are read
 * both through the detail call and the author's list, since both must hide the same fields.
 */
#include "api_session.h"
#include "client_fixture.h"
#include "net_reply.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

// A membership ends at its end date everywhere, and what members-only posts hold (body,
// excerpt, media) reaches only the members of the author's club and the author.
class TestServerMembership : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Set from the reference that startServer() returns and not deleted here; m_client has to
    // outlive every use of it.
    VexaServer *m_server = nullptr;

    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toLongLong();
    }
    // QVERIFY returns from the function it stands in, so this helper has to be void.
    void exec(const QString &sql, const QVariantList &params = {}) { QVERIFY(m_server->db().sql().exec(sql, params)); }

    // A members-only post with pictures, as the detail and the author's feed show it.
    QJsonObject detail(const ApiSession &viewer, qint64 post)
    {
        return viewer.call("/api/community/post_detail", QJsonObject{{"id", QString::number(post)}})
            .data.toObject()["detail"].toObject();
    }
    QJsonObject inFeed(const ApiSession &viewer, qint64 post)
    {
        const qint64 author = scalar("SELECT user_id FROM posts WHERE id = ?1", {post});
        // The API names a user by id + 10000, so user 2 is asked for as aff 10002. Only the first
        // 50 posts by newest are searched.
        const QJsonArray list = viewer.call("/api/community/list_peer_posts",
                                            QJsonObject{{"aff", author + 10000}, {"page", 1}, {"limit", 50}, {"sort", "new"}, {"last_ix", ""}})
                                    .data.toObject()["list"].toArray();
        for (const QJsonValue &value : list)
            if (value.toObject()["id"].toInteger() == post)
                return value.toObject();
        // A post that is not listed gives an empty object, whose id reads as 0 and so fails the
        // comparison with the post's id.
        return {};
    }

private slots:
    // Qt Test calls this before each test function, so dates changed by one test are made on that
    // test's own fixture.
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
    }
    void cleanup() { m_client.reset(); }

    void anEndedMembershipIsNoMembership()
    {
        const ApiSession demo = ApiSession::demo(*m_server);
        const qint64 secret = scalar("SELECT c.id FROM contents c JOIN categories k ON k.id = c.category_id "
                                     "WHERE k.type = 'secret' AND c.status = 2 LIMIT 1");
        const auto user = [&] { return demo.call("/api/user/userInfo").data.toObject(); };
        // Reads user 2, the account whose row is updated below, through a session that has not
        // logged in: others must see the end of the membership too.
        const auto publicRecord = [&] {
            return ApiSession(*m_server).call("/api/community/list_peer_posts",
                                              QJsonObject{{"aff", 10002}, {"page", 1}, {"limit", 15}, {"sort", "new"}, {"last_ix", ""}})
                .data.toObject()["info"].toObject();
        };
        QCOMPARE(user()["vip_level"].toInt(), 1);
        QVERIFY(demo.call("/api/contents/detail_content", QJsonObject{{"cid", secret}}).ok());

        exec("UPDATE users SET expired_at = date('now', 'localtime', '-1 day') WHERE id = 2");
        const QJsonObject ended = user();
        // The update touched only expired_at, so the level of 0 follows from the date. The check
        // with today's date gets level 1 back without writing it.
        QCOMPARE(ended["vip_level"].toInt(), 0);
        QCOMPARE(ended["vip_str"].toString(), QString());
        QCOMPARE(ended["vip_bg"].toString(), QString());
        QVERIFY(!ended["expired_at"].toString().isEmpty());
        QCOMPARE(publicRecord()["vip_level"].toInt(), 0);
        const ResponseModel refused = demo.call("/api/contents/detail_content", QJsonObject{{"cid", secret}});
        QCOMPARE(refused.status, 0);
        QVERIFY(!refused.hasData());

        // The last day still counts.
        exec("UPDATE users SET expired_at = date('now', 'localtime') WHERE id = 2");
        QCOMPARE(user()["vip_level"].toInt(), 1);
        QVERIFY(demo.call("/api/contents/detail_content", QJsonObject{{"cid", secret}}).ok());

        // Buying again after the end starts a new membership at the level bought, from today.
        exec("UPDATE users SET vip_level = 2, expired_at = date('now', 'localtime', '-10 days') WHERE id = 2");
        QVERIFY(demo.call("/api/order/exchange", "{'product_id':1}").ok());
        // The row held level 2 before the purchase, so 1 shows that the old level is not kept.
        QCOMPARE(user()["vip_level"].toInt(), 1);
        // Counted on from the old end, ten days ago, a 30-day purchase would leave 20 here.
        QCOMPARE(demo.userColumn("julianday(expired_at) - julianday(date('now', 'localtime'))"), 30);
    }

    void membersOnlyPostsOpenOnlyToMembers()
    {
        const qint64 post = scalar("SELECT p.id FROM posts p WHERE p.is_subscribe = 1 AND p.status = 1 "
                                   "AND EXISTS (SELECT 1 FROM post_medias m WHERE m.post_id = p.id AND m.type = 1) LIMIT 1");
        QVERIFY(post > 0);
        const qint64 author = scalar("SELECT user_id FROM posts WHERE id = ?1", {post});
        const QString picture = m_server->db().sql().scalar("SELECT media_url FROM post_medias WHERE post_id = ?1 AND type = 1",
                                                            {post}).toString();
        const ApiSession member = ApiSession::registered(*m_server, "member");
        const ApiSession outsider = ApiSession::registered(*m_server, "outsider");
        exec("INSERT INTO club_members (user_id, owner_id, period, expires_at) "
             "VALUES (?1, ?2, 'month', datetime('now', 'localtime', '+30 days'))",
             {member.userId(), author});

        // Guests and outsiders: the post is listed, its contents are not.
        for (const ApiSession &viewer : {ApiSession(*m_server), outsider}) {
            for (const QJsonObject &record : {detail(viewer, post), inFeed(viewer, post)}) {
                QCOMPARE(record["id"].toInteger(), post);
                QCOMPARE(record["is_subscribe"].toInt(), 1);
                QCOMPARE(record["content_word"].toString(), QString());
                // toArray() turns a missing value into an empty array as well, so isArray() is
                // what proves the field is still sent.
                QVERIFY(record["medias"].isArray() && record["medias"].toArray().isEmpty());
            }
            QVERIFY(detail(viewer, post)["content"].toString().contains("加入圈子"));
        }
        // The plain path without the expires query is refused, so knowing a picture's name is not
        // enough to open it.
        QCOMPARE(httpGet(m_server->config().primaryBase() + "/media/" + picture).status, 403);

        // A member: everything, with media at addresses that open.
        for (const QJsonObject &record : {detail(member, post), inFeed(member, post)}) {
            QVERIFY(!record["content_word"].toString().isEmpty());
            const QJsonArray medias = record["medias"].toArray();
            QVERIFY(!medias.isEmpty());
            const QString address = medias[0].toObject()["media_url"].toString();
            // The first media listed has to be the row read into picture above, now with an expiry
            // in its address.
            QVERIFY2(address.contains(picture + "?expires="), qPrintable(address));
            QCOMPARE(httpGet(address).status, 200);
        }
        QVERIFY(!detail(member, post)["content"].toString().contains("加入圈子"));

        // The membership runs out: back to what outsiders get.
        exec("UPDATE club_members SET expires_at = datetime('now', 'localtime', '-1 minute') WHERE user_id = ?1",
             {member.userId()});
        // The club_members row still exists and only its end has passed. This end is a moment, so
        // one minute is enough, while the expired_at of a user counts whole days.
        QCOMPARE(detail(member, post)["content_word"].toString(), QString());
        QVERIFY(inFeed(member, post)["medias"].toArray().isEmpty());
    }
};

// Needs no display, as the guiless main creates a QCoreApplication. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestServerMembership)
#include "tst_server_membership.moc"
