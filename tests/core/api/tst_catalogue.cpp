/*
 * Calls the operations of the API catalogue against a local HTTP server and compares the JSON they
 * send, byte for byte, with a table of expected requests. Each operation is called by position
 * from that table; chosen ones are also called through their typed functions and by argument name,
 * and all three forms go through sentBy, which returns the one request that was sent. Other tests
 * feed in arguments that cannot be sent and answers that must be refused. The client state in
 * AppGlobal is shared by the whole run, so init points it at a fresh server and sets the token
 * again before each row. A new operation needs a row in the table and a higher total in
 * everyOperationHasItsRow.
 */
#include "app/app_global.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "api/request_api.h"
#include "test_http_server.h"
#include "wire_envelope.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

#include <memory>

using namespace WireEnvelope;

using SendingCall = std::function<void(ApiCallback)>;
// Lets a SendingCall sit in a QTest data column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(SendingCall)

namespace {
// One operation as it must appear on the wire: the arguments a caller gives, the path, and the
// operation's own keys with their JSON types, written after the application information and
// the token.
struct WireRow
{
    // The key that rowFor searches by, and also the title of the row in wire(), so it must be
    // unique and spelled as the operation is.
    const char *name;
    QVariantList args;
    const char *path;
    const char *own; // single-quoted JSON members
};

// The order of the entries counts, because the expected text is compared as bytes: the ranking row
// expects 'type' before 'sort', while a QVariantMap would sort them the other way round.
ParamMap map(std::initializer_list<QPair<QString, QVariant>> entries)
{
    return ParamMap(entries);
}

// Same as map, wrapped in a QVariant so that it can stand in a list of positional arguments. The
// typed functions take the bare ParamMap.
QVariant mapArg(std::initializer_list<QPair<QString, QVariant>> entries)
{
    return QVariant::fromValue(ParamMap(entries));
}

// Built once and kept for the whole run, so the pointers that rowFor hands out stay valid. Keys
// the caller does not give come from the operation: {3, 2, "0"} for reqApps must go out as
// 'id':3,'page':2,'limit':15,'last_ix':'0'. JSON types are part of the check: reqTopicDetail turns
// the number 8 into the text '8', and reqArticleLikeComment turns the text "9" into the number 9.
const QList<WireRow> &wireTable()
{
    // Stands for an argument the caller leaves out. What is sent instead depends on the operation:
    // 'page':1 for reqCateByIdToList, 'sort':'new' for reqHomePostList, 'post_id':0 for
    // reqJoinClub and an empty text for the key of reqSerieSingleUnlock.
    const QVariant none;
    static const QList<WireRow> rows = {
        {"reqConfig", {}, "/api/home/config", ""},
        {"reqReportLine", {QVariantList{QVariantMap{{"url", "http://a"}, {"code", 0}}}}, "/api/home/domainCheckReport",
         "'list':[{'code':0,'url':'http://a'}]"},
        {"reqAdClickCount", {5, 2}, "/api/home/click_report", "'id':5,'type':2"},
        {"reqOnExchange", {"CDK-1"}, "/api/home/exchange", "'cdk':'CDK-1'"},
        {"reqContactList", {}, "/api/home/getContactList", ""},
        {"reqR2Info", {}, "/api/home/r2upload_info", ""},
        {"reqAppCategory", {}, "/api/app/index", ""},
        {"reqApps", {3, 2, "0"}, "/api/app/list", "'id':3,'page':2,'limit':15,'last_ix':'0'"},
        {"reqHomeCategory", {}, "/api/contents/list_category", ""},
        {"reqHomeCategoryList", {7, 1}, "/api/contents/list_contents", "'mid':7,'page':1"},
        {"reqDetailContent", {12}, "/api/contents/detail_content", "'cid':12"},
        {"reqArticeCollect", {"12"}, "/api/contents/trigger_favorite", "'cid':'12'"},
        {"reqArticeLike", {12}, "/api/contents/trigger_like", "'cid':12"},
        {"reqDetailComment", {12, 2, "88"}, "/api/contents/list_comments_v1", "'cid':12,'page':2,'last_ix':'88'"},
        {"reqReplayList", {12, 5, 1}, "/api/contents/list_reply_comments_v1", "'cid':12,'coid':5,'page':1"},
        {"reqReplayComment", {12, 5, "hi"}, "/api/contents/create_comment", "'cid':12,'coid':5,'text':'hi'"},
        {"reqArticleLikeComment", {"9"}, "/api/contents/like_comment", "'coid':9"},
        {"reqLabelContent", {4, 3}, "/api/contents/list_contents_tag", "'mid':4,'page':3"},
        {"reqPlotDetail", {12}, "/api/contents/bigEvent", "'cid':12"},
        {"reqSearchList", {"abc", 2}, "/api/contents/search", "'kwy':'abc','page':2,'last_ix':'0','limit':15"},
        {"reqPopularSearch", {}, "/api/contents/search_options", "'limit':20"},
        {"reqSerieDetail", {6}, "/api/contents/skits", "'cid':6"},
        {"reqSerieUnlock", {6, "k-0001-series"}, "/api/contents/unlockSkits", "'skits_id':6,'idempotency_key':'k-0001-series'"},
        {"reqSerieSingleUnlock", {61, none}, "/api/contents/unlockEpisode", "'episode_id':61,'idempotency_key':''"},
        {"reqPastList", {"2024-05-01", 1, ""}, "/api/contents/archives_v1", "'date':'2024-05-01','page':1,'last_ix':''"},
        {"reqArticleCollectList", {1, "0"}, "/api/contents/list_my_favorite", "'page':1,'lastIx':'0'"},
        {"mineArticleCommentsList", {2}, "/api/contents/list_my_comments", "'page':2"},
        {"reqRankList", {"/api/rank/by_tab", mapArg({{"type", "day"}, {"sort", 1}}), 2}, "/api/rank/by_tab",
         "'type':'day','sort':1,'page':2,'limit':15"},
        {"reqPreviewContent", {none, "# body", "T"}, "/api/usercontents/preview", "'tags':'','body':'# body','title':'T'"},
        {"reqPostContent", {"a,b", "body", "T", "c.jpg"}, "/api/usercontents/create_update",
         "'tags':'a,b','body':'body','title':'T','cover':'c.jpg'"},
        {"reqPostRecord", {1, 0}, "/api/usercontents/list_usercontents", "'page':1,'status':0"},
        {"reqAllCate", {}, "/api/community/list_cate", ""},
        {"reqCateByIdToList", {3, none}, "/api/community/list_topic", "'cate_id':3,'page':1"},
        {"reqPostUserContent", {8, "Title", "text", 1}, "/api/community/create_post",
         "'topic_id':'8','title':'Title','content':'text','is_subscribe':1"},
        {"reqHomePostList", {1, none, 4, 2}, "/api/community/list_construct",
         "'type':1,'sort':'new','category_id':4,'page':2"},
        {"reqTopicPostList", {8, "hot", 1}, "/api/community/list_topic_post", "'topic_id':8,'cate':'hot','page':1"},
        {"reqTopicDetail", {8}, "/api/community/topic_detail", "'topic_id':'8'"},
        {"reqPostDetailContent", {"55"}, "/api/community/post_detail", "'id':'55'"},
        {"reqPostDetailComment", {55, 1}, "/api/community/post_comments_v1", "'id':'55','page':1,'limit':15"},
        {"reqPostReplayList", {70, 2}, "/api/community/comments_v1", "'comment_id':70,'page':2,'limit':15"},
        {"reqPostReplayComment", {55, 70, "hi", none}, "/api/community/create_comment",
         "'post_id':55,'comment_id':70,'content':'hi','medias':''"},
        {"reqPostLikeComment", {70}, "/api/community/like_comment", "'comment_id':70"},
        {"reqPostCollect", {"55"}, "/api/community/favorite", "'id':'55'"},
        {"reqCommunityLike", {55}, "/api/community/like", "'type':'post','id':55"},
        {"reqSearchPosts", {"cat", 1}, "/api/community/search", "'word':'cat','page':1,'last_ix':'0','limit':15"},
        {"reqPostCollectList", {1, "0"}, "/api/community/list_favorite", "'page':1,'lastIx':'0'"},
        {"reqPostStatusList", {"all", 0, 1}, "/api/community/list_my_new", "'cate':'all','is_subscribe':0,'page':1,'limit':15"},
        {"minePostCommentsList", {1}, "/api/community/list_my_comments", "'page':1"},
        {"reqOthersCenterPost", {1001, 1, "new"}, "/api/community/list_peer_posts",
         "'aff':'1001','page':1,'limit':15,'sort':'new','last_ix':''"},
        {"bogglerScore", {1001, 4.5}, "/api/community/score", "'aff':1001,'score':4.5"},
        {"reqJoinClub", {1001, 1, none, "k-0001-club"}, "/api/postclub/join_club",
         "'post_aff':1001,'type':1,'post_id':0,'idempotency_key':'k-0001-club'"},
        {"reqMineSubscribeList", {1}, "/api/postclub/list_subscribe", "'page':1"},
        {"reqSubscriptSet", {"10", "25", "90"}, "/api/postclub/create_club", "'month':'10','quarter':'25','year':'90'"},
        {"reqUserInfo", {}, "/api/user/userInfo", ""},
        {"reqUpdateUserInfo", {"Ann", none}, "/api/user/updateUserInfo", "'nickname':'Ann','thumb':'','intro':''"},
        {"reqInvitation", {"AB12"}, "/api/user/invitation", "'aff_code':'AB12'"},
        {"reqSerieSubscribe", {}, "/api/user/emailSubscribe", ""},
        {"reqMineFocusList", {1}, "/api/user/list_follows", "'page':1"},
        {"userFollowOrNot", {1001}, "/api/user/toggle_follow", "'aff':1001"},
        {"reqConsumption", {1}, "/api/user/listMoneyDetail", "'last_ix':null,'page':1,'limit':15"},
        {"reqPostContentIncome", {1}, "/api/user/list_income_log", "'page':1"},
        {"getEarnProfitList", {mapArg({{"source", "post"}, {"page", 1}, {"limit", 10}})}, "/api/user/list_income_log",
         "'source':'post','page':1,'limit':10"},
        {"reqClearCached", {}, "/api/user/clear_cached", ""},
        {"reqBloggerInfo", {}, "/api/user/zm_info", ""},
        {"reqCashBankCardList", {mapArg({{"page", 1}, {"limit", 10}})}, "/api/user/list_bankcard", "'page':1,'limit':10"},
        {"reqCashDeleteBankCard", {mapArg({{"id", 3}})}, "/api/user/del_bankcard", "'id':3"},
        {"cashAddBankCard", {mapArg({{"card", "6222"}, {"name", "Ann"}, {"type", "bank"}})}, "/api/user/add_bankcard",
         "'card':'6222','name':'Ann','type':'bank'"},
        {"reqLoginByAccount", {"ann", "secret"}, "/api/account/loginByPassword", "'username':'ann','password':'secret'"},
        {"reqLoginByReg", {"ann", "secret"}, "/api/account/registerByPassword", "'username':'ann','password':'secret'"},
        {"reqEmailCode", {"a@b.c"}, "/api/account/sendEmailCode", "'username':'a@b.c'"},
        {"reqValEmailCode", {"a@b.c", "123456"}, "/api/account/validateEmailCode", "'username':'a@b.c','code':'123456'"},
        {"reqBindEmail", {"a@b.c", "123456"}, "/api/account/bindEmail", "'email':'a@b.c','code':'123456'"},
        {"reqBindReEmail", {"a@b.c", "123456"}, "/api/account/changeEmail", "'email':'a@b.c','code':'123456'"},
        {"reqProductOfVipOrGold", {1}, "/api/order/goodsList", "'type':1"},
        {"reqCreatePaying", {"alipay", 5, "k-0001-order"}, "/api/order/createPaying",
         "'pay_way':'alipay','pay_type':'online','product_id':5,'idempotency_key':'k-0001-order'"},
        {"reqOrderExchange", {5, "k-0001-coins"}, "/api/order/exchange", "'product_id':5,'idempotency_key':'k-0001-coins'"},
        {"reqOrderList", {1, "vip"}, "/api/order/orderList", "'limit':15,'page':1,'type':'vip'"},
        {"reqIncomeApplyWithdraw",
         {mapArg({{"card_id", 3}, {"amount", "100"}, {"withdraw_from", "post"}, {"idempotency_key", "k-0001-cash"}})},
         "/api/order/withdraw", "'card_id':3,'amount':'100','withdraw_from':'post','idempotency_key':'k-0001-cash'"},
        {"reqCashWithdrawList", {mapArg({{"page", 1}, {"limit", 10}, {"status", 1}})}, "/api/order/listWithdraw",
         "'page':1,'limit':10,'status':1"},
        {"reqCashWithdrawRule", {"post"}, "/api/withdraw/index", "'from_log':'post'"},
        {"reqSystemNotice", {}, "/api/message/getUnreadCount", ""},
        {"mineUserResetUnreadMsg", {}, "/api/message/reset_unread_msg", ""},
        {"reqSendContent", {"help me", 1}, "/api/message/feeding", "'content':'help me','type':1,'helpType':0"},
        {"reqChatList", {1}, "/api/message/feedback", "'page':1"},
    };
    return rows;
}

// Gives nullptr for an unknown name, which everyOperationHasItsRow uses to find operations without
// a row. The other tests use the result unchecked, so a name in their data must be in the table.
const WireRow *rowFor(const QString &name)
{
    for (const WireRow &row : wireTable()) {
        if (name == QLatin1String(row.name))
            return &row;
    }
    return nullptr;
}

// What init serves on every path of the table. It has no data member, so the operations must
// accept a successful answer without one.
const QByteArray okAnswer = sealedAnswer(jsonText("{'status':1,'msg':'ok'}"));
} // namespace

