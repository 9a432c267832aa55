#include "api_session.h"
#include "client_fixture.h"
#include "db/wallet.h"
#include "raw_http.h"

#include <QJsonArray>
#include <QJsonDocument>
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
        const ApiSession owner = ApiSession::clubOwner(*m_server, name, monthPrice);
        if (!owner.call("/api/user/add_bankcard", "{'card':'6222021234567001','name':'店主','type':0}").ok())
            qFatal("club owner %s has no bank card", qPrintable(name));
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

    // One operation sent at once over n connections of their own, each body told apart (a body
    // seen before would be refused as a replay); the wrappers answered, in order.
    QList<QJsonObject> sentOverConnections(const ApiSession &user, const QByteArray &path, const QJsonObject &params, int n)
    {
        std::vector<std::unique_ptr<RawHttpConnection>> connections;
        for (int i = 0; i < n; ++i) {
            QJsonObject body = params;
            body.insert("token", user.token());
            body.insert("n", i);
            connections.push_back(std::make_unique<RawHttpConnection>(m_server->config().ports.first()));
            connections.back()->send(envelopeRequest("/api.php", path, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        }
        QList<QJsonObject> answers;
        for (auto &connection : connections) {
            const auto answer = connection->answer(60000);
            answers.append(answer ? openedAnswer(answer->body) : QJsonObject());
        }
        return answers;
    }

    // The first paid episode of the first series that is out, and that series: ids and prices.
    struct SeriesOffer
    {
        qint64 seriesId, seriesPrice, episodeId, episodePrice;
    };
    SeriesOffer firstOffer()
    {
        const qint64 series = scalar("SELECT id FROM series WHERE is_open = 1 ORDER BY id LIMIT 1");
        const qint64 episode =
            scalar("SELECT id FROM episodes WHERE series_id = ?1 AND coins > 0 AND is_pre = 0 ORDER BY position LIMIT 1", {series});
        return {series, scalar("SELECT coins FROM series WHERE id = ?1", {series}), episode,
                scalar("SELECT coins FROM episodes WHERE id = ?1", {episode})};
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

    // Joins of a dozen clubs at once, many copies each, from an account holding given and paid
    // coins: exactly as many clubs are joined as the coins cover, each once, the given coins go
    // first, and every balance and log adds up.
    void joinsOfManyClubsAtOnceSpendExactly()
    {
        const ApiSession member = ApiSession::registered(*m_server, "racer");
        QList<ApiSession> owners;
        for (int i = 0; i < 12; ++i)
            owners.append(ApiSession::clubOwner(*m_server, QStringLiteral("race_owner_%1").arg(i), 90));
        QVERIFY(member.pay(12));
        Wallet::credit(m_server->db(), member.userId(), 500, Wallet::Origin::Gift, "演示赠送", "race");
        const qint64 money = member.userColumn("money");
        QCOMPARE(money, 1050);
        QList<QJsonObject> joins;
        for (int i = 1; i <= 204; ++i)
            joins.append(QJsonObject{{"post_aff", owners[i % 12].userId() + 10000}, {"type", "month"}, {"post_id", i}});
        const QList<ResponseModel> answers = member.callAll("/api/postclub/join_club", joins);
        const qint64 refused =
            std::count_if(answers.begin(), answers.end(), [](const ResponseModel &r) { return r.msg == "金币不足，请先充值"; });
        const qint64 joined = scalar("SELECT COUNT(*) FROM club_members WHERE user_id = ?1", {member.userId()});
        QCOMPARE(joined, money / 90);
        // Every copy for a joined club is answered as joined, every other as short of coins.
        QCOMPARE(std::count_if(answers.begin(), answers.end(), [](const ResponseModel &r) { return r.ok(); }), 204 - refused);
        QCOMPARE(refused, (12 - joined) * 17);
        QCOMPARE(member.userColumn("money"), money % 90);
        QCOMPARE(member.userColumn("gift_money"), 0);
        // 500 given coins went first; the rest of what was spent had been paid for.
        qint64 income = 0;
        for (const ApiSession &owner : owners)
            income += owner.userColumn("income_money");
        QCOMPARE(income, joined * 90 - 500);
        QCOMPARE(scalar("SELECT SUM(coin) FROM income_log WHERE from_user_id = ?1", {member.userId()}), joined * 90 - 500);
        QCOMPARE(scalar("SELECT COUNT(*) FROM income_log WHERE from_user_id = ?1", {member.userId()}), joined);
        QCOMPARE(scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2", {member.userId()}), joined);
        ledgerExplains(member);
    }

    // A double tap, a retry after a lost answer: the same unlock many times at once, each on its
    // own connection. One of them buys at the discounted price; the others find it bought and
    // say so (never "not enough coins"); one coin log entry explains the balance.
    void sameUnlockAtOnceChargesOnce_data()
    {
        QTest::addColumn<bool>("wholeSeries");
        QTest::newRow("one episode") << false;
        QTest::newRow("the whole series") << true;
    }
    void sameUnlockAtOnceChargesOnce()
    {
        QFETCH(bool, wholeSeries);
        const ApiSession buyer = ApiSession::registered(*m_server, "double_tapper");
        Wallet::credit(m_server->db(), buyer.userId(), 500, Wallet::Origin::Gift, "演示赠送", "race");
        QVERIFY(m_server->db().sql().exec("UPDATE users SET skits_discount = 85 WHERE id = ?1", {buyer.userId()}));
        const SeriesOffer offer = firstOffer();
        const qint64 charge = ((wholeSeries ? offer.seriesPrice : offer.episodePrice) * 85 + 99) / 100;
        QVERIFY(charge > 0);
        constexpr int requests = 24;
        const QList<QJsonObject> answers =
            wholeSeries ? sentOverConnections(buyer, "/api/contents/unlockSkits", {{"skits_id", offer.seriesId}}, requests)
                        : sentOverConnections(buyer, "/api/contents/unlockEpisode", {{"episode_id", offer.episodeId}}, requests);
        int bought = 0;
        for (const QJsonObject &answer : answers) {
            QVERIFY2(answer["status"].toInt() == 1, qPrintable(answer["msg"].toString()));
            bought += answer["msg"].toString() == QStringLiteral("解锁成功") ? 1 : 0;
            if (!wholeSeries)
                QVERIFY(answer["data"].toObject()["playUrl"].toString().contains("&sig="));
        }
        QCOMPARE(bought, 1);
        QCOMPARE(buyer.userColumn("money"), 500 - charge);
        QCOMPARE(scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2", {buyer.userId()}), 1);
        QCOMPARE(scalar("SELECT coin FROM coin_log WHERE user_id = ?1 AND type = 2", {buyer.userId()}), charge);
        QCOMPARE(scalar(wholeSeries ? "SELECT COUNT(*) FROM series_purchases WHERE user_id = ?1"
                                    : "SELECT COUNT(*) FROM episode_purchases WHERE user_id = ?1",
                        {buyer.userId()}),
                 1);
        ledgerExplains(buyer);
    }

    // A balance exactly equal to the charge buys, leaving 0; the next purchase is refused and
    // changes nothing.
    void balanceEqualToTheChargeBuys()
    {
        const ApiSession buyer = ApiSession::registered(*m_server, "exact_payer");
        QVERIFY(m_server->db().sql().exec("UPDATE users SET skits_discount = 80 WHERE id = ?1", {buyer.userId()}));
        const SeriesOffer offer = firstOffer();
        const qint64 charge = (offer.episodePrice * 80 + 99) / 100;
        QCOMPARE(buyer.userColumn("money"), 0);
        Wallet::credit(m_server->db(), buyer.userId(), charge, Wallet::Origin::Gift, "演示赠送", "exact");
        const ResponseModel bought = buyer.call("/api/contents/unlockEpisode", QJsonObject{{"episode_id", offer.episodeId}});
        QVERIFY2(bought.ok(), qPrintable(bought.msg));
        QCOMPARE(buyer.userColumn("money"), 0);
        ledgerExplains(buyer);

        const qint64 next = scalar("SELECT id FROM episodes WHERE series_id = ?1 AND coins > 0 AND is_pre = 0 AND id <> ?2 LIMIT 1",
                                   {offer.seriesId, offer.episodeId});
        const QString before = databaseFingerprint(*m_server);
        const ResponseModel refused = buyer.call("/api/contents/unlockEpisode", QJsonObject{{"episode_id", next}});
        QCOMPARE(refused.status, 0);
        QCOMPARE(refused.msg, QString("金币不足，请先充值"));
        QCOMPARE(databaseFingerprint(*m_server), before);
    }
};

QTEST_GUILESS_MAIN(TestServerMoney)
#include "tst_server_money.moc"
