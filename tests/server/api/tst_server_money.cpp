#include "api_session.h"
#include "client_fixture.h"
#include "db/wallet.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

// Coins that entered without a payment (invitation rewards, redeem codes, demo grants) buy like
// any coin but never become income that can be withdrawn; paid coins do. Checked through the
// real envelope, with races of many requests at once.
class TestServerMoney : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;

    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toLongLong();
    }

    // An account that owns a club at the given monthly price and can be paid out.
    ApiSession clubOwner(const QString &name, int monthPrice)
    {
        const ApiSession owner = ApiSession::registered(*m_server, name);
        const bool made = owner.call("/api/postclub/create_club",
                                     QJsonObject{{"month", QString::number(monthPrice)}, {"quarter", "0"}, {"year", "0"}})
                              .ok()
                          && owner.call("/api/user/add_bankcard", "{'card':'6222021234567001','name':'店主','type':0}").ok();
        if (!made)
            qFatal("club owner %s could not be set up", qPrintable(name));
        return owner;
    }

    ResponseModel join(const ApiSession &member, const ApiSession &owner, int postId = 0)
    {
        return member.call("/api/postclub/join_club",
                           QJsonObject{{"post_aff", owner.userId() + 10000}, {"type", "month"}, {"post_id", postId}});
    }

    ResponseModel withdraw(const ApiSession &owner, qint64 amount)
    {
        return owner.call("/api/order/withdraw",
                          QJsonObject{{"card_id", scalar("SELECT id FROM bankcards WHERE user_id = ?1", {owner.userId()})},
                                      {"amount", amount},
                                      {"withdraw_from", 4}});
    }

    // The coin log explains both balances of an account that started with nothing.
    void ledgerExplains(const ApiSession &user)
    {
        const qint64 id = user.userId();
        QCOMPARE(scalar("SELECT COALESCE(SUM(CASE type WHEN 1 THEN coin ELSE -coin END), 0) FROM coin_log WHERE user_id = ?1", {id}),
                 user.userColumn("money"));
        QCOMPARE(scalar("SELECT COALESCE(SUM(CASE type WHEN 1 THEN gift_coin ELSE -gift_coin END), 0) FROM coin_log "
                        "WHERE user_id = ?1",
                        {id}),
                 user.userColumn("gift_money"));
        QVERIFY(user.userColumn("gift_money") >= 0 && user.userColumn("gift_money") <= user.userColumn("money"));
    }