// One client lives as long as the test run, while each row gets a server of its own. QTest calls
// init and cleanup around every row of a data-driven test, not just around the slot as a whole.
class TestCatalogue : public QObject
{
    Q_OBJECT

    std::unique_ptr<ClientFixture> m_client;
    // Replaced for each row, so its list of requests holds nothing from an earlier row.
    std::unique_ptr<TestHttpServer> m_server;

    // What every request carries before the operation's own keys.
    QByteArray requestPrefix() const
    {
        // The closing brace is cut off so that more members can follow: {"a":1} becomes
        // {"a":1,"token":"wire-token" and expectedJson closes it again. The application
        // information must have at least one member, or the text would start with a brace and a
        // comma.
        QByteArray info = AppGlobal::appinfo.toJson();
        info.chop(1);
        return info + jsonText(",'token':'wire-token'");
    }
    QByteArray expectedJson(const char *own) const
    {
        // An operation without keys of its own adds no comma, since a trailing one would not be
        // valid JSON and could not match what is sent.
        return requestPrefix() + (*own ? "," + jsonText(own) : QByteArray()) + "}";
    }
    // Takes its paths from the table, so a new row is served without further work. Two rows may
    // share a path, as reqPostContentIncome and getEarnProfitList do; they get the same answer, so
    // it does not matter which is registered last.
    void answerEveryPath(const QByteArray &body, int status = 200)
    {
        for (const WireRow &row : wireTable())
            m_server->on(QStringLiteral("/api.php") + QLatin1String(row.path), TestHttpServer::Response{status, body});
    }
    // The JSON of the one request the call sent to path, or an empty text when it sent none.
    QByteArray sentBy(const SendingCall &call, const QString &path, ApiReply *reply)
    {
        // Remembering the count lets the code below look at the requests of this call alone.
        // Trouble is returned as plain words in place of the JSON, so the caller's QCOMPARE fails
        // and prints them.
        const qsizetype before = m_server->requests().size();
        Awaiter<ApiReply> awaiter;
        call(awaiter.callback());
        // The answer never arrives inside the call.
        if (awaiter.calls() != 0)
            return "answered inside the call";
        // Waits even when the operation is expected to send nothing, because the callback must
        // come in that case too, with an empty reply.
        if (!awaiter.wait())
            return "no answer";
        *reply = awaiter.value();
        // The reply has been handed over before this point, so a caller can examine it even when
        // no request was sent.
        const auto sent = m_server->requests().mid(before);
        if (sent.isEmpty())
            return {};
        // A second request is an error as well, even to the right path, so an operation that sends
        // twice does not pass.
        if (sent.size() != 1 || sent.first().path != QStringLiteral("/api.php") + path)
            return "sent elsewhere: " + sent.first().path.toUtf8();
        return sentJson(sent.first().body);
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
    }
    void cleanupTestCase()
    {
        m_client.reset();
    }
    void init()
    {
        m_server = std::make_unique<TestHttpServer>();
        // The client's base address ends in "/api.php", and answerEveryPath puts the same text
        // before each path; the two must agree or no request finds its answer.
        AppGlobal::currentLine = m_server->url("/api.php");
        // Has to be the same text as in requestPrefix, as every expected request carries it.
        AppGlobal::appBox->put("vexa_token", QStringLiteral("wire-token"));
        answerEveryPath(okAnswer);
    }
    void cleanup()
    {
        m_server.reset();
    }

