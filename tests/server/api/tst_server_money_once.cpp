#include "api/api_support.h"
#include "api_session.h"
#include "client_fixture.h"
#include "db/wallet.h"
#include "raw_http.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

// Every operation that moves money acts once per purchase key: a repeat of the key (the client's
// retry after a lost answer) answers what the first request answered and moves nothing, the key
// with other parameters is refused, a request without a key runs as it always did; and a
// statement that fails inside a money transaction takes nothing and says so.
class TestServerMoneyOnce : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;
    std::unique_ptr<ApiSession> m_buyer;
    std::unique_ptr<ApiSession> m_owner;

    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toLongLong();
    }
    void exec(const QString &sql, const QVariantList &params = {}) { QVERIFY(m_server->db().sql().exec(sql, params)); }

    // One money operation as the buyer sends it: its parameters, other parameters of the same
    // operation, the rows that record one of them, and the balance it draws on.
    struct MoneyOp
    {
        QString path;
        QJsonObject params;
        QJsonObject otherParams;
        QString ledger; // counts the rows one purchase adds, bound to the buyer's id
        QString balance; // the users column it draws on ("" for an order, which draws on nothing yet)
    };

    MoneyOp op(const QString &name)
    {
        const qint64 series = scalar("SELECT id FROM series ORDER BY id LIMIT 1");
        const qint64 otherSeries = scalar("SELECT id FROM series ORDER BY id LIMIT 1 OFFSET 1");
        const qint64 episode = scalar("SELECT id FROM episodes WHERE series_id = ?1 AND coins > 0 AND is_pre = 0 "
                                      "ORDER BY position LIMIT 1",
                                      {series});
        const qint64 card = scalar("SELECT id FROM bankcards WHERE user_id = ?1", {m_buyer->userId()});
        const QString coinsSpent = "SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2";
        if (name == "exchange")
            return {"/api/order/exchange", {{"product_id", 1}}, {{"product_id", 2}},
                    "SELECT (SELECT COUNT(*) FROM orders WHERE user_id = ?1) + (" + coinsSpent + ")", "money"};
        if (name == "join")
            return {"/api/postclub/join_club",
                    {{"post_aff", m_owner->userId() + 10000}, {"type", "month"}, {"post_id", 0}},
                    {{"post_aff", m_owner->userId() + 10000}, {"type", "month"}, {"post_id", 1}},
                    "SELECT (SELECT COUNT(*) FROM income_log WHERE from_user_id = ?1) + (" + coinsSpent + ")", "money"};
        if (name == "episode")
            return {"/api/contents/unlockEpisode", {{"episode_id", episode}}, {{"episode_id", episode + 1}},
                    "SELECT (SELECT COUNT(*) FROM episode_purchases WHERE user_id = ?1) + (" + coinsSpent + ")", "money"};
        if (name == "series")
            return {"/api/contents/unlockSkits", {{"skits_id", series}}, {{"skits_id", otherSeries}},
                    "SELECT (SELECT COUNT(*) FROM series_purchases WHERE user_id = ?1) + (" + coinsSpent + ")", "money"};
        if (name == "order")
            return {"/api/order/createPaying", {{"pay_way", "alipay"}, {"pay_type", "online"}, {"product_id", 12}},
                    {{"pay_way", "wechat"}, {"pay_type", "online"}, {"product_id", 12}},
                    "SELECT COUNT(*) FROM orders WHERE user_id = ?1", ""};
        return {"/api/order/withdraw", {{"card_id", card}, {"amount", 100}, {"withdraw_from", 4}},
                {{"card_id", card}, {"amount", 200}, {"withdraw_from", 4}},
                "SELECT COUNT(*) FROM withdrawals WHERE user_id = ?1", "income_money"};
    }
    static QJsonObject keyed(QJsonObject params, const QString &key)
    {
        params.insert("idempotency_key", key);
        return params;
    }
    ResponseModel send(const MoneyOp &money, const QString &key) { return m_buyer->call(money.path, keyed(money.params, key)); }
    qint64 ledger(const MoneyOp &money) { return scalar(money.ledger, {m_buyer->userId()}); }

    static void addOps()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"exchange", "join", "episode", "series", "order", "withdraw"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

