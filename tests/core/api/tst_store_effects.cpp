/*
 * Serves prepared answers from a local HTTP server to the catalogue's operations and checks what
 * each answer does to the shared BaseStore and the static settings in AppGlobal. A test registers
 * a sealed answer for an operation's path, puts the store or settings in a known state, makes the
 * call and compares values and the number of changed signals. Because that state belongs to the
 * whole process, init() builds a new fixture and server before every data row and points the
 * client at that server. Further tests cover a caller that is destroyed early, a store without a
 * user, and QML bindings.
 */
#include "app/app_global.h"
#include "awaiter.h"
#include "store/base_store.h"
#include "client_fixture.h"
#include "api/request_api.h"
#include "test_http_server.h"
#include "wire_envelope.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace WireEnvelope;

namespace {
// The unread count is 4 and not 0, so a purchase that wiped the rest of the user would be noticed.
UserModel userWithMoney(qint64 money)
{
    UserModel user;
    user.username = QStringLiteral("ann");
    user.money = money;
    user.unreadReply = 4;
    return user;
}
} // namespace

class TestStoreEffects : public QObject
{
    Q_OBJECT

    std::unique_ptr<ClientFixture> m_client;
    std::unique_ptr<TestHttpServer> m_server;

    // The path gets the same /api.php prefix that init() puts in currentLine. HTTP status is 200
    // even for refusals, because a refusal is told by the status inside the wrapper.
    void answer(const QString &path, const QByteArray &wrapper)
    {
        m_server->on(QStringLiteral("/api.php") + path, TestHttpServer::Response{200, sealedAnswer(wrapper)});
    }
    // Looks the operation up by its catalogue name and waits for the answer. The name has to
    // exist, as the result of find() is used at once.
    ApiReply callNamed(const QString &name, const QVariantMap &args)
    {
        Awaiter<ApiReply> reply;
        ApiCatalogue::find(name)->callNamed(args, nullptr, reply.callback());
        // No answer at all reads as nothing, which every caller here treats as a failure.
        return reply.wait() ? reply.value() : std::nullopt;
    }

private slots:
    void init()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = std::make_unique<TestHttpServer>();
        // Set only once the server exists, since the address comes from it. Requests made before
        // this line would not reach the test server.
        AppGlobal::currentLine = m_server->url("/api.php");
    }
    void cleanup()
    {
        m_server.reset();
        m_client.reset();
    }

    void purchases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QByteArray>("wrapper");
        QTest::addColumn<qint64>("money"); // the store's balance afterwards; it starts at 100
        QTest::addColumn<int>("notifications");
        // The balance stored is the server's "money", never one worked out here: an unlock of
        // something owned charges nothing, and what the store held may be old.
        const QVariantMap unlock{{"skits_id", 6}, {"idempotency_key", "k-0001-unlock"}};
        // The refusal carries a balance of 3, which must be ignored: the store stays at 100 and
        // nobody is notified.
        QTest::newRow("refused unlock leaves the store")
            << "reqSerieUnlock" << unlock << jsonText("{'status':0,'msg':'金币不足','data':{'money':3}}") << qint64(100) << 0;
        // Zero is a real balance and must be stored, not taken for a missing one.
        QTest::newRow("unlock spending every coin")
            << "reqSerieUnlock" << unlock << jsonText("{'status':1,'msg':'ok','data':{'money':0}}") << qint64(0) << 1;
        // The balance goes from 100 to 100 and still gives one notification, so a stored answer is
        // announced even when the number is the same.
        QTest::newRow("already owned: the balance stays the server's")
            << "reqSerieUnlock" << unlock << jsonText("{'status':1,'msg':'已解锁全集','data':{'money':100}}") << qint64(100) << 1;
        QTest::newRow("episode with coins left") << "reqSerieSingleUnlock" << QVariantMap{{"episode_id", 61}}
                                                 << jsonText("{'status':1,'data':{'playUrl':'x','money':37}}") << qint64(37) << 1;
        QTest::newRow("refused episode") << "reqSerieSingleUnlock" << QVariantMap{{"episode_id", 61}}
                                         << jsonText("{'status':2,'msg':'no'}") << qint64(100) << 0;
        QTest::newRow("club joined") << "reqJoinClub" << QVariantMap{{"post_aff", 1001}, {"type", 1}}
                                     << jsonText("{'status':1,'data':{'money':12,'is_fans':1}}") << qint64(12) << 1;
        QTest::newRow("club refused") << "reqJoinClub" << QVariantMap{{"post_aff", 1001}, {"type", 1}}
                                      << jsonText("{'status':0,'msg':'no'}") << qint64(100) << 0;
        // A successful status is not enough: with -5 the store keeps 100 and sends no signal.
        QTest::newRow("a negative balance is never stored")
            << "reqSerieUnlock" << unlock << jsonText("{'status':1,'data':{'money':-5}}") << qint64(100) << 0;
        // The text '80' is not converted to a number, so the store keeps 100.
        QTest::newRow("a balance in text is never stored")
            << "reqSerieUnlock" << unlock << jsonText("{'status':1,'data':{'money':'80'}}") << qint64(100) << 0;
    }
    void purchases()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, args);
        QFETCH(QByteArray, wrapper);
        QFETCH(qint64, money);
        QFETCH(int, notifications);
        answer(ApiCatalogue::find(name)->path(), wrapper);
        // The user is stored before the spy is attached, so the signal from this preparation is
        // not counted in notifications.
        BaseStore::instance().setUser(userWithMoney(100));
        QSignalSpy changed(&BaseStore::instance(), &BaseStore::changed);

        const ApiReply reply = callNamed(name, args);
        QVERIFY(reply.has_value());
        // The expected message is read from the wrapper that was served, so the rows need not
        // repeat it.
        QCOMPARE(reply->msg, QJsonDocument::fromJson(wrapper).object().value("msg").toString());
        QCOMPARE(BaseStore::instance().user()->money, money);
        QCOMPARE(changed.count(), notifications);
        // Nothing else about the user changes.
        QCOMPARE(BaseStore::instance().user()->username, QStringLiteral("ann"));
        QCOMPARE(BaseStore::instance().user()->unreadReply, 4);
    }

    // An answer that does not say the balance has the user fetched again rather than leaving
    // the balance from before the purchase.
    void answerWithoutBalanceFetchesTheUser()
    {
        // The first answer has no money field and the second is for the fetch that follows, so the
        // store should move from 100 to 58.
        answer(ApiCatalogue::find("reqSerieSingleUnlock")->path(), jsonText("{'status':1,'data':{'playUrl':'x'}}"));
        answer(ApiCatalogue::find("reqUserInfo")->path(), jsonText("{'status':1,'data':{'username':'ann','money':58}}"));
        BaseStore::instance().setUser(userWithMoney(100));
        QVERIFY(callNamed("reqSerieSingleUnlock", {{"episode_id", 61}}).has_value());
        // The call above returns once the purchase is answered, while the user is fetched by a
        // further request. The comparison is therefore repeated until that answer has arrived.
        QTRY_COMPARE(BaseStore::instance().user()->money, 58);
    }

    void configuration_data()
    {
        QTest::addColumn<QByteArray>("wrapper");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("settings"); // imgBase, uploadImgKey, imgUploadUrl, uploadMp4Key, mp4UploadUrl
        // What happens to the login between the request and its answer: "", "login", "logout".
        QTest::addColumn<QString>("meanwhile");
        // The same five values the test writes beforehand, expected where an answer must leave
        // everything alone.
        const QStringList stale{"stale", "stale", "stale", "stale", "stale"};
        const QByteArray withKeys =
            jsonText("{'status':1,'data':{'config':{'img_base':'https://img','upload_img_key':'ik','img_upload_url':'https://up/img',"
                     "'upload_mp4_key':'vk','mp4_upload_url':'https://up/mp4'}}}");
        QTest::newRow("site settings copied")
            << withKeys << true << QStringList{"https://img", "ik", "https://up/img", "vk", "https://up/mp4"} << "";
        // The change of login took the keys held away, and an answer for the login before
        // does not bring its own back; the addresses are everyone's.
        QTest::newRow("a log-out overtook the answer")
            << withKeys << true << QStringList{"https://img", "", "stale", "", "stale"} << "logout";
        // As with the log-out, only img_base is taken from the overtaken answer. Both keys end up
        // empty, although it carries 'ik' and 'vk', and both upload addresses keep the value they
        // had before.
        QTest::newRow("a login overtook the answer")
            << withKeys << true << QStringList{"https://img", "", "stale", "", "stale"} << "login";
        // Data without a config part still counts as a configuration: hasConfig() becomes true and
        // old settings are cleared, not kept.
        QTest::newRow("without site settings all five become empty")
            << jsonText("{'status':1,'data':{'timestamp':5}}") << true << QStringList{"", "", "", "", ""} << "";
        QTest::newRow("absent keys become empty")
            << jsonText("{'status':1,'data':{'config':{'img_base':'https://img'}}}") << true
            << QStringList{"https://img", "", "", "", ""} << "";
        // Unlike a purchase, a configuration with status 0 takes effect as long as it has data.
        QTest::newRow("applied whatever the status")
            << jsonText("{'status':0,'msg':'old client','data':{'config':{'img_base':'https://img2'}}}") << true
            << QStringList{"https://img2", "", "", "", ""} << "";
        QTest::newRow("no data changes nothing") << jsonText("{'status':0,'msg':'busy'}") << false << stale << "";
        // A number where img_base should be text makes the whole answer unusable, so hasConfig()
        // stays false and no setting is touched.
        QTest::newRow("unreadable data changes nothing")
            << jsonText("{'status':1,'data':{'config':{'img_base':7}}}") << false << stale << "";
    }
    void configuration()
    {
        QFETCH(QByteArray, wrapper);
        QFETCH(bool, stored);
        QFETCH(QStringList, settings);
        QFETCH(QString, meanwhile);
        answer("/api/home/config", wrapper);
        // A recognisable old value tells a setting that was cleared from one that was never
        // written; starting from empty strings would hide the difference.
        for (QString *setting : {&AppGlobal::imgBase, &AppGlobal::uploadImgKey, &AppGlobal::imgUploadUrl,
                                 &AppGlobal::uploadMp4Key, &AppGlobal::mp4UploadUrl})
            *setting = QStringLiteral("stale");
        // There has to be a login before the request goes out, or forgetting the token later would
        // change nothing.
        if (meanwhile == "logout")
            AppGlobal::keepToken(QStringLiteral("token-before-logout"));
        Awaiter<ApiReply> reply;
        // Returns before the answer is handled, which happens while reply.wait() runs. The change
        // of login has to stand between the two for the answer to count as overtaken.
        reqConfig(nullptr, reply.callback());
        // The request has gone; the answer has not come yet.
        if (meanwhile == "logout")
            AppGlobal::forgetToken();
        else if (meanwhile == "login")
            AppGlobal::keepToken(QStringLiteral("token-of-new-login"));
        QVERIFY(reply.wait());
        QCOMPARE(BaseStore::instance().hasConfig(), stored);
        // The inner parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{AppGlobal::imgBase, AppGlobal::uploadImgKey, AppGlobal::imgUploadUrl,
                              AppGlobal::uploadMp4Key, AppGlobal::mp4UploadUrl}),
                 settings);
    }

    void userAndNotices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("wrapper");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<QString>("username"); // the store's user afterwards ("-" for none)
        QTest::newRow("user stored") << "reqUserInfo" << jsonText("{'status':1,'data':{'username':'bob','money':3}}") << 1 << "bob";
        // No user is stored beforehand in this test, so "-" means that the refusal did not create
        // one.
        QTest::newRow("user refusal keeps none") << "reqUserInfo" << jsonText("{'status':0,'msg':'no'}") << 0 << "-";
        // Notices notify the views without needing or creating a user.
        QTest::newRow("notice counts notify") << "reqSystemNotice"
                                              << jsonText("{'status':1,'data':{'systemNoticeCount':2,'feed':{'id':1}}}") << 1 << "-";
        QTest::newRow("no notice data, no notification") << "reqSystemNotice" << jsonText("{'status':1}") << 0 << "-";
    }
    void userAndNotices()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, wrapper);
        QFETCH(int, notifications);
        QFETCH(QString, username);
        answer(ApiCatalogue::find(name)->path(), wrapper);
        QSignalSpy changed(&BaseStore::instance(), &BaseStore::changed);
        QVERIFY(callNamed(name, {}).has_value());
        QCOMPARE(changed.count(), notifications);
        // The user may be absent, so it is tested before its name is read; "-" stands for that
        // case in the rows.
        const auto &user = BaseStore::instance().user();
        QCOMPARE(user ? user->username : QStringLiteral("-"), username);
    }

    // The page that bought something may close before the answer: the coins are spent on the
    // server all the same, so the store follows the answer; only the page's own callback goes.
    void effectsOutliveTheCaller_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QByteArray>("wrapper");
        QTest::addColumn<QString>("field"); // what the store shows afterwards
        QTest::addColumn<QString>("value");
        QTest::newRow("balance after an unlock")
            << "reqSerieUnlock" << QVariantMap{{"skits_id", 6}} << jsonText("{'status':1,'data':{'money':0}}")
            << "money" << "0";
        QTest::newRow("balance after joining a club")
            << "reqJoinClub" << QVariantMap{{"post_aff", 1001}, {"type", 1}}
            << jsonText("{'status':1,'data':{'money':12}}") << "money" << "12";
        QTest::newRow("user") << "reqUserInfo" << QVariantMap() << jsonText("{'status':1,'data':{'username':'bob'}}")
                              << "username" << "bob";
        QTest::newRow("configuration")
            << "reqConfig" << QVariantMap() << jsonText("{'status':1,'data':{'config':{'img_base':'https://img3'}}}")
            << "imgBase" << "https://img3";
    }
    void effectsOutliveTheCaller()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, args);
        QFETCH(QByteArray, wrapper);
        QFETCH(QString, field);
        QFETCH(QString, value);
        // Registered once and used by both calls below, the one whose page is gone and the one
        // whose page stays open.
        m_server->on(QStringLiteral("/api.php") + ApiCatalogue::find(name)->path(),
                     TestHttpServer::Response{200, sealedAnswer(wrapper), "application/json", 100});
        // Needed in every row, even for the configuration, because the table of shown values below
        // reads the user's money and name each time.
        BaseStore::instance().setUser(userWithMoney(100));
        QSignalSpy changed(&BaseStore::instance(), &BaseStore::changed);

        auto *page = new QObject;
        bool pageCalled = false;
        // The callback holds a reference to pageCalled, so that variable has to outlive any late
        // call.
        ApiCatalogue::find(name)->callNamed(args, page, [&](const ApiReply &) { pageCalled = true; });
        // Deleted straight after the call, without returning to the event loop, so that the answer
        // finds its page already gone.
        delete page;

        // Waits for the store's own signal, since the page's callback is expected to stay silent
        // and cannot mark the end. The user was stored before the spy, so that change cannot
        // satisfy the wait.
        QVERIFY(changed.wait(10000));
        const auto &store = BaseStore::instance();
        const QHash<QString, QString> shown{{"money", QString::number(store.user()->money)},
                                            {"username", store.user()->username},
                                            {"imgBase", AppGlobal::imgBase}};
        QCOMPARE(shown.value(field), value);
        // Checked only after the store has changed, when the answer has certainly been handled;
        // any earlier, a false value would prove nothing.
        QVERIFY(!pageCalled);

        // With its page still open the caller hears the answer as before.
        Awaiter<ApiReply> reply;
        // This object must stay alive until the wait is over, or the callback would be dropped as
        // it was for the first page.
        auto open = std::make_unique<QObject>();
        ApiCatalogue::find(name)->callNamed(args, open.get(), reply.callback());
        QVERIFY(reply.wait());
        QVERIFY(reply.value().has_value());
    }

    void storeWithoutUserNotifiesOnly()
    {
        auto &store = BaseStore::instance();
        QSignalSpy changed(&store, &BaseStore::changed);
        // With no user there is nowhere to keep the 5, yet each of the three setters still sends
        // its signal, and none of them creates a user.
        store.setMoney(5);
        store.setUnread();
        store.setNotice();
        QCOMPARE(changed.count(), 3);
        QVERIFY(!store.hasUser());

        store.setUser(userWithMoney(9));
        // With a user present the unread count drops from 4 to 0 while the money stays at 9, so
        // one setter does not disturb the other's field.
        store.setUnread();
        QCOMPARE(store.user()->unreadReply, 0);
        QCOMPARE(store.user()->money, 9);
    }

    // Views bind to the store's user and configuration and follow every change.
    void qmlBindsToTheStore()
    {
        QQmlEngine engine;
        // The name has to be in the context before the component is created, because the bindings
        // look up store when they are first evaluated.
        engine.rootContext()->setContextProperty("store", &BaseStore::instance());
        QQmlComponent component(&engine);
        // Each binding has a fallback for a store that is still empty. Money falls back to -1
        // because 0 is a valid balance and could not be told from a missing user.
        component.setData("import QtQml\nQtObject {\n"
                          "  property string imgBase: store.config.config ? store.config.config.img_base : ''\n"
                          "  property int money: store.hasUser ? store.user.money : -1\n"
                          "  property string firstLine: store.config.config ? store.config.config.lines_url[0] : ''\n"
                          "}",
                          QUrl());
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        QCOMPARE(view->property("money").toInt(), -1);

        // Built through the same model parser, with a one-element list, so that the view's
        // lines_url[0] has something to read.
        const auto config = ConfigModel::fromJson(
            QJsonDocument::fromJson(jsonText("{'config':{'img_base':'https://img','lines_url':['http://l1']}}")).object());
        BaseStore::instance().setConfig(*config);
        BaseStore::instance().setUser(userWithMoney(40));
        // The view was created before these values existed, so they can appear only if the
        // bindings were evaluated again.
        QCOMPARE(view->property("imgBase").toString(), QStringLiteral("https://img"));
        QCOMPARE(view->property("firstLine").toString(), QStringLiteral("http://l1"));
        QCOMPARE(view->property("money").toInt(), 40);
        // Changes one field of the existing user without replacing it. The view must go from 40 to
        // 0, not back to -1, which would mean the user was lost.
        BaseStore::instance().setMoney(0);
        QCOMPARE(view->property("money").toInt(), 0);
    }
};

// QtObject needs no window, so an application without a GUI is enough even for the QML test.
QTEST_GUILESS_MAIN(TestStoreEffects)
#include "tst_store_effects.moc"
