/*
 * Exercises the client's request path: a request merges common fields with its own, goes to a
 * scripted server or the reference server, and comes back as an optional reply that is empty on
 * failure. Further tests follow a refused token through the dialog presenter, the router and the
 * event bus. They share process-wide state in AppGlobal, BaseStore and TokenExpiry, so the client
 * fixture is created before that state is set. Replies arrive asynchronously, and an Awaiter
 * blocks until the callback has run.
 */
#include "app/app_global.h"
#include "routes/app_router.h"
#include "awaiter.h"
#include "store/base_store.h"
#include "client_fixture.h"
#include "fresh_signature.h"
#include "net/encdecrypt.h"
#include "json_text.h"
#include "http/envelope.h"
#include "net/network_http.h"
#include "net/param_map.h"
#include "api/request_api.h"
#include "test_http_server.h"
#include "app/token_expiry.h"
#include "store/util_eventbus.h"
#include "wire_envelope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
using WireEnvelope::sealedAnswer;
using WireEnvelope::sentJson;
using AnswerOrNothing = std::optional<QJsonObject>;

// A client whose stored login the reference server does not know, with a root context
// recorded and the token dialogs held here instead of shown.
struct EndedLogin
{
    ClientFixture client;
    QObject rootContext;
    QList<std::function<void(bool confirmed)>> dialogs;

    EndedLogin()
    {
        client.startServer();
        AppGlobal::appBox->put("vexa_token", QStringLiteral("expired"));
        AppGlobal::appContext = &rootContext;
        // Holds each close callback without calling it, so a test decides when a dialog ends and
        // with which answer. The lambda captures this, which is why the destructor takes the
        // presenter out before the list is gone.
        TokenExpiry::setPresenter([this](std::function<void(bool)> onClosed) { dialogs << onClosed; });
    }
    ~EndedLogin() { TokenExpiry::setPresenter({}); }
};

} // namespace

class TestRequest : public QObject
{
    Q_OBJECT
private slots:
    void requestStepMergesInOrder()
    {
        ClientFixture client;
        TestHttpServer server;
        server.on("/api.php/api/x", TestHttpServer::Response{200, sealedAnswer(jsonText("{'status':1,'msg':'ok'}"))});
        AppGlobal::currentLine = server.url("/api.php");
        // The token goes into the box alone; AppGlobal::token takes it over in the course of the
        // first request, as checked below.
        AppGlobal::appBox->put("vexa_token", QStringLiteral("stored-token"));
        const QString oauthId = AppGlobal::appinfo.value("oauth_id").toString();

        Awaiter<AnswerOrNothing> plain;
        NetworkHttp::post("/api/x", ParamMap{{"page", 2}, {"kwy", QStringLiteral("关键词")}}, nullptr, plain.callback());
        QVERIFY(plain.wait());
        QVERIFY(plain.value().has_value());
        QCOMPARE(AppGlobal::token, QStringLiteral("stored-token"));

        // version and token collide with common fields, while last_ix is new and holds an invalid
        // QVariant, which must reach the wire as null instead of being dropped.
        Awaiter<AnswerOrNothing> overriding;
        NetworkHttp::post("/api/x",
                          ParamMap{{"version", QStringLiteral("9.9")}, {"token", QStringLiteral("own")}, {"last_ix", QVariant()}},
                          nullptr, overriding.callback());
        QVERIFY(overriding.wait());

        const auto requests = server.requestsTo("/api.php/api/x");
        QCOMPARE(requests.size(), 2);
        // The shared prefix stops right after the opening quote of version, so each expectation
        // continues with its own value, 1.4.0 or 9.9. Comparing text rather than parsed objects is
        // what pins the key order.
        const QByteArray info = jsonText("{'oauth_id':'") + oauthId.toLatin1()
                                + jsonText("','bundleId':'com.pwa.vexa','version':'");
        QCOMPARE(sentJson(requests[0].body),
                 info + jsonText("1.4.0','oauth_type':'web','language':'zh','via':'pwa','token':'stored-token',"
                                 "'page':2,'kwy':'关键词'}"));
        // An operation's own key replaces the earlier one where it stood.
        QCOMPARE(sentJson(requests[1].body),
                 info + jsonText("9.9','oauth_type':'web','language':'zh','via':'pwa','token':'own','last_ix':null}"));
    }

