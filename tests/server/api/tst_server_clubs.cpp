/*
 * Runs the club join call against a live server and checks three things: the answer, the member's
 * coins, and the rows left in the database. Each test makes its accounts through ApiSession, sends
 * the join over HTTP, then reads balances and counts straight from the server's own database. The
 * server is started anew before each test and each data row, so account names can repeat and the
 * counts start without rows from earlier runs. The owner must exist before the join, because the
 * request names the club by the owner's id.
 */
#include "api_session.h"
#include "client_fixture.h"
#include "db/wallet.h"
#include "raw_http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>
#include <vector>

// Joining a club from a post: the answer carries the body a member now sees of that post when
// it is one of the owner's; and a member pays once, however many connections ask at once.
class TestServerClubs : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Not owned: it points into m_client, is set by init() and is valid only until cleanup()
    // resets the fixture.
    VexaServer *m_server = nullptr;

    // A NULL or non-numeric result reads as 0, so a query that finds no row looks the same as a
    // count of zero.
    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toLongLong();
    }

    // A members-only post of author in the given review state; its id.
    qint64 post(const ApiSession &author, const QString &body, int status)
    {
        const ResponseModel made = author.call("/api/community/create_post",
                                               QJsonObject{{"topic_id", "1"}, {"title", "只给成员"}, {"content", body},
                                                           {"is_subscribe", 1}});
        // QVERIFY returns without a value and so cannot stand in a function that returns an id;
        // qFatal ends the whole run instead.
        if (!made.ok())
            qFatal("post could not be made: %s", qPrintable(made.msg));
        const qint64 id = made.data.toObject()["id"].toInteger();
        // The state is written straight into the table, so the row's case does not depend on the
        // state create_post gives a new post.
        m_server->db().sql().exec("UPDATE posts SET status = ?1 WHERE id = ?2", {status, id});
        return id;
    }

