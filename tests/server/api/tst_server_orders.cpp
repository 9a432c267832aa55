/*
 * Starts a server through a fixture, buys products over its API and payment page, and checks both
 * the HTTP answers and the rows in the server's database. createPaying answers with a payUrl whose
 * last part is the token that finds the order row again, and a POST to that address completes the
 * order. The server and its database live for the whole run, so tests that buy register accounts
 * of their own. Tests that expect no change compare a database fingerprint from before and after
 * the step.
 */
#include "api_session.h"
#include "client_fixture.h"
#include "net_reply.h"
#include "raw_http.h"

#include <QJsonArray>
#include <QTest>
#include <QUrl>

#include <memory>

// Orders bought online: created pending, completed by the demo payment page exactly once (also
// when confirmations arrive together), coins credited as paid coins and memberships extended;
// coin exchanges of memberships and the refusals that change nothing.
class TestServerOrders : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Not owned here: it is set from the fixture in initTestCase and not cleared when the fixture
    // goes, so nothing may use it after cleanupTestCase.
    VexaServer *m_server = nullptr;

    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toLongLong();
    }
    // A pending online order for product; its payment address.
    static QString order(const ApiSession &buyer, int product, const QString &way = QStringLiteral("alipay"))
    {
        const ResponseModel paying = buyer.call("/api/order/createPaying",
                                                QJsonObject{{"pay_way", way}, {"pay_type", "online"}, {"product_id", product}});
        // An answer without a payUrl string gives an empty string here, so the callers check the
        // address before they use it.
        return paying.data.toObject()["payUrl"].toString();
    }
    // The confirmation a browser sends from the payment page's form.
    static QByteArray confirmation(const QString &payUrl)
    {
        const QUrl url(payUrl);
        // The path stays percent-encoded because a decoded space in a token would split the
        // request line. The form has no fields, hence the zero length, and the token in the path
        // is all that names the order.
        return "POST " + url.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\nHost: " + url.authority().toUtf8()
               + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    RawHttpConnection::Answer confirm(const QString &payUrl)
    {
        RawHttpConnection connection(quint16(QUrl(payUrl).port()));
        connection.send(confirmation(payUrl));
        // When no answer arrives, the caller gets a default Answer to compare instead of an empty
        // optional to unwrap.
        return connection.answer().value_or(RawHttpConnection::Answer{});
    }
    QString orderStatus(const QString &payUrl)
    {
        // mid(5) drops the five characters of "/pay/", so "/pay/abc" looks up "abc". This needs a
        // base address without a path of its own. The status is read as text so that a missing row
        // does not pass for the pending status "0".
        return m_server->db().sql().scalar("SELECT status FROM orders WHERE pay_token = ?1", {QUrl(payUrl).path().mid(5)}).toString();
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
    }
    void cleanupTestCase() { m_client.reset(); }

    // Coins arrive as paid coins with one ledger line; a membership runs its days longer. The
    // order is pending until its page is confirmed, paid after, and a second confirmation is
    // told the order is paid and changes nothing.
    void onlineOrderCompletesOnce_data()
    {
        QTest::addColumn<int>("product");
        QTest::addColumn<qint64>("coins");
        QTest::addColumn<qint64>("days");
        // Each row also expects zero of what the product does not sell: product 12 brings 550
        // coins and no days, product 2 brings 90 days and no coins.
        QTest::newRow("coins") << 12 << qint64(550) << qint64(0);
        QTest::newRow("membership") << 2 << qint64(0) << qint64(90);
    }
    void onlineOrderCompletesOnce()
    {
        QFETCH(int, product);
        QFETCH(qint64, coins);
        QFETCH(qint64, days);
        // The function runs once per row, and the static counter survives between rows, so the
        // names do not repeat.
        static int buyers = 0;
        const ApiSession buyer = ApiSession::registered(*m_server, QStringLiteral("buyer%1").arg(++buyers));
        const QString payUrl = order(buyer, product);
        QVERIFY2(payUrl.startsWith(m_server->config().primaryBase() + "/pay/"), qPrintable(payUrl));
        QCOMPARE(orderStatus(payUrl), QStringLiteral("0"));
        // Asks the server again at each call. The buyer is new and has made one order, so first()
        // is the order under test.
        const auto records = [&] {
            return buyer.call("/api/order/orderList", QJsonObject{{"page", 1}, {"limit", 15}, {"type", ""}}).data.toArray();
        };
        QCOMPARE(records().first().toObject()["status_text"].toString(), QStringLiteral("待支付"));

        const HttpReply page = httpGet(payUrl);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("<form method=\"post\">"));
        QCOMPARE(orderStatus(payUrl), QStringLiteral("0")); // looking is not paying

        const qint64 logBefore = scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1", {buyer.userId()});
        const RawHttpConnection::Answer paid = confirm(payUrl);
        QCOMPARE(paid.status, 200);
        QVERIFY(paid.body.contains("支付成功"));
        QCOMPARE(orderStatus(payUrl), QStringLiteral("1"));
        QCOMPARE(records().first().toObject()["status_text"].toString(), QStringLiteral("已完成"));
        QCOMPARE(buyer.userColumn("money"), coins);
        QCOMPARE(buyer.userColumn("gift_money"), qint64(0));
        QCOMPARE(scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1", {buyer.userId()}), logBefore + (coins > 0 ? 1 : 0));
        // SUM over no rows is null in SQL, and COALESCE makes it the 0 that the membership row
        // expects.
        QCOMPARE(scalar("SELECT COALESCE(SUM(coin), 0) FROM coin_log WHERE user_id = ?1 AND type = 1 AND gift_coin = 0",
                        {buyer.userId()}),
                 coins);
        // Counts from the start of the local day, and the cast drops the fraction, so an expiry 90
        // days and some hours ahead counts as 90.
        QCOMPARE(buyer.userColumn("CAST(julianday(expired_at) - julianday(date('now', 'localtime')) AS INTEGER)"), days);
        if (days > 0)
            QCOMPARE(buyer.call("/api/user/userInfo").data.toObject()["vip_level"].toInt(), 1);

        // Taken after the first confirmation, so that any write by the second one shows as a
        // difference.
        const QString fingerprint = databaseFingerprint(*m_server);
        const RawHttpConnection::Answer again = confirm(payUrl);
        QCOMPARE(again.status, 200);
        QVERIFY(again.body.contains("订单已支付"));
        QCOMPARE(databaseFingerprint(*m_server), fingerprint);
        QVERIFY(httpGet(payUrl).body.contains("订单已支付"));
    }

    // Confirmations of one order sent together on separate connections deliver it once.
    void concurrentConfirmationsDeliverOnce()
    {
        const ApiSession buyer = ApiSession::registered(*m_server, QStringLiteral("racer"));
        // The same buyer goes through all rounds, so the balance adds up: 100 after the first, 500
        // after the fifth.
        qint64 expected = 0;
        for (int round = 0; round < 5; ++round) {
            const QString payUrl = order(buyer, 11);
            QVERIFY(!payUrl.isEmpty());
            // All four connections are opened before the first request goes out, and answers are
            // read only after the last one is sent. Waiting for an answer in the sending loop
            // would put the confirmations one after another, and they would no longer compete.
            std::vector<std::unique_ptr<RawHttpConnection>> connections;
            for (int i = 0; i < 4; ++i)
                connections.push_back(std::make_unique<RawHttpConnection>(quint16(QUrl(payUrl).port())));
            for (const auto &connection : connections) {
                QVERIFY(connection->isConnected());
                connection->send(confirmation(payUrl));
            }
            int succeeded = 0;
            for (const auto &connection : connections) {
                const auto answer = connection->answer();
                QVERIFY(answer);
                QCOMPARE(answer->status, 200);
                // The confirmations that come too late also get status 200, so only the text of
                // the page tells which one delivered the order.
                succeeded += answer->body.contains("支付成功") ? 1 : 0;
            }
            QCOMPARE(succeeded, 1);
            expected += 100;
            QCOMPARE(buyer.userColumn("money"), expected);
            QCOMPARE(scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1", {buyer.userId()}), qint64(round + 1));
        }
    }

    // Orders that cannot be made, payment addresses that name no order, and exchanges that are
    // refused leave everything as it was.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("params");
        // The createPaying rows each differ in one field from an order that is accepted elsewhere
        // in this class (alipay, online, product 12), so the refusal can be put down to that
        // field.
        QTest::newRow("coins by coins") << "/api/order/createPaying" << QJsonObject{{"pay_way", "money"}, {"pay_type", "online"}, {"product_id", 12}};
        QTest::newRow("unoffered channel") << "/api/order/createPaying" << QJsonObject{{"pay_way", "paypal"}, {"pay_type", "online"}, {"product_id", 12}};
        QTest::newRow("offline") << "/api/order/createPaying" << QJsonObject{{"pay_way", "alipay"}, {"pay_type", "offline"}, {"product_id", 12}};
        QTest::newRow("no product") << "/api/order/createPaying" << QJsonObject{{"pay_way", "alipay"}, {"pay_type", "online"}, {"product_id", 999}};
        QTest::newRow("exchange coins") << "/api/order/exchange" << QJsonObject{{"product_id", 12}};
        QTest::newRow("exchange without coins") << "/api/order/exchange" << QJsonObject{{"product_id", 3}};
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, params);
        static int accounts = 0;
        const ApiSession poor = ApiSession::registered(*m_server, QStringLiteral("poor%1").arg(++accounts));
        // Taken after registering, because the new account is itself a change to the database.
        const QString fingerprint = databaseFingerprint(*m_server);
        const ResponseModel refused = poor.call(path, params);
        QCOMPARE(refused.status, 0);
        QVERIFY(!refused.msg.isEmpty());
        QCOMPARE(databaseFingerprint(*m_server), fingerprint);
    }
    void unknownPaymentAddresses()
    {
        const QString base = m_server->config().primaryBase() + "/pay/";
        // The tokens are a long one that names no order, one that is too short, and one with
        // quotes that would alter an SQL statement if it were pasted in instead of bound.
        for (const QString &token : {QString(32, QLatin1Char('a')), QStringLiteral("short"), QStringLiteral("x' OR '1'='1")}) {
            const QString fingerprint = databaseFingerprint(*m_server);
            QCOMPARE(httpGet(base + QUrl::toPercentEncoding(token)).status, 404);
            QCOMPARE(confirm(base + QUrl::toPercentEncoding(token)).status, 404);
            QCOMPARE(databaseFingerprint(*m_server), fingerprint);
        }
    }

    // A membership bought with coins: the price leaves the balance and the membership grows.
    void exchangeBuysMembership()
    {
        const ApiSession buyer = ApiSession::registered(*m_server, QStringLiteral("exchanger"));
        QVERIFY(buyer.pay(12)); // 550 coins
        const ResponseModel bought = buyer.call("/api/order/exchange", QJsonObject{{"product_id", 1}});
        QCOMPARE(bought.status, 1);
        // The balance in the answer must agree with the stored one: 550 - 180 leaves 370 coins.
        QCOMPARE(bought.data.toObject()["money"].toInteger(), 550 - 180);
        QCOMPARE(buyer.userColumn("money"), qint64(550 - 180));
        QCOMPARE(buyer.userColumn("CAST(julianday(expired_at) - julianday(date('now', 'localtime')) AS INTEGER)"), qint64(30));
        // The exchange leaves an order row too, which is already paid and has 'money' as its way
        // of paying.
        QCOMPARE(scalar("SELECT COUNT(*) FROM orders WHERE user_id = ?1 AND pay_way = 'money' AND status = 1", {buyer.userId()}),
                 qint64(1));
    }
};

QTEST_MAIN(TestServerOrders)
#include "tst_server_orders.moc"
