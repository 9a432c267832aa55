/*
 * Fetches the first page of comments on article 1 as the demo account and checks that the seeded
 * thread holds each shape a comment can take. The pinned comment is checked by its position, while
 * the other shapes may appear anywhere in the list, so one pass collects what it meets and the
 * assertions follow it. The server is started once for the class, and the test only reads from it.
 */
#include "api_session.h"
#include "client_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// The demo thread a reader meets on the first article: every shape of comment the row draws,
// served as the list operation serves any thread.
class TestServerCommentThreads : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
    }
    void cleanupTestCase() { m_client.reset(); }

    void showcaseThreadHasEveryShape()
    {
        const ApiSession demo = ApiSession::demo(*m_client->server());
        const ResponseModel answer = demo.call("/api/contents/list_comments_v1", "{'cid': 1, 'page': 1, 'last_ix': '0'}");
        QVERIFY2(answer.ok(), qPrintable(answer.msg));
        const QJsonArray list = answer.data.toObject()["list"].toArray();
        QVERIFY(!list.isEmpty());

        // Pinned first, by the article's author, already liked by the demo account.
        const QJsonObject pinned = list.first().toObject();
        QCOMPARE(pinned["is_top"].toInt(), 1);
        QCOMPARE(pinned["is_landlord"].toInt(), 1);
        QCOMPARE(pinned["is_like"].toInt(), 1);

        QSet<int> replyCounts;
        // Each flag stays true once a comment or reply has shown its shape, so one example
        // anywhere on the page is enough.
        bool quoted = false, official = false, landlordReply = false, namedAnswer = false;
        for (const QJsonValue &value : list) {
            const QJsonObject comment = value.toObject();
            const int count = comment["reply_ct"].toInt();
            replyCounts.insert(count);
            // The list carries at most three replies with a comment, while reply_ct gives the full
            // number: a count of 5 comes with 3 items, a count of 0 with none.
            QCOMPARE(comment["items"].toArray().size(), qMin(count, 3));
            // A missing "reply" reads as an empty object and its nickname as an empty string, so
            // plain comments leave the flag alone.
            quoted = quoted || !comment["reply"].toObject()["nickname"].toString().isEmpty();
            official = official || comment["member"].toObject()["is_official"].toInt() == 1;
            for (const QJsonValue &item : comment["items"].toArray()) {
                landlordReply = landlordReply || item.toObject()["is_landlord"].toInt() == 1;
                namedAnswer = namedAnswer || item.toObject().contains("reply_member");
            }
        }
        // The three counts cover the cases around the limit of three: no replies, exactly as many
        // as are carried, and more than are carried.
        QVERIFY(replyCounts.contains(0));
        QVERIFY(replyCounts.contains(3));
        QVERIFY(replyCounts.contains(5));
        QVERIFY(quoted);
        QVERIFY(official);
        QVERIFY(landlordReply);
        QVERIFY(namedAnswer);
    }
};

QTEST_MAIN(TestServerCommentThreads)
#include "tst_server_comment_threads.moc"