private slots:
    // A buyer with 550 paid and 1000 given coins, 1000 of club income and a bank card; a club
    // owner at 30 coins a month.
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
        m_buyer = std::make_unique<ApiSession>(ApiSession::registered(*m_server, "keyed_buyer"));
        m_owner = std::make_unique<ApiSession>(ApiSession::clubOwner(*m_server, "keyed_owner", 30));
        QVERIFY(m_buyer->pay(12));
        Wallet::credit(m_server->db(), m_buyer->userId(), 1000, Wallet::Origin::Gift, "演示赠送", "keys");
        exec("UPDATE users SET income_money = 1000 WHERE id = ?1", {m_buyer->userId()});
        QVERIFY(m_buyer->call("/api/user/add_bankcard", "{'card':'6222021234567001','name':'买家','type':0}").ok());
    }
    void cleanup()
    {
        m_buyer.reset();
        m_owner.reset();
        m_client.reset();
    }

    // The same key again moves nothing and answers as the first time, with the balance as it is
    // now; the key with other parameters is refused and moves nothing either.
    void repeatOfAKeyMovesNothing_data() { addOps(); }
    void repeatOfAKeyMovesNothing()
    {
        QFETCH(QString, name);
        const MoneyOp money = op(name);
        const qint64 rows = ledger(money);
        const ResponseModel first = send(money, "retry-key-0001");
        QVERIFY2(first.ok(), qPrintable(first.msg));
        QVERIFY(ledger(money) > rows);
        const qint64 afterFirst = ledger(money);
        const QString fingerprint = databaseFingerprint(*m_server);

        const ResponseModel again = send(money, "retry-key-0001");
        QVERIFY2(again.ok(), qPrintable(again.msg));
        QCOMPARE(again.msg, first.msg);
        QCOMPARE(databaseFingerprint(*m_server), fingerprint);
        QCOMPARE(ledger(money), afterFirst);
        QJsonObject firstData = first.data.toObject();
        QJsonObject againData = again.data.toObject();
        // A play address is signed anew for the repeat; everything else is what was answered.
        if (name == "episode") {
            QVERIFY(againData.take("playUrl").toString().contains("&sig="));
            firstData.remove("playUrl");
        }
        QCOMPARE(againData, firstData);
        if (!money.balance.isEmpty())
            QCOMPARE(againData[money.balance].toInteger(), m_buyer->userColumn(money.balance));

        const ResponseModel reused = m_buyer->call(money.path, keyed(money.otherParams, "retry-key-0001"));
        QCOMPARE(reused.status, 0);
        QCOMPARE(reused.msg, QString("该请求编号已用于另一笔交易，请重新发起"));
        QCOMPARE(databaseFingerprint(*m_server), fingerprint);
    }

    // The attack: the request is sent, the connection dropped before the answer, and the same
    // purchase sent again once the server has done it. One purchase, and the retry's answer
    // carries the balance the server holds.
    void retryAfterALostAnswerChargesOnce_data() { addOps(); }
    void retryAfterALostAnswerChargesOnce()
    {
        QFETCH(QString, name);
        const MoneyOp money = op(name);
        const qint64 rows = ledger(money);
        const qint64 balance = money.balance.isEmpty() ? 0 : m_buyer->userColumn(money.balance);
        {
            QJsonObject body = keyed(money.params, "lost-answer-01");
            body.insert("token", m_buyer->token());
            RawHttpConnection dropped(m_server->config().ports.first());
            dropped.send(envelopeRequest("/api.php", money.path.toUtf8(), QJsonDocument(body).toJson(QJsonDocument::Compact)));
            QVERIFY(waitUntil([&] { return dropped.sent(); }, 10000));
        }
        QVERIFY(waitUntil([&] { return scalar("SELECT COUNT(*) FROM money_requests WHERE key = 'lost-answer-01'") == 1; }, 20000));
        const qint64 charged = ledger(money) - rows;
        QVERIFY(charged > 0);

        const ResponseModel retried = send(money, "lost-answer-01");
        QVERIFY2(retried.ok(), qPrintable(retried.msg));
        QCOMPARE(ledger(money) - rows, charged);
        if (!money.balance.isEmpty()) {
            QVERIFY(m_buyer->userColumn(money.balance) < balance);
            QCOMPARE(retried.data.toObject()[money.balance].toInteger(), m_buyer->userColumn(money.balance));
        }
    }

    // A coin exchange has nothing owned to find: the key alone keeps a dozen copies of one
    // purchase, arriving together, to one charge. A new key is a new purchase; no key is an
    // older client, served as before.
    void oneKeyAtOnceOthersApart()
    {
        const MoneyOp money = op("exchange");
        const qint64 rows = ledger(money);
        std::vector<std::unique_ptr<RawHttpConnection>> connections;
        for (int i = 0; i < 12; ++i) {
            QJsonObject body = keyed(money.params, "together-0001");
            body.insert("token", m_buyer->token());
            body.insert("n", i); // bodies told apart, or the envelope's replay guard would answer
            connections.push_back(std::make_unique<RawHttpConnection>(m_server->config().ports.first()));
            connections.back()->send(envelopeRequest("/api.php", money.path.toUtf8(), QJsonDocument(body).toJson(QJsonDocument::Compact)));
        }
        for (auto &connection : connections) {
            const auto answer = connection->answer(60000);
            QVERIFY(answer);
            const QJsonObject wrapper = openedAnswer(answer->body);
            QCOMPARE(wrapper["status"].toInt(), 1);
            QCOMPARE(wrapper["msg"].toString(), QString("兑换成功"));
        }
        QCOMPARE(m_buyer->userColumn("money"), 1550 - 180);
        QCOMPARE(ledger(money) - rows, 2); // an order and a coin log entry

        QVERIFY(send(money, "together-0002").ok());
        QCOMPARE(m_buyer->userColumn("money"), 1550 - 360);
        QVERIFY(m_buyer->call(money.path, money.params).ok());
        QVERIFY(m_buyer->call(money.path, money.params).ok());
        QCOMPARE(m_buyer->userColumn("money"), 1550 - 720);
        QCOMPARE(ledger(money) - rows, 8);
    }

    // A kept answer lasts at least a day; one older than two days is dropped by the next money
    // operation, after which the key is free again.
    void keysLastADay()
    {
        const MoneyOp money = op("exchange");
        QVERIFY(send(money, "day-old-key").ok());
        QVERIFY(send(money, "two-days-old").ok());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        exec("UPDATE money_requests SET created_at = ?1 WHERE key = 'day-old-key'", {now - 25 * 3600});
        exec("UPDATE money_requests SET created_at = ?1 WHERE key = 'two-days-old'", {now - 49 * 3600});
        const qint64 money0 = m_buyer->userColumn("money");
        QVERIFY(send(money, "day-old-key").ok());
        QCOMPARE(m_buyer->userColumn("money"), money0);
        QVERIFY(send(op("withdraw"), "prunes-others").ok());
        QCOMPARE(scalar("SELECT COUNT(*) FROM money_requests WHERE key = 'two-days-old'"), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM money_requests WHERE key = 'day-old-key'"), 1);
    }

    void malformedKeysAreRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("too short") << "abc";
        QTest::newRow("too long") << QString(65, 'k');
        QTest::newRow("not a word") << "key with spaces";
        QTest::newRow("quote") << "k' OR '1'='1";
    }
    void malformedKeysAreRefused()
    {
        QFETCH(QString, key);
        const QString fingerprint = databaseFingerprint(*m_server);
        const ResponseModel refused = send(op("exchange"), key);
        QCOMPARE(refused.status, 0);
        QCOMPARE(refused.msg, QString("参数错误：idempotency_key 无效"));
        QCOMPARE(databaseFingerprint(*m_server), fingerprint);
    }

    // A statement of the money transaction fails (a full disk, a broken row): the whole of it
    // rolls back, the coins stay, and the answer says what happened, not that coins are short.
    void failedStatementTakesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        QTest::newRow("join: the membership") << "join" << "club_members";
        QTest::newRow("join: the owner's income") << "join" << "income_log";
        QTest::newRow("join: the kept answer") << "join" << "money_requests";
        QTest::newRow("exchange: the coin log") << "exchange" << "coin_log";
        QTest::newRow("exchange: the order") << "exchange" << "orders";
        QTest::newRow("episode: the purchase") << "episode" << "episode_purchases";
        QTest::newRow("series: the purchase") << "series" << "series_purchases";
        QTest::newRow("order: the order") << "order" << "orders";
        QTest::newRow("withdraw: the record") << "withdraw" << "withdrawals";
    }
    void failedStatementTakesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, table);
        exec(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(table));
        const QString fingerprint = databaseFingerprint(*m_server);
        const ResponseModel refused = send(op(name), "fails-inside");
        QCOMPARE(refused.status, 0);
        QCOMPARE(refused.msg, ApiSupport::storeFailed());
        QCOMPARE(databaseFingerprint(*m_server), fingerprint);
        // The key was not kept with a failure: once the store works, the same purchase goes through.
        exec("DROP TRIGGER refuse_insert");
        const ResponseModel retried = send(op(name), "fails-inside");
        QVERIFY2(retried.ok(), qPrintable(retried.msg));
    }
};

QTEST_GUILESS_MAIN(TestServerMoneyOnce)
#include "tst_server_money_once.moc"