    // Checks both directions: each operation has a row, and each row has an operation. A row left
    // behind after an operation was removed or renamed therefore fails too.
    void everyOperationHasItsRow()
    {
        QSet<QString> declared;
        for (const ApiOperation *operation : ApiCatalogue::all()) {
            QVERIFY2(!declared.contains(operation->name()), qPrintable("twice: " + operation->name()));
            declared.insert(operation->name());
            QVERIFY2(rowFor(operation->name()), qPrintable("no wire row for " + operation->name()));
            // Compares pointers, so a search by name must lead to the very object that is in the
            // list and not to a copy or a namesake.
            QCOMPARE(ApiCatalogue::find(operation->name()), operation);
        }
        for (const WireRow &row : wireTable())
            QVERIFY2(declared.contains(QLatin1String(row.name)), row.name);
        // A fixed total, so that an operation cannot vanish together with its row unnoticed.
        // Change it whenever one is added or removed.
        QCOMPARE(declared.size(), 84);
    }

    // The row carries the name alone and wire() looks up the rest, so WireRow need not be known to
    // Qt's type system. One operation can be run by itself as wire:reqApps.
    void wire_data()
    {
        QTest::addColumn<QString>("name");
        for (const WireRow &row : wireTable())
            QTest::newRow(row.name) << QString::fromLatin1(row.name);
    }
    void wire()
    {
        QFETCH(QString, name);
        const WireRow *row = rowFor(name);
        const ApiOperation *operation = ApiCatalogue::find(name);
        QVERIFY(operation);
        ApiReply reply;
        // The null context means that no object's lifetime limits the callback; sentBy waits for
        // it before the awaiter goes away.
        const QByteArray sent = sentBy([&](ApiCallback done) { operation->call(row->args, nullptr, done); },
                                       QLatin1String(row->path), &reply);
        QCOMPARE(sent, expectedJson(row->own));
        QVERIFY(reply.has_value());
        // Status and message are those of okAnswer, which shows that the answer came back through
        // the client and was not made up on the way.
        QCOMPARE(reply->status, 1);
        QCOMPARE(reply->msg, QStringLiteral("ok"));
    }

