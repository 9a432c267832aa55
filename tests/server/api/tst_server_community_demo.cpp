#include "api_session.h"
#include "client_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

// The demo content of the community feed: page 1 of the recommended section shows every way a
// post item draws, members-only media stay with the club's members, and the demo account has
// posts in every review state.
class TestServerCommunityDemo : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;

    static QJsonObject byTitle(const QJsonArray &list, const QString &title)
    {
        for (const QJsonValue &v : list)
            if (v.toObject().value("title").toString() == title)
                return v.toObject();
        return {};
    }
    static QString kinds(const QJsonObject &post)
    {
        QString out;
        for (const QJsonValue &m : post.value("medias").toArray())
            out += m.toObject().value("type").toInt() == 2 ? "v" : "p";
        return out;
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
        const ResponseModel page = ApiSession(*m_server).call(
            "/api/community/list_construct", "{'type':'recommend','sort':'new','category_id':2,'page':1}");
        QVERIFY2(page.ok(), qPrintable(page.msg));
        const QJsonArray list = page.data.toObject().value("list").toArray();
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
        QCOMPARE(members.value("is_subscribe").toInt(), 1);
        QVERIFY(members.value("user").toObject().value("post_club_id").toInteger() > 0);
        QCOMPARE(kinds(members), QString());
        QCOMPARE(members.value("content_word").toString(), QString());
        const QJsonArray banners = page.data.toObject().value("banner").toArray();
        QVERIFY(!banners.isEmpty());
        for (const QJsonValue &topic : page.data.toObject().value("topics").toArray())
            QVERIFY(!topic.toObject().value("thumb").toString().isEmpty());
    }

    void demoAccountHasPostsInEveryReviewState()
    {
        const ApiSession demo = ApiSession::demo(*m_server);
        const ResponseModel refused =
            demo.call("/api/community/list_my_new", "{'cate':'unpass','is_subscribe':0,'page':1,'limit':15}");
        QVERIFY2(refused.ok(), qPrintable(refused.msg));
        const QJsonObject data = refused.data.toObject();
        for (const char *count : {"pass_ct", "wait_ct", "unpass_ct"})
            QVERIFY2(data.value(count).toInteger() >= 1, count);
        const QJsonObject first = data.value("list").toArray().first().toObject();
        QCOMPARE(first.value("status").toInt(), 2);
        QVERIFY(!first.value("refuse_reason").toString().isEmpty());
        QCOMPARE(first.value("medias").toArray().size(), 4);
    }
};

QTEST_MAIN(TestServerCommunityDemo)
#include "tst_server_community_demo.moc"