private slots:
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
    }
    void cleanup() { m_client.reset(); }

    // The attack: free accounts enter one invitation code each, the rewards are spent on a club
    // the inviter also owns, and the club income is withdrawn.
    void invitationRewardsCannotBeWithdrawn()
    {
        const ApiSession inviter = ApiSession::registered(*m_server, "minter");
        const ApiSession owner = clubOwner("minter_club", 60);
        const QString code = inviter.call("/api/user/userInfo").data.toObject()["share"].toObject()["aff_code"].toString();
        QVERIFY(!code.isEmpty());
        for (int i = 0; i < 5; ++i)
            QVERIFY(ApiSession::registered(*m_server, QStringLiteral("puppet_%1").arg(i))
                        .call("/api/user/invitation", QJsonObject{{"aff_code", code}})
                        .ok());
        // Spendable: the balance the client shows holds the rewards.
        QCOMPARE(inviter.call("/api/user/userInfo").data.toObject()["money"].toInteger(), 100);
        QCOMPARE(inviter.userColumn("gift_money"), 100);

        const ResponseModel joined = join(inviter, owner);
        QVERIFY2(joined.ok(), qPrintable(joined.msg));
        QCOMPARE(joined.data.toObject()["money"].toInteger(), 40);
        QCOMPARE(joined.data.toObject()["is_fans"].toInt(), 1);
        // The owner gains a member, not income.
        QCOMPARE(owner.userColumn("income_money"), 0);
        QCOMPARE(owner.userColumn("income_total"), 0);
        const QJsonArray incomes = owner.call("/api/user/list_income_log", "{'source':'post','page':1,'limit':15}")
                                       .data.toObject()["list"].toArray();
        QCOMPARE(incomes.size(), 1);
        QCOMPARE(incomes[0].toObject()["coinCnt"].toInt(), 0);
        QVERIFY(incomes[0].toObject()["desc"].toString().contains("60 赠送金币"));
        const QString before = databaseFingerprint(*m_server);
        const ResponseModel taken = withdraw(owner, 100);
        QCOMPARE(taken.status, 0);
        QCOMPARE(taken.msg, QString("可提现余额不足"));
        QCOMPARE(databaseFingerprint(*m_server), before);
        ledgerExplains(inviter);
    }

    // Each way coins come in, and what a club owner earns when they are spent with the given
    // coins first.
    void clubIncomeCountsOnlyPaidCoins_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("redeemed");
        QTest::addColumn<qint64>("income");
        // The payment page sells 550 coins (product 12); the seeded redeem code gives 100.
        QTest::newRow("paid only") << true << false << qint64(300);
        QTest::newRow("redeem code only") << false << true << qint64(0);
        QTest::newRow("given coins go first") << true << true << qint64(200);
    }
    void clubIncomeCountsOnlyPaidCoins()
    {
        QFETCH(bool, paid);
        QFETCH(bool, redeemed);
        QFETCH(qint64, income);
        const ApiSession member = ApiSession::registered(*m_server, "member");
        const ApiSession owner = clubOwner("owner", 300);
        if (paid)
            QVERIFY(member.pay(12));
        if (redeemed) {
            const QString code = m_server->db().sql().scalar("SELECT code FROM redeem_codes LIMIT 1").toString();
            QVERIFY(member.call("/api/home/exchange", QJsonObject{{"cdk", code}}).ok());
        }
        const qint64 money = member.userColumn("money");
        const ResponseModel joined = join(member, owner);
        if (money < 300) {
            QCOMPARE(joined.msg, QString("金币不足，请先充值"));
            QCOMPARE(owner.userColumn("income_money"), 0);
        } else {
            QVERIFY2(joined.ok(), qPrintable(joined.msg));
            QCOMPARE(member.userColumn("money"), money - 300);
            QCOMPARE(owner.userColumn("income_money"), income);
        }
        QCOMPARE(withdraw(owner, 100).ok(), income >= 100);
        ledgerExplains(member);
    }

    void nobodyJoinsTheirOwnClub()
    {
        const ApiSession owner = clubOwner("self_member", 30);
        QVERIFY(owner.pay(12));
        const QString before = databaseFingerprint(*m_server);
        const ResponseModel joined = join(owner, owner);
        QCOMPARE(joined.status, 0);
        QCOMPARE(joined.msg, QString("不能加入自己的圈子"));
        QCOMPARE(databaseFingerprint(*m_server), before);
    }

    // Two hundred joins at once from an account holding given and paid coins: exactly as many
    // succeed as the coins cover, the given coins go first, and every balance and log adds up.
    void twoHundredJoinsAtOnceSpendExactly()
    {
        const ApiSession member = ApiSession::registered(*m_server, "racer");
        const ApiSession owner = clubOwner("race_owner", 7);
        QVERIFY(member.pay(12));
        Wallet::credit(m_server->db(), member.userId(), 500, Wallet::Origin::Gift, "演示赠送", "race");
        const qint64 money = member.userColumn("money");
        QCOMPARE(money, 1050);
        QList<QJsonObject> joins;
        for (int i = 1; i <= 200; ++i)
            joins.append(QJsonObject{{"post_aff", owner.userId() + 10000}, {"type", "month"}, {"post_id", i}});
        const QList<ResponseModel> answers = member.callAll("/api/postclub/join_club", joins);
        const qint64 joined = std::count_if(answers.begin(), answers.end(), [](const ResponseModel &r) { return r.ok(); });
        const qint64 refused =
            std::count_if(answers.begin(), answers.end(), [](const ResponseModel &r) { return r.msg == "金币不足，请先充值"; });
        QCOMPARE(joined, money / 7);
        QCOMPARE(joined + refused, 200);
        QCOMPARE(member.userColumn("money"), money % 7);
        QCOMPARE(member.userColumn("gift_money"), 0);
        // 500 given coins went first; the rest of what was spent had been paid for.
        QCOMPARE(owner.userColumn("income_money"), joined * 7 - 500);
        QCOMPARE(scalar("SELECT SUM(coin) FROM income_log WHERE user_id = ?1", {owner.userId()}), joined * 7 - 500);
        QCOMPARE(scalar("SELECT COUNT(*) FROM income_log WHERE user_id = ?1", {owner.userId()}), joined);
        QCOMPARE(scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2", {member.userId()}), joined);
        QCOMPARE(scalar("SELECT COUNT(*) FROM club_members WHERE user_id = ?1", {member.userId()}), 1);
        ledgerExplains(member);
    }
};

QTEST_GUILESS_MAIN(TestServerMoney)
#include "tst_server_money.moc"
