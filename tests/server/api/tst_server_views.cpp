#include "api_session.h"
#include "client_fixture.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

// Views are counted in memory and written in batches: every view of a burst from parallel
// clients lands exactly once, shows in answers soon after, and none is lost when the server stops.
class TestServerViews : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;

    void start(int flushMs)
    {
        m_client = std::make_unique<ClientFixture>();
        ServerConfig config;
        config.viewFlushMs = flushMs;
        m_server = &m_client->startServer(1, config);
    }

    void stop()
    {
        if (m_client)
            m_client->stopServer();
        m_server = nullptr;
    }

    // The stored count, read through a connection of the test's own.
    qint64 stored(const QString &table, qint64 id) const
    {
        ServerDb db;
        if (!db.open(m_client->serverDataDir() + QStringLiteral("/vexa-server.sqlite")))
            return -1;
        return db.count(QStringLiteral("SELECT view_num FROM %1 WHERE id = ?1").arg(table), {id});
    }

    qint64 firstId(const QString &sql) { return m_server->db().sql().scalar(sql).toLongLong(); }

    // Requests that differ in a field of their own, so that none shares another's signature.
    static QList<QJsonObject> distinct(const QJsonObject &params, int count)
    {
        QList<QJsonObject> list;
        for (int i = 0; i < count; ++i) {
            QJsonObject one = params;
            one.insert(QStringLiteral("n"), i);
            list.append(one);
        }
        return list;
    }

    struct Viewed
    {
        QString path;
        QString idKey;
        QString table;
        QString countPath; // where the detail answer shows the count
        QString idQuery;
    };

    static QList<Viewed> viewed()
    {
        return {
            {"/api/contents/detail_content", "cid", "contents", "cur.view",
             "SELECT c.id FROM contents c LEFT JOIN categories cat ON cat.id = c.category_id "
             "WHERE c.status = 2 AND COALESCE(cat.type, '') <> 'secret' ORDER BY c.id LIMIT 1"},
            {"/api/community/post_detail", "id", "posts", "detail.view_num", "SELECT id FROM posts WHERE status = 1 ORDER BY id LIMIT 1"},
            {"/api/community/topic_detail", "topic_id", "topics", "view_num", "SELECT id FROM topics ORDER BY id LIMIT 1"},
        };
    }

    static qint64 countIn(const ResponseModel &reply, const QString &path)
    {
        QJsonValue value = reply.data;
        for (const QString &step : path.split(QLatin1Char('.')))
            value = value.toObject().value(step);
        return value.isDouble() ? value.toInteger() : -1;
    }

private slots:
    void cleanup() { m_client.reset(); }

    void burstFromParallelClientsLandsOnceEach_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("content") << 0;
        QTest::newRow("post") << 1;
        QTest::newRow("topic") << 2;
    }
    void burstFromParallelClientsLandsOnceEach()
    {
        QFETCH(int, which);
        const Viewed what = viewed().at(which);
        start(ServerConfig().viewFlushMs);
        const qint64 id = firstId(what.idQuery);
        QVERIFY(id > 0);
        const qint64 before = stored(what.table, id);
        const int burst = 150;
        const QJsonObject params{{what.idKey, QString::number(id)}};
        for (const ResponseModel &reply : ApiSession(*m_server).callAll(what.path, distinct(params, burst)))
            QVERIFY2(reply.ok(), qPrintable(reply.msg));

        // What a caller sees catches up within the flush delay; every look is a view too.
        ApiSession viewer(*m_server);
        int looks = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QJsonObject look = params;
                look.insert(QStringLiteral("look"), ++looks);
                return countIn(viewer.call(what.path, look), what.countPath) >= before + burst;
            }(),
            20000);
        stop();
        QCOMPARE(stored(what.table, id), before + burst + looks);
    }

    // Views not yet written when the server stops are written by the stop.
    void stopWritesWhatIsPending()
    {
        const Viewed what = viewed().first();
        start(10 * 60 * 1000);
        const qint64 id = firstId(what.idQuery);
        const qint64 before = stored(what.table, id);
        const int views = 40;
        const QList<ResponseModel> replies
            = ApiSession(*m_server).callAll(what.path, distinct({{what.idKey, QString::number(id)}}, views));
        for (const ResponseModel &reply : replies) {
            QVERIFY2(reply.ok(), qPrintable(reply.msg));
            // Nothing is written before the flush delay: every answer shows the count from before.
            QCOMPARE(countIn(reply, what.countPath), before);
        }
        QCOMPARE(stored(what.table, id), before);
        stop();
        QCOMPARE(stored(what.table, id), before + views);
    }

    // A view of something removed before its batch is written leaves the rest of the batch whole.
    void viewOfRemovedContentLeavesTheOthers()
    {
        const Viewed what = viewed().first();
        start(10 * 60 * 1000);
        const qint64 kept = firstId(what.idQuery);
        const qint64 removed = firstId(QString(what.idQuery).replace(QStringLiteral("ORDER BY c.id"), QStringLiteral("ORDER BY c.id DESC")));
        QVERIFY(removed != kept);
        const qint64 before = stored(what.table, kept);
        ApiSession guest(*m_server);
        for (const qint64 id : {removed, kept, removed})
            QVERIFY(guest.call(what.path, QJsonObject{{what.idKey, QString::number(id)}}).ok());
        QVERIFY(m_server->db().sql().exec(QStringLiteral("DELETE FROM contents WHERE id = ?1"), {removed}));
        QVERIFY(m_server->views().flush());
        QCOMPARE(stored(what.table, kept), before + 1);
    }
};

QTEST_GUILESS_MAIN(TestServerViews)
#include "tst_server_views.moc"