private slots:
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
    }
    void cleanup() { m_client.reset(); }

    // Only the first row expects a body. Each of the others changes one thing: the author, the
    // review state, or whether there is a post at all.
    void joinAnswersWithThePostsBody_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("owner's members-only post") << "owner" << true;
        QTest::newRow("another author's post") << "other" << false;
        QTest::newRow("owner's post in review") << "review" << false;
        QTest::newRow("no post") << "none" << false;
        QTest::newRow("post that does not exist") << "missing" << false;
    }
    void joinAnswersWithThePostsBody()
    {
        QFETCH(QString, from);
        QFETCH(bool, withBody);
        const ApiSession owner = ApiSession::clubOwner(*m_server, "body_owner", 30);
        const ApiSession other = ApiSession::clubOwner(*m_server, "other_owner", 30);
        const ApiSession member = ApiSession::registered(*m_server, "body_member");
        QVERIFY(member.pay(12));
        // "review" has the right owner but state 0, and "other" has state 1 but the wrong author,
        // so each condition is tested alone. 0 means that no post was named, and 999999 is an id
        // without a post.
        const qint64 postId = from == "owner"    ? post(owner, "第一段\n第二段", 1)
                              : from == "other"  ? post(other, "别人的全文", 1)
                              : from == "review" ? post(owner, "还在审核", 0)
                              : from == "none"   ? 0
                                                 : 999999;
        // Read after the payment and before the join, so the checks below measure only what the
        // join takes, whatever pay() left in the account.
        const qint64 money = member.userColumn("money");
        // post_aff is the owner's user id plus 10000: user 7 is sent as 10007.
        const ResponseModel joined = member.call(
            "/api/postclub/join_club", QJsonObject{{"post_aff", owner.userId() + 10000}, {"type", "month"}, {"post_id", postId}});
        // Whatever the post, the join itself went through and cost the price once.
        QVERIFY2(joined.ok(), qPrintable(joined.msg));
        QCOMPARE(member.userColumn("money"), money - 30);
        const QJsonObject data = joined.data.toObject();
        // The balance in the answer must be the one after the charge, equal to the stored one
        // checked above.
        QCOMPARE(data["money"].toInteger(), money - 30);
        QCOMPARE(data["is_fans"].toInt(), 1);
        // The key itself must be absent when no body is due; an empty string under "content" would
        // fail here.
        QCOMPARE(data.contains("content"), withBody);
        if (withBody) {
            // Exactly the body the post's detail now gives the new member.
            const QString detail = member.call("/api/community/post_detail", QJsonObject{{"id", QString::number(postId)}})
                                       .data.toObject()["detail"].toObject()["content"].toString();
            QCOMPARE(data["content"].toString(), detail);
            // Two empty bodies would also compare equal; finding the second paragraph shows that
            // the full text arrived.
            QVERIFY(detail.contains("第二段"));
        }
    }

    // One join asked for by many connections at once, by a member with coins for many: one
    // charge, one income entry; every other answer finds the membership and takes nothing (a
    // second subscribe button, an older client's retry).
    void manyJoinsAtOnceChargeOnce()
    {
        const ApiSession owner = ApiSession::clubOwner(*m_server, "single_owner", 45);
        const ApiSession member = ApiSession::registered(*m_server, "single_member");
        // 450 coins would pay for ten joins at 45, so a lack of coins cannot be what stops a
        // second charge.
        Wallet::credit(m_server->db(), member.userId(), 450, Wallet::Origin::Paid, "test", "one-join");
        constexpr int connections = 24;
        std::vector<std::unique_ptr<RawHttpConnection>> clients;
        // No answer is read until every request is sent, so the joins can overlap on the server.
        // Reading inside this loop would run them one after another and no longer test the race.
        for (int i = 0; i < connections; ++i) {
            clients.push_back(std::make_unique<RawHttpConnection>(m_server->config().ports.first()));
            clients.back()->send(envelopeRequest("/api.php", "/api/postclub/join_club",
                                                 QJsonDocument(QJsonObject{{"token", member.token()},
                                                                           {"post_aff", owner.userId() + 10000},
                                                                           {"type", "month"},
                                                                           {"post_id", 0},
                                                                           {"n", i}})
                                                     .toJson(QJsonDocument::Compact)));
        }
        int joined = 0;
        int found = 0;
        for (auto &client : clients) {
            // Every connection must get a successful answer with is_fans set, including those that
            // were not charged.
            const auto answer = client->answer(60000);
            QVERIFY(answer);
            QCOMPARE(answer->status, 200);
            const QJsonObject wrapper = openedAnswer(answer->body);
            QCOMPARE(wrapper["status"].toInt(), 1);
            QCOMPARE(wrapper["data"].toObject()["is_fans"].toInt(), 1);
            // The text tells the join that paid from those that found the membership. With 1 and
            // 23 expected out of 24, an answer with some third text leaves a sum short and fails.
            joined += wrapper["msg"].toString() == QStringLiteral("加入成功") ? 1 : 0;
            found += wrapper["msg"].toString() == QStringLiteral("已订阅") ? 1 : 0;
        }
        QCOMPARE(joined, 1);
        QCOMPARE(found, connections - 1);
        // One charge leaves 405; a second would leave 360.
        QCOMPARE(member.userColumn("money"), 450 - 45);
        QCOMPARE(owner.userColumn("income_money"), 45);
        // The balances alone would not show a doubled log entry or membership, so the rows are
        // counted as well.
        QCOMPARE(scalar("SELECT COUNT(*) FROM income_log WHERE user_id = ?1", {owner.userId()}), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2", {member.userId()}), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM club_members WHERE user_id = ?1", {member.userId()}), 1);
    }

    // A membership that has ended is paid for again, and runs a full period from now.
    void endedMembershipIsPaidAgain()
    {
        const ApiSession owner = ApiSession::clubOwner(*m_server, "ended_owner", 45);
        const ApiSession member = ApiSession::registered(*m_server, "ended_member");
        Wallet::credit(m_server->db(), member.userId(), 100, Wallet::Origin::Paid, "test", "rejoin");
        // The row expired a minute ago in local time, the clock the expiry check below also uses.
        // Its period is 'year' while the join asks for 'month', so a term taken from the old row
        // would not give 30 days.
        m_server->db().sql().exec("INSERT INTO club_members (user_id, owner_id, period, expires_at) "
                                  "VALUES (?1, ?2, 'year', datetime('now', 'localtime', '-1 minute'))",
                                  {member.userId(), owner.userId()});
        const ResponseModel joined = member.call(
            "/api/postclub/join_club", QJsonObject{{"post_aff", owner.userId() + 10000}, {"type", "month"}, {"post_id", 0}});
        QVERIFY2(joined.ok(), qPrintable(joined.msg));
        // A join that finds a running membership also succeeds, so only the text shows that this
        // one was treated as new.
        QCOMPARE(joined.msg, QString("加入成功"));
        QCOMPARE(member.userColumn("money"), 55);
        // Adding 0.5 before the cast rounds to the nearest day: a moment after the join 29.9999
        // days remain, which becomes 30.4999 and then 30. The cast alone would cut it to 29.
        QCOMPARE(scalar("SELECT CAST(julianday(expires_at) - julianday('now', 'localtime') + 0.5 AS INTEGER) FROM club_members "
                        "WHERE user_id = ?1",
                        {member.userId()}),
                 30);
    }
};

// Runs on a core application without a display. The .moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestServerClubs)
#include "tst_server_clubs.moc"