    // The typed form that C++ pages use sends exactly what the table says.
    void typedCalls_data()
    {
        // The operation's name has its own column because a row's title may say more, as in
        // "reqCateByIdToList without page".
        QTest::addColumn<QString>("name");
        QTest::addColumn<SendingCall>("call");
        QTest::newRow("reqSearchList") << "reqSearchList" << SendingCall([](ApiCallback d) { reqSearchList("abc", 2, nullptr, d); });
        // The empty braces leave the page out, and the table expects 'page':1, just as it does for
        // an invalid QVariant in the positional form.
        QTest::newRow("reqCateByIdToList without page")
            << "reqCateByIdToList" << SendingCall([](ApiCallback d) { reqCateByIdToList(3, {}, nullptr, d); });
        QTest::newRow("reqConsumption") << "reqConsumption" << SendingCall([](ApiCallback d) { reqConsumption(1, nullptr, d); });
        QTest::newRow("reqJoinClub without post") << "reqJoinClub" << SendingCall([](ApiCallback d) { reqJoinClub(1001, 1, {}, "k-0001-club", nullptr, d); });
        QTest::newRow("reqRankList") << "reqRankList" << SendingCall([](ApiCallback d) {
            // The map's entries come first in the request and 'page' and 'limit' after them, as
            // the table has it for the positional call.
            reqRankList("/api/rank/by_tab", map({{"type", "day"}, {"sort", 1}}), 2, nullptr, d);
        });
        QTest::newRow("getEarnProfitList") << "getEarnProfitList" << SendingCall([](ApiCallback d) {
            getEarnProfitList(map({{"source", "post"}, {"page", 1}, {"limit", 10}}), nullptr, d);
        });
        QTest::newRow("reqUpdateUserInfo") << "reqUpdateUserInfo" << SendingCall([](ApiCallback d) { reqUpdateUserInfo("Ann", {}, nullptr, d); });
        // Pages hand on identifiers straight from an answer's JSON.
        QTest::newRow("reqDetailContent with a JSON value")
            << "reqDetailContent" << SendingCall([](ApiCallback d) { reqDetailContent(QJsonValue(12), nullptr, d); });
        QTest::newRow("bogglerScore") << "bogglerScore" << SendingCall([](ApiCallback d) { bogglerScore(1001, 4.5, nullptr, d); });
    }
    void typedCalls()
    {
        QFETCH(QString, name);
        QFETCH(SendingCall, call);
        const WireRow *row = rowFor(name);
        ApiReply reply;
        // Uses the same table row as wire(), so the typed and the positional form cannot drift
        // apart. The arguments in typedCalls_data must therefore mean the same as those in the
        // table.
        QCOMPARE(sentBy(call, QLatin1String(row->path), &reply), expectedJson(row->own));
        QVERIFY(reply.has_value());
    }

