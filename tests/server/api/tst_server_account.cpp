/*
 * Calls the server's account, payment and message API and checks both the answers and the rows
 * left in the database. init() starts a new server before each test and data row and cleanup()
 * drops it, so a test can build on seeded data but not on what another test did. A test usually
 * registers an account or takes the demo one, calls through its ApiSession, and reads the effect
 * back with scalar(), userColumn() or a further call. A refusal shows as status 0 or a message,
 * and several tests go on to check that it changed nothing. The payment page is fetched by plain
 * HTTP requests instead.
 */
#include "api_session.h"
#include "client_fixture.h"
#include "db/email_codes.h"
#include "db/users.h"
#include "records/user_model.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Accounts, sessions, balances and payouts through the real envelope.
class TestServerAccount : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Borrowed from the fixture and set by init(). It must not be used after cleanup() has
    // destroyed the fixture.
    VexaServer *m_server = nullptr;

    // Reads a single number. A missing or NULL value converts to 0, so a check for 0 can't tell
    // "no row" from a stored zero.
    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toLongLong();
    }
    // The last code the outbox holds for an address.
    QString mailedCode(const QString &email)
    {
        QFile outbox(EmailCodes::outboxFile(m_server->config().dataDir));
        if (!outbox.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(outbox.readAll());
        // The search runs from the end, so the newest mail to the address wins. It respects case:
        // the address must be given as the outbox writes it, in lower case even when the request
        // used capitals.
        const qsizetype at = text.lastIndexOf("To: " + email);
        const QRegularExpressionMatch m = QRegularExpression("(\\d{6})").match(text, at);
        // Without a mail to the address, at is -1, which the match above takes as an offset
        // counted from the end of the text. The test for at >= 0 keeps such a match from being
        // returned.
        return at >= 0 && m.hasMatch() ? m.captured(1) : QString();
    }

private slots:
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
    }
    void cleanup() { m_client.reset(); }

    void registrationAndLoginIssueTokens()
    {
        ApiSession guest(*m_server);
        const ResponseModel made = guest.call("/api/account/registerByPassword", "{'username':'alice_1','password':'secret123'}");
        QVERIFY2(made.ok(), qPrintable(made.msg));
        QVERIFY(made.data.toString().size() >= 32);
        // The name alone decides: a second registration is refused although its password differs.
        QCOMPARE(guest.call("/api/account/registerByPassword", "{'username':'alice_1','password':'other123'}").status, 0);
        const ResponseModel login = guest.call("/api/account/loginByPassword", "{'username':'alice_1','password':'secret123'}");
        QVERIFY(login.ok());
        // Registration and login each open a session of their own, so the tokens must differ. The
        // call below uses the login's token to prove that it works by itself.
        QVERIFY(login.data.toString() != made.data.toString());
        const QJsonObject user = ApiSession(*m_server, login.data.toString()).call("/api/user/userInfo").data.toObject();
        QCOMPARE(user["username"].toString(), QString("alice_1"));
        // The password is kept only as a slow salted hash.
        const QString stored = m_server->db().sql().scalar("SELECT password_hash FROM users WHERE username = 'alice_1'").toString();
        QVERIFY(stored.startsWith("pbkdf2$") && !stored.contains("secret123"));
    }

    void refusedLogins_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::newRow("wrong password") << QByteArray("{'username':'demo','password':'wrong-password'}");
        QTest::newRow("unknown account") << QByteArray("{'username':'nobody','password':'whatever1'}");
        // The guest row has an empty name. Without its own refusal, an empty name with an empty
        // password could pass as a login to it.
        QTest::newRow("guest row has no password") << QByteArray("{'username':'','password':''}");
        // The password must be a JSON string, and a number is refused rather than converted to
        // text.
        QTest::newRow("password as number") << QByteArray("{'username':'demo','password':123456}");
    }
    void refusedLogins()
    {
        QFETCH(QByteArray, params);
        const ResponseModel reply = ApiSession(*m_server).call("/api/account/loginByPassword", params);
        QCOMPARE(reply.status, 0);
        QVERIFY(!reply.hasData());
        QVERIFY(!reply.msg.isEmpty());
    }

    void endedOrUnknownTokensAreRefused()
    {
        const ApiSession user = ApiSession::registered(*m_server, "bob_token");
        // The token is shown to work first, so the refusal further down can be put down to the
        // expiry alone.
        QVERIFY(user.call("/api/user/list_follows", "{'page':1}").ok());
        // The database holds no usable token, only its hash.
        QCOMPARE(scalar("SELECT COUNT(*) FROM sessions WHERE token = ?1", {user.token()}), 0);
        // Sessions are stored under Users::tokenKey(), not under the token. An update with the raw
        // token would match no row, and the session would stay valid. The time 1 lies far in the
        // past.
        m_server->db().sql().exec("UPDATE sessions SET expires_at = 1 WHERE token = ?1", {Users::tokenKey(user.token())});
        QCOMPARE(user.call("/api/user/list_follows", "{'page':1}").msg, QString("token无效"));
        QCOMPARE(ApiSession(*m_server, "made-up").call("/api/contents/list_category").msg, QString("token无效"));
        // A guest asking for an account's list gets the same answer, and no data.
        const ResponseModel guest = ApiSession(*m_server).call("/api/user/list_bankcard", "{'page':1,'limit':10}");
        QCOMPARE(guest.msg, QString("token无效"));
        QVERIFY(!guest.hasData());
    }

    // Asking who one is stores nothing for a device without a login: a thousand new devices
    // leave the database as it was, and each reads the same guest record, shaped like an
    // account's so that every page can read it.
    void guestsLeaveNoRows()
    {
        // The table is not empty at the start, since it holds seeded accounts, so the test
        // compares counts instead of expecting 0.
        const qint64 users = scalar("SELECT COUNT(*) FROM users");
        QList<QJsonObject> devices;
        for (int i = 0; i < 1000; ++i)
            devices.append(QJsonObject{{"oauth_id", QStringLiteral("device-%1").arg(i)}});
        const QList<ResponseModel> answers = ApiSession(*m_server).callAll("/api/user/userInfo", devices);
        QCOMPARE(scalar("SELECT COUNT(*) FROM users"), users);
        const QJsonObject guest = answers.first().data.toObject();
        // Comparing whole objects shows that nothing of the device, such as its oauth_id, finds
        // its way into the record.
        for (const ResponseModel &answer : answers)
            QCOMPARE(answer.data.toObject(), guest);
        QCOMPARE(guest["username"].toString(), QString());
        QCOMPARE(guest["uid"].toInt(), 0);
        QCOMPARE(guest["aff"].toInt(), 0);
        QCOMPARE(guest["money"].toInt(), 0);
        QCOMPARE(guest["share"].toObject()["aff_code"].toString(), QString());
        QCOMPARE(guest["create_content"].toObject()["allow"].toInt(), 0);
        QVERIFY(!guest["navigation"].toObject()["ad_big"].toObject().isEmpty());
        const QJsonObject account = ApiSession::registered(*m_server, "shape").call("/api/user/userInfo").data.toObject();
        // keys() comes back sorted, so the order of the fields plays no part. Only the top level
        // is compared; nested objects may differ in their fields.
        QCOMPARE(guest.keys(), account.keys());
        // The client's own parser has to accept the guest record too, since the same model reads
        // guests and accounts.
        QVERIFY(UserModel::fromJson(guest).has_value());
        // A caller that names no device at all is still refused.
        QCOMPARE(ApiSession(*m_server).call("/api/user/userInfo", "{'oauth_id':''}").status, 0);
    }

    void emailBindingNeedsTheMailedCode()
    {
        const ApiSession user = ApiSession::registered(*m_server, "mailer");
        // The address is sent with capitals here and in lower case from then on. That the second
        // request meets the one-minute wait shows that both spellings count as one address.
        QVERIFY(user.call("/api/account/sendEmailCode", "{'username':'Mailer@Example.com'}").ok());
        // A second code within a minute is refused.
        QCOMPARE(user.call("/api/account/sendEmailCode", "{'username':'mailer@example.com'}").status, 0);
        const QString code = mailedCode("mailer@example.com");
        QCOMPARE(code.size(), 6);
        // The code is kept only as a hash.
        QCOMPARE(scalar("SELECT COUNT(*) FROM email_codes WHERE code_hash LIKE ?1", {"%" + code + "%"}), 0);
        // The wrong code must differ from the real one even in the rare case that the real one is
        // 000000, when 111111 is used.
        const QString wrong = code == "000000" ? "111111" : "000000";
        QCOMPARE(user.call("/api/account/validateEmailCode", QJsonObject{{"username", "mailer@example.com"}, {"code", wrong}}).status, 0);
        // A successful validation does not use the code up: the same code still binds the address
        // two calls later.
        QVERIFY(user.call("/api/account/validateEmailCode", QJsonObject{{"username", "mailer@example.com"}, {"code", code}}).ok());
        // The account has no address bound yet, and changing one is refused. The refusal leaves
        // the code valid for bindEmail.
        QCOMPARE(user.call("/api/account/changeEmail", QJsonObject{{"email", "mailer@example.com"}, {"code", code}}).status, 0);
        QVERIFY(user.call("/api/account/bindEmail", QJsonObject{{"email", "mailer@example.com"}, {"code", code}}).ok());
        QCOMPARE(user.call("/api/user/userInfo").data.toObject()["email"].toString(), QString("mailer@example.com"));
        // The code was used up.
        QCOMPARE(user.call("/api/account/validateEmailCode", QJsonObject{{"username", "mailer@example.com"}, {"code", code}}).status, 0);
        QVERIFY(user.call("/api/user/emailSubscribe").ok());
        QCOMPARE(ApiSession::registered(*m_server, "nomail").call("/api/user/emailSubscribe").status, 0);
    }

    void profileInvitationAndRedeemCode()
    {
        const ApiSession user = ApiSession::registered(*m_server, "profile");
        QVERIFY(user.call("/api/user/updateUserInfo", "{'nickname':'新名字','thumb':'','intro':''}").ok());
        QCOMPARE(user.call("/api/user/userInfo").data.toObject()["nickname"].toString(), QString("新名字"));
        // The picture path climbs out of its directory with "..", and the update is refused for
        // it.
        QCOMPARE(user.call("/api/user/updateUserInfo", "{'nickname':'','thumb':'../../etc/passwd','intro':''}").status, 0);

        const ApiSession demo = ApiSession::demo(*m_server);
        const QString code = demo.call("/api/user/userInfo").data.toObject()["share"].toObject()["aff_code"].toString();
        const qint64 inviterMoney = demo.userColumn("money");
        // The code is sent in lower case, so this call also shows that case is ignored. The later
        // attempts use the original spelling and fail for other reasons: the first because the
        // account already has an inviter, the second because demo would invite itself.
        QVERIFY(user.call("/api/user/invitation", QJsonObject{{"aff_code", code.toLower()}}).ok());
        QCOMPARE(demo.userColumn("money"), inviterMoney + 20);
        QCOMPARE(user.call("/api/user/invitation", QJsonObject{{"aff_code", code}}).status, 0);
        QCOMPARE(demo.call("/api/user/invitation", QJsonObject{{"aff_code", code}}).status, 0);
        // The two refused attempts were not counted, so one successful invitation gives 1.
        QCOMPARE(demo.call("/api/user/userInfo").data.toObject()["invited_num"].toInt(), 1);

        const QString cdk = m_server->db().sql().scalar("SELECT code FROM redeem_codes LIMIT 1").toString();
        QVERIFY(user.call("/api/home/exchange", QJsonObject{{"cdk", cdk}}).ok());
        // A registered account starts with 0 coins, so the balance equals what the code gave. It
        // must still be 100 after the second attempt.
        QCOMPARE(user.userColumn("money"), 100);
        QVERIFY(user.userColumn("vip_level") > 0);
        QCOMPARE(user.call("/api/home/exchange", QJsonObject{{"cdk", cdk}}).status, 0);
        QCOMPARE(user.userColumn("money"), 100);
        QCOMPARE(user.call("/api/home/exchange", "{'cdk':'NOSUCHCODE'}").status, 0);
    }

    // A seeded code works once, whoever asks and however many ask at once; a code made for
    // several uses works that often, once per account.
    void redeemCodesWorkOnceEvenUnderConcurrentUse()
    {
        const QString single = m_server->db().sql().scalar("SELECT code FROM redeem_codes LIMIT 1").toString();
        // A maximum of 1 shows that no seeded code has more uses, so whichever one LIMIT 1 picked
        // is fit for the test. The check has to come before the code with five uses is inserted.
        QCOMPARE(scalar("SELECT MAX(uses_left) FROM redeem_codes"), 1);
        m_server->db().sql().exec("INSERT INTO redeem_codes (code, coins, vip_days, uses_left) VALUES ('FIVEUSES', 10, 0, 5)");

        QList<ApiSession> users;
        for (int i = 0; i < 8; ++i)
            users.append(ApiSession::registered(*m_server, QStringLiteral("redeemer%1").arg(i)));
        // Each request carries the token of a different user, so one callAll() acts for eight
        // accounts at once. Answers are counted by outcome because it is not known beforehand
        // which account wins.
        const auto redeemAll = [&](const QString &code) {
            QList<QJsonObject> params;
            for (const ApiSession &user : users)
                params.append(QJsonObject{{"cdk", code}, {"token", user.token()}});
            // How many took the code, and what the others were told.
            QMap<QString, int> outcomes;
            for (const ResponseModel &answer : users.first().callAll("/api/home/exchange", params))
                ++outcomes[answer.ok() ? QStringLiteral("ok") : answer.msg];
            return outcomes;
        };
        QCOMPARE(redeemAll(single), (QMap<QString, int>{{"ok", 1}, {"兑换码无效或已用完", 7}}));
        // The sum runs over all eight accounts, so it stays at 100 only if the coins were paid
        // once, whoever got them.
        QCOMPARE(scalar("SELECT SUM(money) FROM users WHERE username LIKE 'redeemer%'"), 100);
        QCOMPARE(scalar("SELECT uses_left FROM redeem_codes WHERE code = ?1", {single}), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM redeem_uses WHERE code = ?1", {single}), 1);

        // The code is stored in upper case and sent in lower case. Eight accounts ask for five
        // uses, so three are turned away.
        QCOMPARE(redeemAll("fiveuses"), (QMap<QString, int>{{"ok", 5}, {"兑换码无效或已用完", 3}}));
        // 100 coins from the first code plus 5 * 10 from this one make 150.
        QCOMPARE(scalar("SELECT SUM(money) FROM users WHERE username LIKE 'redeemer%'"), 150);
        // An account that used a code of several uses is told so, even while uses are left.
        m_server->db().sql().exec("UPDATE redeem_codes SET uses_left = 1 WHERE code = 'FIVEUSES'");
        // The race decided who used the code, so one of the users is looked up in the table and
        // then matched to its session by user id.
        const qint64 used = scalar("SELECT user_id FROM redeem_uses WHERE code = 'FIVEUSES' LIMIT 1");
        const auto user = std::find_if(users.cbegin(), users.cend(), [used](const ApiSession &u) { return u.userId() == used; });
        QVERIFY(user != users.cend());
        QCOMPARE(user->call("/api/home/exchange", "{'cdk':'FIVEUSES'}").msg, QString("你已经使用过这个兑换码"));
        // The refused repeat must not take the use that was put back above.
        QCOMPARE(scalar("SELECT uses_left FROM redeem_codes WHERE code = 'FIVEUSES'"), 1);
    }

    void bankCardsAreAddedAndDeletedByTheirOwnerOnly()
    {
        const ApiSession user = ApiSession::registered(*m_server, "carder");
        // The number is typed with spaces, and the list further down returns it without them.
        const ResponseModel added = user.call("/api/user/add_bankcard", "{'card':'6222 0212 3456 7890','name':'李四','type':0}");
        QVERIFY2(added.ok(), qPrintable(added.msg));
        QVERIFY(user.call("/api/user/add_bankcard", "{'card':'TQn9Y2khEsLJW1ChVWFMSMeRDow5KcbLSE','name':'TRC20','type':1}").ok());
        // Type 0 expects a card number, and letters are refused. The wallet address above contains
        // letters too but passes because it is sent as type 1.
        QCOMPARE(user.call("/api/user/add_bankcard", "{'card':'12ab','name':'x','type':0}").status, 0);
        QJsonArray cards = user.call("/api/user/list_bankcard", "{'page':1,'limit':10}").data.toObject()["list"].toArray();
        QCOMPARE(cards.size(), 2);
        // The first card becomes the default without being asked for, and adding a second one does
        // not change that.
        QCOMPARE(cards[0].toObject()["is_default"].toInt(), 1);
        QCOMPARE(cards[0].toObject()["card"].toString(), QString("6222021234567890"));

        // Someone else's card is neither deleted nor listed.
        const ApiSession demo = ApiSession::demo(*m_server);
        const qint64 id = added.data.toObject()["id"].toInteger();
        // The answer is a refusal and not a silent success, although a card with this id exists.
        QCOMPARE(demo.call("/api/user/del_bankcard", QJsonObject{{"id", id}}).status, 0);
        const QJsonArray demoCards = demo.call("/api/user/list_bankcard", "{'page':1,'limit':10}").data.toObject()["list"].toArray();
        QVERIFY(std::none_of(demoCards.begin(), demoCards.end(), [&](const QJsonValue &v) { return v.toObject()["id"].toInteger() == id; }));
        QVERIFY(user.call("/api/user/del_bankcard", QJsonObject{{"id", id}}).ok());
        cards = user.call("/api/user/list_bankcard", "{'page':1,'limit':10}").data.toObject()["list"].toArray();
        // Of the two cards only the second is left.
        QCOMPARE(cards.size(), 1);
    }

    void withdrawalsCheckTheBalance()
    {
        const ApiSession demo = ApiSession::demo(*m_server);
        // The demo account is user 2 in the seeded data, and the card has to be its own for the
        // later withdrawal to succeed.
        const qint64 card = scalar("SELECT id FROM bankcards WHERE user_id = 2 LIMIT 1");
        const qint64 royalties = demo.userColumn("income_royalties");
        // Taken before both refused withdrawals and compared after them, so a trace left by either
        // one would show, and not just a changed balance.
        const QString before = databaseFingerprint(*m_server);
        const ResponseModel tooMuch = demo.call("/api/order/withdraw",
                                                QJsonObject{{"card_id", card}, {"amount", royalties + 1}, {"withdraw_from", 6}});
        QCOMPARE(tooMuch.status, 0);
        QCOMPARE(tooMuch.msg, QString("可提现余额不足"));
        // A negative amount has to be refused on its own account: it is never above the balance,
        // and subtracting -500 would add 500.
        QCOMPARE(demo.call("/api/order/withdraw", QJsonObject{{"card_id", card}, {"amount", -500}, {"withdraw_from", 6}}).status, 0);
        QCOMPARE(databaseFingerprint(*m_server), before);

        const ResponseModel done = demo.call("/api/order/withdraw", QJsonObject{{"card_id", card}, {"amount", 200}, {"withdraw_from", 6}});
        QVERIFY2(done.ok(), qPrintable(done.msg));
        // The amount leaves the balance when the request is made, while the withdrawal is still
        // listed as a record with status 1.
        QCOMPARE(demo.userColumn("income_royalties"), royalties - 200);
        const QJsonArray records = demo.call("/api/order/listWithdraw", "{'page':1,'limit':10,'status':1}").data.toArray();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].toObject()["amount"].toInt(), 200);
        QCOMPARE(demo.call("/api/withdraw/index", "{'from_log':'1'}").data.toObject()["income_royalties"].toInteger(), royalties - 200);
        // Another user's card cannot receive the money.
        const ApiSession other = ApiSession::registered(*m_server, "other");
        QVERIFY(other.call("/api/user/add_bankcard", "{'card':'6222021234567000','name':'王五','type':0}").ok());
        // The newest card is the one the other user has just added, so this must be read after
        // that call and before a further card is added.
        const qint64 foreign = scalar("SELECT MAX(id) FROM bankcards");
        QCOMPARE(demo.call("/api/order/withdraw", QJsonObject{{"card_id", foreign}, {"amount", 100}, {"withdraw_from", 6}}).status, 0);
    }

    void purchasesAndOrders()
    {
        const ApiSession demo = ApiSession::demo(*m_server);
        const qint64 money = demo.userColumn("money");
        const ResponseModel paying = demo.call("/api/order/createPaying", "{'pay_way':'alipay','pay_type':'online','product_id':12}");
        QVERIFY2(paying.ok(), qPrintable(paying.msg));
        // Only the form of the address is checked here; demoPaymentDeliversOnce() follows it.
        QVERIFY(paying.data.toObject()["payUrl"].toString().startsWith("http"));
        QCOMPARE(demo.call("/api/order/createPaying", "{'pay_way':'bitcoin','pay_type':'online','product_id':12}").status, 0);
        const QJsonArray orders = demo.call("/api/order/orderList", "{'limit':15,'page':1,'type':'2'}").data.toArray();
        // The list starts with the newest order, which is the one just made. The refused payment
        // way left no order in front of it.
        QCOMPARE(orders[0].toObject()["status_text"].toString(), QString("待支付"));
        // Membership for coins: the balance falls by the product's coin price.
        const qint64 price = scalar("SELECT coin_price FROM products WHERE id = 1");
        QVERIFY(demo.call("/api/order/exchange", "{'product_id':1}").ok());
        // The starting balance was read before the payment order, so this also shows that an
        // unpaid order neither adds nor takes coins.
        QCOMPARE(demo.userColumn("money"), money - price);
        // A new account has 0 coins, which does not cover the price.
        QCOMPARE(ApiSession::registered(*m_server, "broke").call("/api/order/exchange", "{'product_id':1}").status, 0);
        // Product 12 is the coin package bought for money in demoPaymentDeliversOnce(), and it
        // can't be paid for with coins.
        QCOMPARE(demo.call("/api/order/exchange", "{'product_id':12}").status, 0);
    }

    // The demo payment page stands in for the provider: confirming delivers the coins once.
    void demoPaymentDeliversOnce()
    {
        const ApiSession user = ApiSession::registered(*m_server, "buyer");
        const QString payUrl = user.call("/api/order/createPaying", "{'pay_way':'wechat','pay_type':'online','product_id':12}")
                                   .data.toObject()["payUrl"].toString();
        QVERIFY(payUrl.startsWith(m_server->config().primaryBase() + "/pay/"));
        QNetworkAccessManager network;
        // Waits for one reply and returns its status and text. The body and status are read before
        // deleteLater(), and the reply must not be used afterwards.
        const auto fetch = [&](QNetworkReply *reply) {
            // A reply that never finishes reads as status 0 below.
            static_cast<void>(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
            const QByteArray body = reply->readAll();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->deleteLater();
            return qMakePair(status, QString::fromUtf8(body));
        };
        QVERIFY(fetch(network.get(QNetworkRequest(QUrl(payUrl)))).second.contains("500 金币"));
        const qint64 coins = scalar("SELECT coins FROM products WHERE id = 12");
        QNetworkRequest confirm{QUrl(payUrl)};
        // A POST without a content type makes Qt print a warning and assume this same type.
        confirm.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QCOMPARE(fetch(network.post(confirm, QByteArray())).first, 200);
        QCOMPARE(user.userColumn("money"), coins);
        // Confirming again is answered with 200 like the first time, so the status can't show a
        // double delivery. The balance check below does.
        QCOMPARE(fetch(network.post(confirm, QByteArray())).first, 200);
        QCOMPARE(user.userColumn("money"), coins);
        QCOMPARE(user.call("/api/order/orderList", "{'limit':15,'page':1,'type':'2'}").data.toArray()[0].toObject()["status_text"]
                     .toString(),
                 QString("已完成"));
        // An order number is no payment address.
        const QString orderNo = user.call("/api/order/orderList", "{'limit':15,'page':1,'type':'2'}").data.toArray()[0]
                                    .toObject()["id"].toString();
        // The order number is shown in the order list, but the payment link uses another value. An
        // address built from the number must lead nowhere.
        QCOMPARE(fetch(network.get(QNetworkRequest(QUrl(m_server->config().primaryBase() + "/pay/" + orderNo)))).first, 404);
    }

    void serviceChatStoresMessagesAndAnswers()
    {
        const ApiSession user = ApiSession::registered(*m_server, "asker");
        // Words come back as typed, even where they look like markup or the picture base's mark.
        const QString words = QStringLiteral("你好，{{img}}<b>怎么</b>提现？&amp;");
        QVERIFY(user.call("/api/message/feeding", QJsonObject{{"content", words}, {"type", 1}, {"helpType", 0}}).ok());
        QVERIFY(user.call("/api/message/feeding",
                          "{'content':'upload/0123456789abcdef0123456789abcdef.png??640_480','type':2,'helpType':0}").ok());
        // A full address on another host is refused, since a picture message may only name an
        // uploaded file.
        QCOMPARE(user.call("/api/message/feeding", "{'content':'http://elsewhere/x.png??1_1','type':2,'helpType':0}").status, 0);
        // Two messages were sent but one is unread: the count covers the service's answer, not the
        // user's own words. It has to be read before the chat is opened, which resets it to 0.
        QCOMPARE(user.call("/api/message/getUnreadCount").data.toObject()["feedCount"].toInt(), 1);
        const QJsonArray chat = user.call("/api/message/feedback", "{'page':1}").data.toArray();
        // Two messages and one answer make three. The newest comes first, so the picture is at
        // index 0, the words at index 2 and the answer between them.
        QCOMPARE(chat.size(), 3);
        QCOMPARE(chat[0].toObject()["message"].toString(),
                 m_server->config().primaryBase() + "/media/upload/0123456789abcdef0123456789abcdef.png??640_480");
        QCOMPARE(chat[0].toObject()["status"].toInt(), 1);
        QCOMPARE(chat[2].toObject()["message"].toString(), words);
        QCOMPARE(user.call("/api/message/getUnreadCount").data.toObject()["feedCount"].toInt(), 0);
    }

    void clubPricesAreSetByTheOwner()
    {
        const ApiSession user = ApiSession::registered(*m_server, "clubowner");
        QVERIFY(user.call("/api/postclub/create_club", "{'month':'30','quarter':'80','year':'300'}").ok());
        QCOMPARE(user.userColumn("post_club_quarter"), 80);
        QCOMPARE(user.call("/api/postclub/create_club", "{'month':'-1','quarter':'80','year':'300'}").status, 0);
        QCOMPARE(user.call("/api/postclub/create_club", "{'month':'abc','quarter':'80','year':'300'}").status, 0);
        // Both refused calls left the month price of the first call in place. Neither -1 nor
        // "abc", which would convert to 0, was stored.
        QCOMPARE(user.userColumn("post_club_month"), 30);
    }
};

// These tests need no windows, so a core application is enough to run the event loop for the
// network requests.
QTEST_GUILESS_MAIN(TestServerAccount)
#include "tst_server_account.moc"
