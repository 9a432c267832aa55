/*
 * Drives six money requests through the client's request functions against a server started by the
 * fixture, losing one answer in each data row and then repeating the call. init() funds a buyer,
 * creates a club owner and logs the client in as that buyer; the row's path then picks the request
 * to send, the answer to cut and, with its ledger query, the rows to count. The checks read the
 * server's database directly, so they see what the server did even when the client saw nothing.
 * The cutter has to be armed before the first send, and both sends have to carry the same key.
 */
#include "answer_cutter.h"
#include "api/request_api.h"
#include "api_session.h"
#include "app/app_global.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "db/wallet.h"
#include "store/base_store.h"

#include <QTest>

#include <memory>

// Every operation of the catalogue that moves money, through the client's own stack, when the
// network loses the answer after the server did its work: the call yields nothing, and the
// same call again with the purchase's key is answered as the first would have been, with one
// purchase on the server and, for the operations that keep it, the server's balance in the store.
class TestLostAnswers : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    std::unique_ptr<ApiSession> m_buyer;
    std::unique_ptr<AnswerCutter> m_cutter;

    VexaServer &server() { return *m_client->server(); }
    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return server().db().sql().scalar(sql, params).toLongLong();
    }

    // One money operation called with a purchase key.
    using Call = std::function<void(const QString &key, ApiCallback done)>;
    // Blocks until the callback has run. An empty reply is a result the test expects, so a call
    // that never finishes aborts the run instead of passing for a lost answer.
    ApiReply send(const Call &call, const QString &key)
    {
        Awaiter<ApiReply> reply;
        call(key, reply.callback());
        if (!reply.wait(30000))
            qFatal("the call never finished");
        return reply.value();
    }

