#include "api_session.h"
#include "client_fixture.h"
#include "http/envelope.h"
#include "http/replay_guard.h"
#include "json_text.h"
#include "net_reply.h"
#include "raw_http.h"
#include "net/encdecrypt.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

// A captured request body sent again while it is fresh acts once only: the repeat is refused
// like any other bad envelope, on every line and connection, and a new body for the same thing
// (a new second) is answered as usual.
class TestServerReplay : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;
    QString m_demo;
    qint64 m_offset = 0; // seconds the server's clock is ahead

    QString url(int line, const QString &path) const
    {
        return m_server->config().lineUrl(m_server->config().ports[line]) + path;
    }
    QByteArray bodyFor(const QJsonObject &params, qint64 seconds = QDateTime::currentSecsSinceEpoch()) const
    {
        return EncDecrypt::encryptReqParams(QJsonDocument(params).toJson(QJsonDocument::Compact), seconds);
    }
    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toLongLong();
    }

private slots:
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer(2);
        m_offset = 0;
        m_server->setClock([this] { return QDateTime::currentSecsSinceEpoch() + m_offset; });
        m_demo = ApiSession::demo(*m_server).token();
    }
    void cleanup() { m_client.reset(); }

    // One body that buys a membership with coins, sent three times, on two lines.
    void aRepeatedBodyActsOnce()
    {
        const qint64 money = ApiSession(*m_server, m_demo).userColumn("money");
        const qint64 orders = scalar("SELECT COUNT(*) FROM orders");
        const QByteArray body = bodyFor(QJsonObject{{"token", m_demo}, {"product_id", 1}});
        const HttpReply first = httpPost(url(0, "/api/order/exchange"), body);
        QCOMPARE(first.status, 200);
        QCOMPARE(openedAnswer(first.body)["status"].toInt(), 1);
        for (int line : {0, 1}) {
            const HttpReply again = httpPost(url(line, "/api/order/exchange"), body);
            QCOMPARE(again.status, 400);
            QCOMPARE(again.body, QByteArray(ReplayGuard::refusal));
        }
        QCOMPARE(scalar("SELECT COUNT(*) FROM orders"), orders + 1);
        QCOMPARE(ApiSession(*m_server, m_demo).userColumn("money"), money - scalar("SELECT coin_price FROM products WHERE id = 1"));

        // The same purchase signed anew is a new request.
        const HttpReply resigned = httpPost(url(0, "/api/order/exchange"),
                                            bodyFor(QJsonObject{{"token", m_demo}, {"product_id", 1}},
                                                    QDateTime::currentSecsSinceEpoch() + 1));
        QCOMPARE(resigned.status, 200);
        QCOMPARE(scalar("SELECT COUNT(*) FROM orders"), orders + 2);
    }

    // The client signs whole seconds, so two pages asking for the same thing at start, a quick
    // retry or a refresh send one body twice: a read answers every time and is not recorded,
    // while anything that changes something still acts once.
    void readsMayRepeatWritesMayNot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("params"); // "CID" stands for a content, "MID" for a category
        QTest::addColumn<bool>("repeats");
        QTest::newRow("who one is") << "/api/user/userInfo" << "{}" << true;
        QTest::newRow("configuration") << "/api/home/config" << "{}" << true;
        QTest::newRow("a feed page") << "/api/contents/list_contents" << "{'mid': MID, 'page': 1}" << true;
        QTest::newRow("a detail, which counts a view") << "/api/contents/detail_content" << "{'cid': CID}" << true;
        QTest::newRow("a like") << "/api/contents/trigger_like" << "{'cid': CID}" << false;
        QTest::newRow("a comment") << "/api/contents/create_comment" << "{'cid': CID, 'text': 'twice?'}" << false;
    }
    void readsMayRepeatWritesMayNot()
    {
        QFETCH(QString, path);
        QFETCH(QString, params);
        QFETCH(bool, repeats);
        const qint64 cid = scalar("SELECT id FROM contents WHERE status = 2 AND category_id <> 8 LIMIT 1");
        const qint64 mid = scalar("SELECT id FROM categories ORDER BY id LIMIT 1");
        QJsonObject fields = QJsonDocument::fromJson(jsonText(params.replace("CID", QString::number(cid)).replace("MID", QString::number(mid)).toUtf8().constData())).object();
        fields.insert("token", m_demo);
        const QByteArray body = bodyFor(fields);
        const qint64 recorded = scalar("SELECT COUNT(*) FROM used_signatures");
        const HttpReply first = httpPost(url(0, path), body);
        QCOMPARE(first.status, 200);
        QCOMPARE(openedAnswer(first.body)["status"].toInt(), 1);
        const HttpReply second = httpPost(url(1, path), body);
        if (repeats) {
            QCOMPARE(second.status, 200);
            QCOMPARE(openedAnswer(second.body)["status"].toInt(), 1);
            QCOMPARE(scalar("SELECT COUNT(*) FROM used_signatures"), recorded);
        } else {
            QCOMPARE(second.status, 400);
            QCOMPARE(second.body, QByteArray(ReplayGuard::refusal));
            QCOMPARE(scalar("SELECT COUNT(*) FROM used_signatures"), recorded + 1);
        }
    }

    // The signature covers the parameters, not the operation: the same parameters for two
    // operations in one second (a like and a favourite of one article) are two requests.
    void oneBodyForTwoOperationsIsTwoRequests()
    {
        const qint64 cid = scalar("SELECT id FROM contents WHERE status = 2 AND category_id <> 8 LIMIT 1");
        const QByteArray body = bodyFor(QJsonObject{{"token", m_demo}, {"cid", cid}});
        for (const QString &path : {QStringLiteral("/api/contents/trigger_like"), QStringLiteral("/api/contents/trigger_favorite")}) {
            const HttpReply reply = httpPost(url(0, path), body);
            QCOMPARE(reply.status, 200);
            QCOMPARE(openedAnswer(reply.body)["status"].toInt(), 1);
        }
        QCOMPARE(httpPost(url(1, "/api/contents/trigger_like"), body).status, 400);
    }

    // The line probe sends one body to every line at once; it changes nothing, and each line
    // must answer it.
    void theLineProbeMayRepeat()
    {
        const QByteArray probe = bodyFor(QJsonObject{{"token", ""}});
        for (int line : {0, 1, 0})
            QCOMPARE(httpPost(url(line, "/api/callback/checkLine"), probe).status, 200);
        QCOMPARE(httpPost(url(0, "/api/home/domainCheckReport"), bodyFor(QJsonObject{{"list", QJsonArray()}})).status, 200);
    }

    // Used signatures are kept only while their timestamp could still pass.
    void usedSignaturesAreForgottenOnceStale()
    {
        const qint64 start = QDateTime::currentSecsSinceEpoch();
        const QByteArray body = bodyFor(QJsonObject{{"list", QJsonArray()}}, start);
        QCOMPARE(httpPost(url(0, "/api/home/domainCheckReport"), body).status, 200);
        const QString sign = QString::fromLatin1(body.mid(body.indexOf("sign=") + 5));
        QCOMPARE(scalar("SELECT COUNT(*) FROM used_signatures WHERE sign LIKE ?1 || '%' ", {sign}), 1);
        m_offset = Envelope::maxSkewSeconds + 120;
        const HttpReply later = httpPost(url(0, "/api/home/domainCheckReport"),
                                         bodyFor(QJsonObject{{"list", QJsonArray()}}, start + m_offset));
        QCOMPARE(later.status, 200);
        QCOMPARE(scalar("SELECT COUNT(*) FROM used_signatures WHERE sign LIKE ?1 || '%' ", {sign}), 0);
        // And the old body itself is refused as stale.
        QVERIFY(httpPost(url(0, "/api/home/domainCheckReport"), body).body.startsWith("stale"));
    }

    // Copies of one body racing on separate connections to one database file, as worker
    // threads or processes would: exactly one copy of each gets through.
    void racingCopiesOnSeparateConnectionsPassOnce()
    {
        constexpr int signatures = 200;
        const QString file = m_server->config().effectiveDbPath();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        std::atomic<int> admitted{0};
        std::atomic<bool> opened{true};
        const auto worker = [&] {
            ServerDb db;
            if (!db.open(file)) {
                opened = false;
                return;
            }
            for (int i = 0; i < signatures; ++i)
                if (ReplayGuard::admit(db, "/api/user/userInfo", QByteArray::number(i).rightJustified(32, 'r'), now, now))
                    ++admitted;
        };
        std::thread a(worker), b(worker), c(worker);
        a.join();
        b.join();
        c.join();
        QVERIFY(opened);
        QCOMPARE(admitted.load(), signatures);
    }
};

QTEST_GUILESS_MAIN(TestServerReplay)
#include "tst_server_replay.moc"
