/*
 * Exercises the server's write endpoints from the client side and checks each result twice where
 * it can: through another API call and directly in the database. QTest runs init() before each
 * test and data row, so each one gets its own server and can register the same user names again. A
 * typical test opens an ApiSession, picks an existing row with scalar(), sends the action, then
 * compares the reply, the read endpoint and the stored columns. Baselines are read before acting,
 * because the database already holds articles, posts, series and users. Refusals show up as status
 * 0 in the ResponseModel.
 */
#include "api_session.h"
#include "client_fixture.h"

#include <QJsonArray>
#include <QSet>
#include <QTest>

#include <memory>

// What a user does is stored and comes back: likes, favourites, comments, unlocks and clubs,
// each through the real envelope against a fresh database.
class TestServerActions : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Not owned here: init() points it at what the fixture's startServer() returned, and cleanup()
    // drops the fixture without clearing the pointer. Use it only between those two calls.
    VexaServer *m_server = nullptr;

    // Reads one number straight from the server's database, past the API. A value that does not
    // convert to a number comes back as 0, so a lookup that must find a row needs its own check,
    // as in membersOnlyArticlesNeedAMembership().
    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toLongLong();
    }

private slots:
    void init()
    {
        // The previous fixture is already gone at this point, because cleanup() resets it after
        // each test, failed ones included. The server must be started before a session is created,
        // since sessions take *m_server.
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
    }
    void cleanup() { m_client.reset(); }

    // Each toggle: on, read back, off, read back; the counter follows.
    void togglesCountAndComeBack_data()
    {
        // The columns let one test body serve articles and posts, which differ in endpoint, id key
        // and reply layout. "flag" is a two-step path into the reply's data, and "counter" is a
        // query that takes the row's id as ?1.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("idKey");
        QTest::addColumn<QString>("readPath");
        QTest::addColumn<QString>("readIdKey");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("counter");
        QTest::newRow("article like") << "/api/contents/trigger_like" << "cid" << "/api/contents/detail_content" << "cid"
                                      << "cur.is_like" << "SELECT like_num FROM contents WHERE id = ?1";
        QTest::newRow("article favourite") << "/api/contents/trigger_favorite" << "cid" << "/api/contents/detail_content"
                                           << "cid" << "cur.is_favorite" << "SELECT favorite_num FROM contents WHERE id = ?1";
        QTest::newRow("post like") << "/api/community/like" << "id" << "/api/community/post_detail" << "id"
                                   << "detail.is_like" << "SELECT like_num FROM posts WHERE id = ?1";
        // Here the counter is the number of rows in post_favorites rather than a number kept on
        // the post, so this row also checks that switching off removes the record.
        QTest::newRow("post favourite") << "/api/community/favorite" << "id" << "/api/community/post_detail" << "id"
                                        << "detail.is_favorite" << "SELECT COUNT(*) FROM post_favorites WHERE post_id = ?1";
    }
    void togglesCountAndComeBack()
    {
        QFETCH(QString, action);
        QFETCH(QString, idKey);
        QFETCH(QString, readPath);
        QFETCH(QString, readIdKey);
        QFETCH(QString, flag);
        QFETCH(QString, counter);
        const ApiSession user = ApiSession::registered(*m_server, "liker");
        // The endpoint decides which table the id comes from: "/api/community/like" contains
        // "community" and takes a post, "/api/contents/trigger_like" takes an article. The two
        // tables mark the rows wanted here with different status values, 1 and 2.
        const qint64 id = action.contains("community") ? scalar("SELECT id FROM posts WHERE status = 1 LIMIT 1")
                                                       : scalar("SELECT id FROM contents c WHERE status = 2 AND type = 'post' "
                                                                "AND category_id <> 8 LIMIT 1");
        // The chosen row may already have likes or favourites from others, so the test compares
        // against this baseline and not against zero.
        const qint64 before = scalar(counter, {id});
        // Asks the server afresh on each call. "cur.is_like" splits into "cur" and "is_like", so
        // the value is data["cur"]["is_like"]. A missing key also reads as 0, which makes the 1
        // expected after the first toggle the proof that the path is right. The id goes out as a
        // string here and as a number in the action.
        const auto readFlag = [&] {
            const ResponseModel detail = user.call(readPath, QJsonObject{{readIdKey, QString::number(id)}});
            const QStringList steps = flag.split('.');
            return detail.data.toObject()[steps[0]].toObject()[steps[1]].toInt();
        };
        QCOMPARE(readFlag(), 0);
        QVERIFY(user.call(action, QJsonObject{{idKey, id}, {"type", "post"}}).ok());
        QCOMPARE(readFlag(), 1);
        QCOMPARE(scalar(counter, {id}), before + 1);
        // The very same request switches the state back; there is no separate call for undoing.
        QVERIFY(user.call(action, QJsonObject{{idKey, id}, {"type", "post"}}).ok());
        QCOMPARE(readFlag(), 0);
        QCOMPARE(scalar(counter, {id}), before);
    }

    void articleCommentsAndRepliesAreStoredAndListed()
    {
        const ApiSession writer = ApiSession::registered(*m_server, "writer");
        const ApiSession answerer = ApiSession::registered(*m_server, "answerer");
        // Taking the highest id gives one fixed article for the whole test; the counter and all
        // listings below refer to it.
        const qint64 cid = scalar("SELECT id FROM contents WHERE status = 2 AND type = 'post' ORDER BY id DESC LIMIT 1");
        const qint64 countBefore = scalar("SELECT comment_num FROM contents WHERE id = ?1", {cid});
        // A coid of 0 starts a new thread; any other value names the comment being answered. The
        // reply's data carries the new comment's own coid, which the next request uses as its
        // parent.
        const ResponseModel made = writer.call("/api/contents/create_comment",
                                               QJsonObject{{"cid", cid}, {"coid", "0"}, {"text", "第一条评论"}});
        QVERIFY2(made.ok(), qPrintable(made.msg));
        const qint64 coid = made.data.toObject()["coid"].toInteger();
        const ResponseModel reply = answerer.call("/api/contents/create_comment",
                                                  QJsonObject{{"cid", cid}, {"coid", coid}, {"text", "回复你"}});
        QVERIFY(reply.ok());
        // A reply to the reply stays in the same thread and names whom it answers.
        const qint64 replyId = reply.data.toObject()["coid"].toInteger();
        QVERIFY(writer.call("/api/contents/create_comment", QJsonObject{{"cid", cid}, {"coid", replyId}, {"text", "再回复"}}).ok());

        const QJsonArray top = writer.call("/api/contents/list_comments_v1", QJsonObject{{"cid", cid}, {"page", 1}, {"last_ix", ""}})
                                   .data.toObject()["list"].toArray();
        // The article may have other comments, so the new one is searched by id instead of
        // expected at a fixed place. The iterator points into "top", which must outlive it.
        const auto found = std::find_if(top.begin(), top.end(), [&](const QJsonValue &v) { return v.toObject()["coid"].toInteger() == coid; });
        QVERIFY(found != top.end());
        QCOMPARE(found->toObject()["text"].toString(), QString("第一条评论"));
        // Both answers count for the top comment: the one from "answerer" and the writer's answer
        // to that one, although the latter was sent with replyId as its parent.
        QCOMPARE(found->toObject()["reply_ct"].toInt(), 2);
        const QJsonArray items = found->toObject()["items"].toArray();
        QCOMPARE(items.size(), 2);
        // Items are in the order written, so index 1 is the writer's second-level answer, and
        // reply_member names the author of the comment it was sent to.
        QCOMPARE(items[1].toObject()["reply_member"].toObject()["nickname"].toString(), QString("answerer"));
        // The article's counter includes replies: one top comment plus two answers makes 3.
        QCOMPARE(scalar("SELECT comment_num FROM contents WHERE id = ?1", {cid}), countBefore + 3);

        const QJsonArray replies = writer.call("/api/contents/list_reply_comments_v1",
                                               QJsonObject{{"cid", cid}, {"coid", coid}, {"page", 1}})
                                       .data.toObject()["list"].toArray();
        QCOMPARE(replies.size(), 2);
        // The writer got replies: they count as unread and are listed until read.
        QCOMPARE(writer.userColumn("unread_reply"), 1);
        // Only the answer written by "answerer" is listed. The writer's own reply went to somebody
        // else's comment and so adds nothing here, nor to the unread count of 1.
        const QJsonArray mine = writer.call("/api/contents/list_my_comments", "{'page':1}").data.toObject()["list"].toArray();
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine[0].toObject()["text"].toString(), QString("回复你"));
        QVERIFY(writer.call("/api/message/reset_unread_msg").ok());
        // Resetting clears the counter in the user's row, so the next reply would count from 0
        // again.
        QCOMPARE(writer.userColumn("unread_reply"), 0);

        // Liking a comment toggles its count.
        const ResponseModel liked = answerer.call("/api/contents/like_comment", QJsonObject{{"coid", coid}});
        QCOMPARE(liked.data.toObject()["is_like"].toInt(), 1);
        QCOMPARE(liked.data.toObject()["like_num"].toInt(), 1);
        // The second like from the same user takes the first one back, so the count goes from 1 to
        // 0 and not to 2.
        QCOMPARE(answerer.call("/api/contents/like_comment", QJsonObject{{"coid", coid}}).data.toObject()["like_num"].toInt(), 0);
    }

    void postCommentsCarryAttachmentsAndReplies()
    {
        const ApiSession user = ApiSession::registered(*m_server, "poster");
        const qint64 post = scalar("SELECT id FROM posts WHERE status = 1 ORDER BY id DESC LIMIT 1");
        // Written with single quotes for legibility; they are turned into double quotes when the
        // request is built, which is what makes it valid JSON.
        const QString media = "[{'media_url':'upload/0123456789abcdef0123456789abcdef.png','cover':'x','thumb_width':640,"
                              "'thumb_height':480,'type':1}]";
        // The attachments travel as a string holding JSON text, not as a nested array. A
        // comment_id of 0 makes this a top-level comment.
        const ResponseModel made = user.call("/api/community/create_comment",
                                             QJsonObject{{"post_id", post}, {"comment_id", 0}, {"content", "带图评论"},
                                                         {"medias", QString(media).replace('\'', '"')}});
        QVERIFY2(made.ok(), qPrintable(made.msg));
        const qint64 id = made.data.toObject()["id"].toInteger();
        // An empty medias string means no attachments, and the parent's id in comment_id puts the
        // reply under it.
        QVERIFY(user.call("/api/community/create_comment",
                          QJsonObject{{"post_id", post}, {"comment_id", id}, {"content", "楼中楼"}, {"medias", ""}}).ok());
        // This endpoint returns the array directly as data, without the "list" object that wraps
        // the article comments.
        const QJsonArray list = user.call("/api/community/post_comments_v1",
                                          QJsonObject{{"id", QString::number(post)}, {"page", 1}, {"limit", 15}})
                                    .data.toArray();
        const auto found = std::find_if(list.begin(), list.end(), [&](const QJsonValue &v) { return v.toObject()["id"].toInteger() == id; });
        QVERIFY(found != list.end());
        const QJsonObject comment = found->toObject();
        // The path was sent relative, as "upload/...", and comes back as a full address below the
        // server's own media base. The base is taken from the running server's configuration, so
        // the check does not depend on a fixed host or port.
        const QString base = m_server->config().primaryBase() + "/media/";
        QCOMPARE(comment["medias"].toArray()[0].toObject()["media_url"].toString(),
                 base + "upload/0123456789abcdef0123456789abcdef.png");
        // The reply is nested in its parent's "comments" array, and its text is read under
        // "comment" although it was sent as "content".
        QCOMPARE(comment["comments"].toArray()[0].toObject()["comment"].toString(), QString("楼中楼"));
        QCOMPARE(comment["reply_ct"].toInt(), 1);
    }

    void newPostWaitsForReview()
    {
        const ApiSession user = ApiSession::registered(*m_server, "newposter");
        // The doubled backslash leaves \n for the JSON parser, which turns it into a line break.
        // The <b> element is there to see what becomes of markup typed by a user.
        const ResponseModel made = user.call("/api/community/create_post",
                                             "{'topic_id':'2','title':'新帖','content':'第一行\\n<b>第二行</b>','is_subscribe':0}");
        QVERIFY2(made.ok(), qPrintable(made.msg));
        const qint64 id = made.data.toObject()["id"].toInteger();
        // A newly registered user has no other posts, so exactly one entry is expected in the
        // waiting list.
        const QJsonArray waiting = user.call("/api/community/list_my_new", "{'cate':'wait','is_subscribe':0,'page':1,'limit':15}")
                                       .data.toObject()["list"].toArray();
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting[0].toObject()["id"].toInteger(), id);
        // Others do not see it yet; its author does, with the markup shown as text.
        QCOMPARE(ApiSession(*m_server).call("/api/community/post_detail", QJsonObject{{"id", QString::number(id)}}).status, 0);
        // The author's own read must show the tag as characters: "<b>" has to arrive as
        // "&lt;b&gt;", with no literal "<b>" left.
        const QString body = user.call("/api/community/post_detail", QJsonObject{{"id", QString::number(id)}})
                                 .data.toObject()["detail"].toObject()["content"].toString();
        QVERIFY2(body.contains("&lt;b&gt;") && !body.contains("<b>"), qPrintable(body));
    }

    // The new post page's topic chooser: the boards one may post in (not the follow and
    // subscription feeds), each board's topics page by page with what a row shows; the
    // recommended board gathers every topic.
    void topicChoiceLists()
    {
        const ApiSession user = ApiSession::registered(*m_server, "chooser");
        const QJsonArray boards = user.call("/api/community/list_cate", "{}").data.toObject()["list"].toArray();
        QStringList names;
        for (const QJsonValue &board : boards) {
            QVERIFY(board.toObject()["id"].toInteger() > 0);
            names << board.toObject()["name"].toString();
        }
        // The order matters as well as the names: the code below takes boards[0] as the
        // recommended board and boards[1] as 生活.
        QCOMPARE(names, (QStringList{"推荐", "生活", "影音", "技术"}));

        const auto topics = [&](qint64 board, int page) {
            return user.call("/api/community/list_topic", QJsonObject{{"cate_id", board}, {"page", page}})
                .data.toObject()["list"].toArray();
        };
        const qint64 life = boards[1].toObject()["id"].toInteger();
        const QJsonArray lifeTopics = topics(life, 1);
        QVERIFY(!lifeTopics.isEmpty());
        for (const QJsonValue &value : lifeTopics) {
            const QJsonObject topic = value.toObject();
            // Each listed topic is looked up in the table, so a topic from another board would
            // fail here even if the list had the right length.
            QCOMPARE(scalar("SELECT board_id FROM topics WHERE id = ?1", {topic["id"].toInteger()}), life);
            QVERIFY(!topic["name"].toString().isEmpty());
            // isDouble() is Qt's test for a JSON number; counts sent as strings would fail it.
            QVERIFY(topic["post_num"].isDouble() && topic["view_num"].isDouble());
            QVERIFY(topic["thumb"].toString().startsWith("http"));
        }
        // Pages hold 15 topics. A board with 20 topics must give 5 on page two, and one with 12
        // gives max(0, -3) = 0, an empty list. The formula fits boards of up to 30 topics, where
        // page two is just full.
        QCOMPARE(topics(life, 2).size(), qMax(0, int(scalar("SELECT COUNT(*) FROM topics WHERE board_id = ?1", {life})) - 15));

        const qint64 recommended = boards[0].toObject()["id"].toInteger();
        QSet<qint64> all;
        // Five pages of 15 reach 75 topics; pages past the end add nothing. Since the set drops
        // repeats, its size equals the table's count only if no topic is left out.
        for (int page = 1; page <= 5; ++page) {
            for (const QJsonValue &topic : topics(recommended, page))
                all.insert(topic.toObject()["id"].toInteger());
        }
        QCOMPARE(all.size(), int(scalar("SELECT COUNT(*) FROM topics")));
    }

    void unlockingEpisodesChargesTheDiscountedPrice()
    {
        const ApiSession demo = ApiSession::demo(*m_server);
        const qint64 cid = scalar("SELECT content_id FROM series ORDER BY id LIMIT 1");
        // Fetches the series again on each call, because its is_pay flags change with the unlocks
        // below.
        const auto series = [&] {
            return demo.call("/api/contents/skits", QJsonObject{{"cid", cid}}).data.toObject()["skits"].toObject();
        };
        QJsonArray episodes = series()["list"].toArray();
        // The fourth episode must be one that costs coins and is still locked for the demo
        // account; the next checks and the price check confirm that. While locked, it comes with
        // an empty play_url.
        const QJsonObject paid = episodes[3].toObject();
        QCOMPARE(paid["is_pay"].toInt(), 0);
        QCOMPARE(paid["play_url"].toString(), QString());
        const qint64 price = paid["coins"].toInteger();
        // A percentage of the full price that the user pays, so 80 means 80 of 100 coins.
        const qint64 discount = demo.userColumn("skits_discount");
        QVERIFY(price > 0 && discount > 0);
        const qint64 before = demo.userColumn("money");
        const ResponseModel bought = demo.call("/api/contents/unlockEpisode", QJsonObject{{"episode_id", paid["id"]}});
        QVERIFY2(bought.ok(), qPrintable(bought.msg));
        // The video's address, signed so that it opens for the buyer for a while.
        const QString playUrl = bought.data.toObject()["playUrl"].toString();
        // The file name is checked on the part before the "?", since the signature follows in the
        // query.
        QVERIFY2(playUrl.section('?', 0, 0).endsWith(".mp4") && playUrl.contains("&sig="), qPrintable(playUrl));
        // Adding 99 before the whole-number division rounds up to a full coin: a price of 15 at 90
        // percent gives (1350 + 99) / 100 = 14, while 10 at 80 percent gives (800 + 99) / 100 = 8
        // exactly.
        QCOMPARE(demo.userColumn("money"), before - (price * discount + 99) / 100);
        // Bought once: open from now on, and a second unlock costs nothing.
        QCOMPARE(series()["list"].toArray()[3].toObject()["is_pay"].toInt(), 1);
        QVERIFY(demo.call("/api/contents/unlockEpisode", QJsonObject{{"episode_id", paid["id"]}}).ok());
        // The balance is still the one after the first purchase. The coin log read next has its
        // latest entry first, and that entry holds the charged amount as a positive number.
        QCOMPARE(demo.userColumn("money"), before - (price * discount + 99) / 100);
        // The coin log explains the balance.
        QCOMPARE(demo.call("/api/user/listMoneyDetail", "{'last_ix':null,'page':1,'limit':15}").data.toArray()[0]
                     .toObject()["coin"].toInteger(),
                 (price * discount + 99) / 100);

        // The whole series: every episode but the announced one opens.
        QVERIFY(demo.call("/api/contents/unlockSkits", QJsonObject{{"skits_id", series()["id"]}}).ok());
        // The series carries its own is_pay flag beside those of its episodes; both levels must
        // change with the one purchase.
        QCOMPARE(series()["is_pay"].toInt(), 1);
        for (const QJsonValue &episode : series()["list"].toArray())
            QCOMPARE(episode.toObject()["is_pay"].toInt(), episode.toObject()["is_pre"].toInt() == 1 ? 0 : 1);
    }

    void unlockingWithoutCoinsIsRefusedAndChangesNothing()
    {
        const ApiSession poor = ApiSession::registered(*m_server, "poor");
        // The episode must cost something and must not be an announced one, so that lack of coins
        // is the only reason left for refusing it.
        const qint64 episode = scalar("SELECT id FROM episodes WHERE coins > 0 AND is_pre = 0 LIMIT 1");
        // Taken after registering, since that writes to the database itself. Comparing the
        // fingerprint afterwards covers more than the balance: a stray unlock or log row would
        // show too.
        const QString before = databaseFingerprint(*m_server);
        const ResponseModel refused = poor.call("/api/contents/unlockEpisode", QJsonObject{{"episode_id", episode}});
        QCOMPARE(refused.status, 0);
        QCOMPARE(refused.msg, QString("金币不足，请先充值"));
        QCOMPARE(databaseFingerprint(*m_server), before);
        // The demo account can pay, as the previous test shows, so this refusal comes from the
        // episode being announced and not from the price.
        const qint64 announced = scalar("SELECT id FROM episodes WHERE is_pre = 1 LIMIT 1");
        QCOMPARE(ApiSession::demo(*m_server).call("/api/contents/unlockEpisode", QJsonObject{{"episode_id", announced}}).status, 0);
    }

    void joiningAClubChargesCoinsAndPaysTheOwner()
    {
        // Coins bought through the payment page: they become the owner's income (the demo
        // account's own coins were given, and would not).
        const ApiSession member = ApiSession::registered(*m_server, "club_member");
        QVERIFY(member.pay(12));
        // User 2 is the demo account, and it is left out so that the owner is somebody whose
        // income the test can watch. The condition on post_club_month picks a user who has a club
        // with a price.
        const qint64 owner = scalar("SELECT id FROM users WHERE post_club_month > 0 AND id <> 2 LIMIT 1");
        const qint64 price = scalar("SELECT post_club_quarter FROM users WHERE id = ?1", {owner});
        const qint64 ownerIncome = scalar("SELECT income_money FROM users WHERE id = ?1", {owner});
        const qint64 money = member.userColumn("money");
        // The payment above has to cover a quarter; if prices are raised beyond it, the test stops
        // here and not at a confusing refusal.
        QVERIFY(money >= price);
        // The public "aff" number is the user's id plus 10000, so id 5 is addressed as 10005. The
        // type selects which of the owner's prices applies, here post_club_quarter.
        const ResponseModel joined = member.call("/api/postclub/join_club",
                                                 QJsonObject{{"post_aff", owner + 10000}, {"type", "quarter"}, {"post_id", 0}});
        QVERIFY2(joined.ok(), qPrintable(joined.msg));
        QCOMPARE(member.userColumn("money"), money - price);
        QCOMPARE(joined.data.toObject()["money"].toInteger(), money - price);
        // The owner receives the full price, with nothing held back.
        QCOMPARE(scalar("SELECT income_money FROM users WHERE id = ?1", {owner}), ownerIncome + price);
        const QJsonObject info = member.call("/api/community/list_peer_posts",
                                             QJsonObject{{"aff", owner + 10000}, {"page", 1}, {"limit", 15}, {"sort", "new"}, {"last_ix", ""}})
                                     .data.toObject()["info"].toObject();
        QCOMPARE(info["is_fans"].toInt(), 1);
        // The membership must also show up in the member's own list of subscriptions, where clubs
        // are identified by the owner's aff.
        const QJsonArray subscribed = member.call("/api/postclub/list_subscribe", "{'page':1}").data.toObject()["list"].toArray();
        QVERIFY(std::any_of(subscribed.begin(), subscribed.end(),
                            [&](const QJsonValue &v) { return v.toObject()["aff"].toInteger() == owner + 10000; }));
        // A club of one's own cannot be joined, nor one that does not exist.
        const ApiSession demo = ApiSession::demo(*m_server);
        // 10002 is the demo account itself, id 2. The 10001 in the next call stands for the club
        // that does not exist.
        QCOMPARE(demo.call("/api/postclub/join_club", "{'post_aff':10002,'type':'month','post_id':0}").status, 0);
        QCOMPARE(demo.call("/api/postclub/join_club", "{'post_aff':10001,'type':'month','post_id':0}").status, 0);
    }

    void followingAndRatingAreStored()
    {
        const ApiSession user = ApiSession::registered(*m_server, "fan");
        // The same call follows and unfollows; its reply reports the state after the change. A new
        // user follows nobody else, so the first entry of the list must be this one.
        QCOMPARE(user.call("/api/user/toggle_follow", "{'aff':10005}").data.toObject()["is_follow"].toInt(), 1);
        QCOMPARE(user.call("/api/user/list_follows", "{'page':1}").data.toObject()["list"].toArray()[0].toObject()["aff"].toInt(), 10005);
        QCOMPARE(user.call("/api/user/toggle_follow", "{'aff':10005}").data.toObject()["is_follow"].toInt(), 0);
        QVERIFY(user.call("/api/user/list_follows", "{'page':1}").data.toObject()["list"].toArray().isEmpty());
        // The rating is sent as the number 4.5 and comes back as the string "4.5", while is_score
        // tells that this user has rated.
        QVERIFY(user.call("/api/community/score", "{'aff':10005,'score':4.5}").ok());
        const QJsonObject info = user.call("/api/community/list_peer_posts", "{'aff':10005,'page':1,'limit':15,'sort':'new','last_ix':''}")
                                     .data.toObject()["info"].toObject();
        QCOMPARE(info["is_score"].toInt(), 1);
        QCOMPARE(info["work_score"].toString(), QString("4.5"));
        // A score of 9 is out of range and must be refused.
        QCOMPARE(user.call("/api/community/score", "{'aff':10005,'score':9}").status, 0);
    }

    void membersOnlyArticlesNeedAMembership()
    {
        const qint64 cid = scalar("SELECT c.id FROM contents c JOIN categories k ON k.id = c.category_id "
                                  "WHERE k.type = 'secret' AND c.status = 2 LIMIT 1");
        // scalar() gives 0 when there is no usable id; without this check the refusal below could
        // pass merely because the article does not exist.
        QVERIFY(cid > 0);
        // This reader has an account but no membership. The refusal must also come without data,
        // so that nothing of the article leaks along with it.
        const ResponseModel guest = ApiSession::registered(*m_server, "reader").call("/api/contents/detail_content",
                                                                                      QJsonObject{{"cid", cid}});
        QCOMPARE(guest.status, 0);
        QVERIFY(!guest.hasData());
        QVERIFY(ApiSession::demo(*m_server).call("/api/contents/detail_content", QJsonObject{{"cid", cid}}).ok());
    }

    void contributionsWaitForReview()
    {
        const ApiSession user = ApiSession::registered(*m_server, "author");
        // The tags are a string containing a JSON array, hence the triple backslashes: the quotes
        // must still be escaped once C++ has read the literal. The body is Markdown with an HTML
        // script element mixed in.
        const ResponseModel made = user.call("/api/usercontents/create_update",
                                             "{'tags':'[\\\"旅行\\\",\\\"新标签\\\"]','body':'# 标题\\n正文 <script>x</script>',"
                                             "'title':'我的投稿','cover':'upload/0123456789abcdef0123456789abcdef.jpg'}");
        QVERIFY2(made.ok(), qPrintable(made.msg));
        const QJsonArray pending = user.call("/api/usercontents/list_usercontents", "{'page':1,'status':0}").data.toObject()["list"].toArray();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].toObject()["title"].toString(), QString("我的投稿"));
        // Queried directly because the scalar() helper would turn the text into a number.
        const QString body = m_server->db().sql().scalar("SELECT body FROM contents WHERE title = '我的投稿'").toString();
        // The article is stored as finished HTML: "# 标题" has become a heading, and the script tag
        // must not survive the conversion.
        QVERIFY2(body.contains("<h1>标题</h1>") && !body.contains("<script>"), qPrintable(body));
        // Not published yet: nobody else can open it.
        QCOMPARE(ApiSession(*m_server).call("/api/contents/detail_content",
                                            QJsonObject{{"cid", pending[0].toObject()["cid"]}}).status, 0);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestServerActions)
#include "tst_server_actions.moc"