    // Texts go on the wire as Qt's own writer puts them, every character whole: the two halves of
    // a character outside the basic plane are one character, not two "?".
    void textsWrittenWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("chinese") << QStringLiteral("关键词");
        QTest::newRow("emoji between words") << QStringLiteral("a😀b😀");
        QTest::newRow("a family of faces") << QStringLiteral("👨‍👩‍👧");
        // Mixes short escapes, control characters without one and a surrogate pair. The x after
        // \x01 is not a hex digit, so it ends the escape and stays a letter.
        QTest::newRow("escapes around an emoji") << QStringLiteral("\"😀\\\n\t\x01x\x1f");
    }
    void textsWrittenWhole()
    {
        QFETCH(QString, text);
        const QByteArray written = JsonText::quote(text);
        // A QJsonDocument holds an array or an object, not a bare string, so the text is wrapped
        // in an array and the two brackets are cut off afterwards.
        const QByteArray qt = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        QCOMPARE(written, qt.mid(1, qt.size() - 2));
        QCOMPARE(QJsonDocument::fromJson("[" + written + "]").array().first().toString(), text);
    }

    void mainClientFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("yields");
        // The HTTP status alone does not decide: 404 with a readable envelope yields a reply,
        // while 500 yields none although its envelope is built the same way.
        QTest::newRow("refusal with 404 still answers") << 404 << sealedAnswer(jsonText("{'status':0,'msg':'no'}")) << QByteArray("application/json") << true;
        QTest::newRow("status 500") << 500 << sealedAnswer(jsonText("{'status':1}")) << QByteArray("application/json") << false;
        QTest::newRow("undecryptable data") << 200 << (jsonText("{'data':'AAAA'}")) << QByteArray("application/json") << false;
        QTest::newRow("not declared as JSON") << 200 << sealedAnswer(jsonText("{'status':1}")) << QByteArray("text/html") << false;
        // 1.0 equals 1 once parsed; it is refused for how the number was written in the text.
        QTest::newRow("status written with a fraction") << 200 << sealedAnswer(jsonText("{'status':1.0}")) << QByteArray("application/json") << false;
        QTest::newRow("wrong type in wrapper") << 200 << sealedAnswer(jsonText("{'status':'1'}")) << QByteArray("application/json") << false;
    }
    void mainClientFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, yields);
        ClientFixture client;
        TestHttpServer server;
        server.on("/api.php/api/home/domainCheckReport", TestHttpServer::Response{status, body, contentType});
        AppGlobal::currentLine = server.url("/api.php");
        Awaiter<ApiReply> reply;
        reqReportLine({}, nullptr, reply.callback());
        // A failure runs the callback too, with an empty optional, so waiting succeeds in every
        // row and has_value tells the rows apart.
        QVERIFY(reply.wait());
        QCOMPARE(reply.value().has_value(), yields);
    }

    void unreachableLineYieldsNothing()
    {
        ClientFixture client;
        AppGlobal::currentLine = QStringLiteral("http://127.0.0.1:%1/api.php").arg(closedPort());
        Awaiter<ApiReply> reply;
        reqUserInfo(nullptr, reply.callback());
        QVERIFY(reply.wait());
        QVERIFY(!reply.value().has_value());
    }

    void guestUserFromRealServer()
    {
        ClientFixture client;
        client.startServer();
        Awaiter<ApiReply> first;
        reqUserInfo(nullptr, first.callback());
        QVERIFY(first.wait());
        QVERIFY(first.value().has_value());
        QCOMPARE(first.value()->status, 1);
        QVERIFY(BaseStore::instance().user().has_value());
        const UserModel guest = *BaseStore::instance().user();
        QVERIFY(guest.isGuest());
        // Nothing is stored for a guest: every device reads as user 0.
        QCOMPARE(guest.uid, 0);
        QVERIFY(!guest.nickname.isEmpty());

        // Asked again, the same guest.
        BaseStore::instance().reset();
        FreshSignature::nextSecond();
        Awaiter<ApiReply> second;
        reqUserInfo(nullptr, second.callback());
        QVERIFY(second.wait());
        // The store was reset before the second request, so this user comes from the second answer
        // and is not left over from the first.
        QCOMPARE(BaseStore::instance().user()->uid, guest.uid);
    }

    // Follows a refused token from the answer to the logout, with the dialog confirmed at once.
    // Dialog, route and bus event write into one timeline, so their order is checked and not just
    // that they happened.
    void endedLoginRunsTheConfirmation()
    {
        ClientFixture client;
        client.startServer();
        AppGlobal::appBox->put("vexa_token", QStringLiteral("expired-or-unknown"));
        QObject rootContext;
        AppGlobal::appContext = &rootContext;
        AppRouter router;
        AppGlobal::router = &router;

        QStringList timeline;
        int dialogs = 0;
        TokenExpiry::setPresenter([&](std::function<void(bool)> onClosed) {
            ++dialogs;
            timeline << "dialog";
            onClosed(true);
        });
        QObject listener;
        UtilEventbus::instance().listen(&listener, [&](const EventbusClass &e) {
            // The suffix records whether the store holds a user at the moment of the event; the
            // expected "+user" means one is in place before listeners hear of the logout.
            timeline << ("event:" + e.name() + (BaseStore::instance().hasUser() ? "+user" : ""));
        });
        connect(&router, &AppRouter::routeRequested, &listener, [&](const QString &route) { timeline << route; });

        Awaiter<ApiReply> reply;
        reqUserInfo(nullptr, reply.callback());
        QVERIFY(reply.wait());
        // The operation still sees the refusal.
        QVERIFY(reply.value().has_value());
        QCOMPARE(reply.value()->msg, QStringLiteral("token无效"));
        QCOMPARE(dialogs, 1);
        // The steps after the confirmation may end later than the reply, so the timeline is
        // polled; the token and guest checks below rely on this wait.
        QTRY_COMPARE(timeline, (QStringList{"dialog", "/mineloginpage", "event:logout+user"}));
        QCOMPARE(AppGlobal::token, QString());
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
        QVERIFY(BaseStore::instance().user()->isGuest());
        TokenExpiry::setPresenter({});
    }

    // The same refusal with no root context recorded: the reply still carries the message, but no
    // dialog is requested and the stored token stays, since nobody confirmed dropping it.
    void noRootContextNoDialog()
    {
        ClientFixture client;
        client.startServer();
        AppGlobal::appBox->put("vexa_token", QStringLiteral("unknown"));
        int dialogs = 0;
        TokenExpiry::setPresenter([&](std::function<void(bool)>) { ++dialogs; });
        Awaiter<ApiReply> reply;
        reqUserInfo(nullptr, reply.callback());
        QVERIFY(reply.wait());
        QCOMPARE(reply.value()->msg, QStringLiteral("token无效"));
        QCOMPARE(dialogs, 0);
        QCOMPARE(AppGlobal::appBox->text("vexa_token"), QStringLiteral("unknown"));
        TokenExpiry::setPresenter({});
    }

    // Requests that meet the ended login together ask once and open the login page once; a
    // dialog that went away unconfirmed (all overlays closed) lets the next answer ask again.
    void endedLoginAsksOnceAtATime()
    {
        EndedLogin login;
        auto &dialogs = login.dialogs;
        AppRouter router;
        AppGlobal::router = &router;
        QStringList routes;
        connect(&router, &AppRouter::routeRequested, &router, [&](const QString &route) { routes << route; });

        // Sends all requests before waiting for the first, so that several refusals are under way
        // together. Returns true when each was answered with the expiry message.
        const auto together = [](int requests) {
            std::vector<std::unique_ptr<Awaiter<ApiReply>>> replies;
            for (int i = 0; i < requests; ++i) {
                // A separate heap allocation keeps each awaiter's address fixed while the vector
                // grows. The calls alternate by index: three requests are contact list, user info,
                // contact list.
                replies.push_back(std::make_unique<Awaiter<ApiReply>>());
                (i % 2 ? reqUserInfo : reqContactList)(nullptr, replies.back()->callback());
            }
            for (const auto &reply : replies) {
                if (!reply->wait() || reply->value()->msg != TokenExpiry::message)
                    return false;
            }
            return true;
        };
        QVERIFY(together(3));
        QCOMPARE(dialogs.size(), 1);
        // The callback leaves the list before it is called, so a later size of 1 means a new
        // dialog. The token must survive this answer, or the next round would not be refused
        // again.
        dialogs.takeFirst()(false);
        QCOMPARE(AppGlobal::appBox->text("vexa_token"), QStringLiteral("expired"));

        QVERIFY(together(2));
        QCOMPARE(dialogs.size(), 1);
        dialogs.takeFirst()(true);
        QTRY_COMPARE(routes, QStringList{"/mineloginpage"});
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
    }

    // Before the shell stands nobody is asked: the token is forgotten and the login page is
    // due once the start ends, once.
    void endedLoginDuringTheStart()
    {
        EndedLogin login;
        TokenExpiry::beginStart();
        Awaiter<ApiReply> reply;
        reqUserInfo(nullptr, reply.callback());
        QVERIFY(reply.wait());
        QCOMPARE(reply.value()->msg, TokenExpiry::message);
        QCOMPARE(login.dialogs.size(), 0);
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
        QCOMPARE(AppGlobal::token, QString());
        // The first call reports the login page that is due and clears it, which is why the second
        // answers false.
        QVERIFY(TokenExpiry::endStart());
        QVERIFY(!TokenExpiry::endStart());

        // A start without an ended login asks for no login page.
        TokenExpiry::beginStart();
        // The first refusal removed the token, so this request goes out as a guest and gets status
        // 1.
        Awaiter<ApiReply> guest;
        reqUserInfo(nullptr, guest.callback());
        QVERIFY(guest.wait());
        QCOMPARE(guest.value()->status, 1);
        QVERIFY(!TokenExpiry::endStart());
    }

    // The token check belongs to the answer, not to the page that asked.
    void endedLoginNoticedAfterTheCallerWentAway()
    {
        EndedLogin login;
        auto *page = new QObject;
        reqUserInfo(page, [](const ApiReply &) {});
        // Control has not returned to this test's event loop since the request was sent, so the
        // page is gone before the answer is handled.
        delete page;
        QTRY_COMPARE_WITH_TIMEOUT(login.dialogs.size(), 1, 10000);
    }

    void callbackDroppedWithItsContext()
    {
        ClientFixture client;
        client.startServer();
        auto *page = new QObject;
        bool called = false;
        reqUserInfo(page, [&](const ApiReply &) { called = true; });
        delete page;
        // A callback that must not run gives nothing to wait for, so the event loop runs for a
        // fixed 500 ms in which the answer can arrive.
        QTest::qWait(500);
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(TestRequest)
#include "tst_request.moc"