    // Arguments that cannot be sent as declared stop the operation before anything is sent.
    void unsendableArgumentsSendNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("args");
        // An invalid QVariant is fine where the operation has a fallback, but 'id' of the click
        // report has none, so the operation must stop.
        QTest::newRow("click report without id") << "reqAdClickCount" << QVariantList{QVariant(), 2};
        // This QVariant is valid and holds a null pointer, unlike the invalid one in the row
        // before; both must count as missing.
        QTest::newRow("click report with null type") << "reqAdClickCount" << QVariantList{5, QVariant::fromValue(nullptr)};
        QTest::newRow("number given a word") << "reqOrderExchange" << QVariantList{"five", "k-0001-coins"};
        // The text "9" is accepted for this same key in the wire table, so what is refused is a
        // value that is not whole, not a value of another type. The score of bogglerScore may be
        // 4.5.
        QTest::newRow("number given a fraction") << "reqArticleLikeComment" << QVariantList{1.5};
        QTest::newRow("text given a map") << "reqSearchList" << QVariantList{QVariantMap{{"a", 1}}, 1};
        // The ranking operation takes its path from the caller, so without one there is no address
        // to send to.
        QTest::newRow("ranking without a path") << "reqRankList" << QVariantList{QVariant(), mapArg({}), 1};
        QTest::newRow("caller's map that is not a map") << "reqCashBankCardList" << QVariantList{"page=1"};
    }
    void unsendableArgumentsSendNothing()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, args);
        const ApiOperation *operation = ApiCatalogue::find(name);
        // Starts out filled on purpose. The check for an empty reply below then proves that the
        // callback really delivered one, where an ApiReply left at its default would be empty from
        // the start.
        ApiReply reply = ResponseModel();
        const QByteArray sent = sentBy([&](ApiCallback done) { operation->call(args, nullptr, done); },
                                       rowFor(name)->path, &reply);
        // An empty text also says that the callback came, and came after the call had returned,
        // since sentBy reports either failure in words.
        QCOMPARE(sent, QByteArray());
        QVERIFY(!reply.has_value());
        QVERIFY(m_server->requests().isEmpty());
    }

    void callsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QByteArray>("own");
        // A QVariantMap keeps its keys sorted, so the order in which the caller writes them is
        // lost and the expected order is the operation's own.
        QTest::newRow("named in any order") << "reqSearchList" << QVariantMap{{"page", 2}, {"kwy", "abc"}}
                                            << QByteArray("'kwy':'abc','page':2,'last_ix':'0','limit':15");
        QTest::newRow("fallback for what is not named") << "reqHomePostList"
                                                        << QVariantMap{{"type", 1}, {"category_id", 4}, {"page", 2}}
                                                        << QByteArray("'type':1,'sort':'new','category_id':4,'page':2");
        // The key is still sent, with null as its value. This differs from a missing 'id' in
        // reqAdClickCount, which stops the request.
        QTest::newRow("held value not named is null") << "reqDetailContent" << QVariantMap{} << QByteArray("'cid':null");
        // The map itself is sorted as extra, limit, page, source. The keys the operation names
        // must come first in its order, and one it does not know is kept and goes last.
        QTest::newRow("caller's map in the order the operation names")
            << "getEarnProfitList" << QVariantMap{{"limit", 10}, {"page", 1}, {"source", "post"}, {"extra", true}}
            << QByteArray("'source':'post','page':1,'limit':10,'extra':true");
        // 'api_list' becomes the path and does not appear in the request, while the entries of
        // 'params_list' are spread out in it before 'page' and 'limit'.
        QTest::newRow("ranking tab") << "reqRankList"
                                     << QVariantMap{{"api_list", "/api/rank/by_tab"}, {"params_list", QVariantMap{{"sort", 1}}}, {"page", 3}}
                                     << QByteArray("'sort':1,'page':3,'limit':15");
    }
    void callsByName()
    {
        QFETCH(QString, name);
        QFETCH(QVariantMap, args);
        QFETCH(QByteArray, own);
        const ApiOperation *operation = ApiCatalogue::find(name);
        ApiReply reply;
        // The table row supplies the path alone here; its keys belong to other arguments, so the
        // expected ones come from the data.
        const QByteArray sent = sentBy([&](ApiCallback done) { operation->callNamed(args, nullptr, done); },
                                       rowFor(name)->path, &reply);
        QCOMPARE(sent, expectedJson(own.constData()));
    }

    // The last column says whether the caller gets a reply at all. A refusal by the server is
    // still a reply, while a failed HTTP status or a body of the wrong shape gives an empty one.
    void answers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("wrapper");
        QTest::addColumn<bool>("yields");
        QTest::newRow("refusal is handed on") << "reqSearchList" << 200 << jsonText("{'status':0,'msg':'too short'}") << true;
        // How 'data' is checked depends on the operation: a list of mixed values passes here,
        // while reqConfig must refuse a list.
        QTest::newRow("list data kept as it is") << "reqDetailContent" << 200 << jsonText("{'status':1,'msg':'','data':[1,{'a':2}]}") << true;
        // The body claims success, so this row shows that the HTTP status decides first.
        QTest::newRow("status 500") << "reqDetailContent" << 500 << jsonText("{'status':1}") << false;
        QTest::newRow("status as text") << "reqHomeCategory" << 200 << jsonText("{'status':'1'}") << false;
        QTest::newRow("configuration of the wrong type") << "reqConfig" << 200 << jsonText("{'status':1,'data':{'config':'x'}}") << false;
        QTest::newRow("configuration that is a list") << "reqConfig" << 200 << jsonText("{'status':1,'data':[]}") << false;
        QTest::newRow("user with text money") << "reqUserInfo" << 200 << jsonText("{'status':1,'data':{'money':'5'}}") << false;
        QTest::newRow("notice entry without id") << "reqSystemNotice" << 200
                                                 << jsonText("{'status':1,'data':{'feed':{'question':'q'}}}") << false;
        // A refusal needs no user data, so the check that rejects money given as text must not
        // stop it, and the server's message reaches the caller.
        QTest::newRow("user refusal without data") << "reqUserInfo" << 200 << jsonText("{'status':0,'msg':'no'}") << true;
    }
    void answers()
    {
        QFETCH(QString, name);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, wrapper);
        QFETCH(bool, yields);
        // Puts this row's answer in place of the one from init, so it has to come before the call.
        answerEveryPath(sealedAnswer(wrapper), httpStatus);
        const WireRow *row = rowFor(name);
        ApiReply reply;
        sentBy([&](ApiCallback done) { ApiCatalogue::find(name)->call(row->args, nullptr, done); },
               QLatin1String(row->path), &reply);
        // Must come before the comparison below, which reads the reply and may do so only when
        // there is one.
        QCOMPARE(reply.has_value(), yields);
        // Both sides go through Qt's JSON writer, so spacing and key order do not matter. The
        // whole answer is compared, so a refusal without 'data' must not gain one on the way.
        if (yields)
            QCOMPARE(QJsonDocument(reply->toJson()).toJson(QJsonDocument::Compact),
                     QJsonDocument::fromJson(wrapper).toJson(QJsonDocument::Compact));
    }

    void unsendableCallbackDroppedWithItsContext()
    {
        auto page = std::make_unique<QObject>();
        bool called = false;
        // The missing 'id' makes this call fail without a request, so its callback is still
        // waiting when the call returns.
        reqAdClickCount({}, 2, page.get(), [&](const ApiReply &) { called = true; });
        // The page has to go before the event loop runs again; after the wait the callback would
        // already have been delivered.
        page.reset();
        // Runs the event loop for 50 ms, time enough for a waiting callback to fire if it had not
        // been dropped with the page.
        QTest::qWait(50);
        QVERIFY(!called);
    }
};

// Gives the tests a QCoreApplication, whose event loop the server, the client and the delayed
// callbacks need; no display is required.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