private slots:
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        m_buyer = std::make_unique<ApiSession>(ApiSession::registered(server(), "lost_answers"));
        QVERIFY(ApiSession::clubOwner(server(), "lost_owner", 30).userId() > 0);
        Wallet::credit(server().db(), m_buyer->userId(), 1000, Wallet::Origin::Gift, "演示赠送", "lost");
        QVERIFY(server().db().sql().exec("UPDATE users SET income_money = 500 WHERE id = ?1", {m_buyer->userId()}));
        QVERIFY(m_buyer->call("/api/user/add_bankcard", "{'card':'6222021234567001','name':'买家','type':0}").ok());
        // The request functions now act as the buyer whose rows and balances the test counts.
        AppGlobal::keepToken(m_buyer->token());
        Awaiter<ApiReply> user;
        // The store needs a user before a purchase is answered, because the last check reads the
        // balance through user().
        reqUserInfo(nullptr, user.callback());
        QVERIFY(user.wait(20000));
        m_cutter = std::make_unique<AnswerCutter>(server().config().ports.first());
    }
    void cleanup()
    {
        // Reverse order of creation: the session was built on the fixture's server, so it goes
        // first.
        m_cutter.reset();
        m_buyer.reset();
        m_client.reset();
    }

    void retryWithTheKeyActsOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ledger"); // rows one purchase adds, bound to the buyer's id
        QTest::addColumn<QString>("balance"); // the users column it draws on, and the answer's key for it
        QTest::addColumn<bool>("stored"); // the operation keeps the answered balance in the store
        QTest::newRow("exchange") << "/api/order/exchange" << "SELECT COUNT(*) FROM orders WHERE user_id = ?1" << "money"
                                  << false;
        // An empty balance name skips the balance checks, so this row compares only the number of
        // orders.
        QTest::newRow("order") << "/api/order/createPaying" << "SELECT COUNT(*) FROM orders WHERE user_id = ?1" << "" << false;
        QTest::newRow("club join") << "/api/postclub/join_club" << "SELECT COUNT(*) FROM club_members WHERE user_id = ?1"
                                   << "money" << true;
        QTest::newRow("episode") << "/api/contents/unlockEpisode"
                                 << "SELECT COUNT(*) FROM episode_purchases WHERE user_id = ?1" << "money" << true;
        QTest::newRow("series") << "/api/contents/unlockSkits" << "SELECT COUNT(*) FROM series_purchases WHERE user_id = ?1"
                                << "money" << true;
        QTest::newRow("withdrawal") << "/api/order/withdraw" << "SELECT COUNT(*) FROM withdrawals WHERE user_id = ?1"
                                    << "income_money" << false;
    }
    void retryWithTheKeyActsOnce()
    {
        QFETCH(QString, path);
        QFETCH(QString, ledger);
        QFETCH(QString, balance);
        QFETCH(bool, stored);
        const qint64 owner = scalar("SELECT id FROM users WHERE username = 'lost_owner'");
        const qint64 series = scalar("SELECT id FROM series ORDER BY id LIMIT 1");
        // Only an episode with a price will do, since the balance must be strictly lower after the
        // purchase.
        const qint64 episode = scalar("SELECT id FROM episodes WHERE series_id = ?1 AND coins > 0 AND is_pre = 0 LIMIT 1", {series});
        const qint64 card = scalar("SELECT id FROM bankcards WHERE user_id = ?1", {m_buyer->userId()});
        // Each path in the data rows needs an entry here, because value() returns an empty
        // function for an unknown one. The club request takes the owner's id plus 10000, so owner
        // 7 is sent as 10007.
        const QHash<QString, Call> calls{
            {"/api/order/exchange", [](const QString &key, ApiCallback done) { reqOrderExchange(1, key, nullptr, done); }},
            {"/api/order/createPaying",
             [](const QString &key, ApiCallback done) { reqCreatePaying("alipay", 12, key, nullptr, done); }},
            {"/api/postclub/join_club",
             [owner](const QString &key, ApiCallback done) { reqJoinClub(owner + 10000, "month", {}, key, nullptr, done); }},
            {"/api/contents/unlockEpisode",
             [episode](const QString &key, ApiCallback done) { reqSerieSingleUnlock(episode, key, nullptr, done); }},
            {"/api/contents/unlockSkits", [series](const QString &key, ApiCallback done) { reqSerieUnlock(series, key, nullptr, done); }},
            {"/api/order/withdraw", [card](const QString &key, ApiCallback done) {
                 // This request takes its key inside the parameter map, not as an argument of its
                 // own. The 100 withdrawn fits within the 500 of income set in init().
                 reqIncomeApplyWithdraw(
                     ParamMap::fromJsonObject({{"card_id", card}, {"amount", 100}, {"withdraw_from", 4}, {"idempotency_key", key}}),
                     nullptr, done);
             }},
        };
        const Call call = calls.value(path);
        const qint64 rows = scalar(ledger, {m_buyer->userId()});
        const qint64 before = balance.isEmpty() ? 0 : m_buyer->userColumn(balance);

        m_cutter->cutNext(path);
        QVERIFY(!send(call, "lost-answer-key-1"));
        // Shows that the empty reply came from the cut answer and not from a request that failed
        // in some other way.
        QCOMPARE(m_cutter->cut(), 1);
        QCOMPARE(scalar(ledger, {m_buyer->userId()}), rows + 1);

        const ApiReply retried = send(call, "lost-answer-key-1");
        QVERIFY(retried);
        QVERIFY2(retried->ok(), qPrintable(retried->msg));
        // The count stays where the first call left it: a buyer with 0 rows has 1 after the lost
        // answer and still 1 after the retry.
        QCOMPARE(scalar(ledger, {m_buyer->userId()}), rows + 1);
        if (!balance.isEmpty()) {
            const qint64 now = m_buyer->userColumn(balance);
            QVERIFY(now < before);
            // The repeated answer must report the balance the database holds now, under the same
            // name as the column.
            QCOMPARE(retried->data.toObject().value(balance).toInteger(), now);
        }
        if (stored)
            QCOMPARE(BaseStore::instance().user()->money, m_buyer->userColumn("money"));
    }
};

QTEST_GUILESS_MAIN(TestLostAnswers)
#include "tst_lost_answers.moc"
