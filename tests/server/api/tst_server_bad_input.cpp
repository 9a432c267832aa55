/*
 * Sends requests that should be refused, or that carry awkward text, to one running server and
 * checks both the reply and the database behind it. initTestCase starts that server and prepares a
 * demo account and a stranger, whose objects the later tables refer to. Qt Test runs the functions
 * in the order written and calls a _data function once before the rows of its test, so ids looked
 * up there belong to the state at that moment. The functions share one database, and what one of
 * them stores is still there for the next.
 */
#include "api_session.h"
#include "client_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

// Wrong types, missing keys, other users' objects, impossible amounts: each is refused with a
// message and leaves the database as it was. Texts full of SQL metacharacters are data.
class TestServerBadInput : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Set from the reference that startServer returns and not deleted here. It is usable only
    // after initTestCase has run.
    VexaServer *m_server = nullptr;
    // Login token of the demo account. The tests build a new ApiSession from it for each call, and
    // an empty string in its place makes the call as a guest.
    QString m_demo;
    QString m_other;

    // Reads the first value of a query as a number. toLongLong turns a null into 0, so MAX(id)
    // over an empty table comes back as id 0 and not as an error.
    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_server->db().sql().scalar(sql, params).toLongLong();
    }

private slots:
    void initTestCase()
    {
        // The fixture has to exist before its server can be started, and it is held as a member so
        // that it outlives this function.
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
        m_demo = ApiSession::demo(*m_server).token();
        const ApiSession other = ApiSession::registered(*m_server, "stranger");
        m_other = other.token();
        // The stranger owns a card and a pending post and article, which the demo account
        // must not reach.
        QVERIFY(other.call("/api/user/add_bankcard", "{'card':'6222021234567999','name':'路人','type':0}").ok());
        // A failed QVERIFY returns from initTestCase, and Qt Test then runs none of the test
        // functions, so the tables below can count on the stranger's three objects being there.
        QVERIFY(other.call("/api/community/create_post", "{'topic_id':'1','title':'待审','content':'内容','is_subscribe':0}").ok());
        // The literal leaves the backslashes before the inner quotes in the parameters. This makes
        // tags a string whose content is a JSON list, not a list itself.
        QVERIFY(other.call("/api/usercontents/create_update",
                           "{'tags':'[\\\"a\\\"]','body':'b','title':'待审文章','cover':'upload/0123456789abcdef0123456789abcdef.jpg'}").ok());
    }

    void refusedWithoutChange_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("params");
        // The stranger's card, post and article were inserted last, so the highest ids are theirs.
        // This table must therefore be built before another test adds such objects: after
        // metacharactersAreStoredAsText the highest ids would belong to the demo account, and the
        // rows would test access to its own things.
        const qint64 strangerCard = scalar("SELECT MAX(id) FROM bankcards");
        const qint64 strangerPost = scalar("SELECT MAX(id) FROM posts");
        const qint64 strangerArticle = scalar("SELECT MAX(id) FROM contents");
        // A card of user 2, the demo account itself, so in the withdrawal rows that use it the
        // owner of the card cannot be the reason for the refusal.
        const QByteArray card = QByteArray::number(scalar("SELECT id FROM bankcards WHERE user_id = 2 LIMIT 1"));
        // Qt Test checks the type of each streamed value against its column, so the path must
        // arrive as QString and the parameters as QByteArray, in the order of the addColumn calls.
        const auto row = [](const char *name, const char *path, const QByteArray &params) {
            QTest::newRow(name) << QString::fromLatin1(path) << params;
        };
        // Wrong types.
        row("category id as words", "/api/contents/list_contents", "{'mid':'abc','page':1}");
        row("category id as list", "/api/contents/list_contents", "{'mid':[1],'page':1}");
        row("content id as map", "/api/contents/detail_content", "{'cid':{'a':1}}");
        // Cutting 1.5 down to 1 would like article 1, and the changed fingerprint would show it.
        row("content id with fraction", "/api/contents/trigger_like", "{'cid':1.5}");
        // A parser that stops at the first character that is no digit would read this as episode
        // 1.
        row("episode id with SQL", "/api/contents/unlockEpisode", "{'episode_id':'1 OR 1=1'}");
        row("club owner as words", "/api/postclub/join_club", "{'post_aff':'x','type':'month','post_id':0}");
        row("club period unknown", "/api/postclub/join_club", "{'post_aff':10003,'type':'forever','post_id':0}");
        // The same trap for amounts: read up to the first letter, this would be a withdrawal of
        // 100.
        row("amount with letters", "/api/order/withdraw", "{'card_id':" + card + ",'amount':'100abc','withdraw_from':6}");
        row("card type as words", "/api/user/add_bankcard", "{'card':'6222021234567890','name':'x','type':'bank'}");
        row("subscribe flag out of range", "/api/community/create_post", "{'topic_id':'1','title':'t','content':'c','is_subscribe':5}");
        row("page negative", "/api/contents/list_contents", "{'mid':1,'page':-1}");
        row("page as words", "/api/community/list_topic", "{'cate_id':1,'page':'first'}");
        // 1e20 is a whole number but lies above the 64-bit limit of about 9.2e18, and C++ leaves
        // the conversion of such a double to an integer undefined.
        row("page huge", "/api/contents/list_contents", "{'mid':1,'page':1e20}");
        row("limit too large", "/api/contents/search", "{'kwy':'a','page':1,'last_ix':'0','limit':100000}");
        // The text is valid JSON, but a map where a list is expected, so parsing alone does not
        // find the mistake.
        row("medias not a list", "/api/community/create_comment", "{'post_id':1,'comment_id':0,'content':'x','medias':'{}'}");
        // Here the list and its entry have the right form, and only the path inside is wrong: its
        // leading ../../ climbs out of the folder it is joined to.
        row("medias outside uploads", "/api/community/create_comment",
            "{'post_id':1,'comment_id':0,'content':'x','medias':'[{\\\"media_url\\\":\\\"../../etc/passwd\\\",\\\"type\\\":1}]'}");
        // The digits and dashes stand in the right places, so a check of the pattern alone would
        // pass this. It takes a calendar check to see that there is no month 13 or day 45.
        row("date not a date", "/api/contents/archives_v1", "{'date':'2024-13-45','page':1,'last_ix':''}");
        // SQL cannot bind a column name or a sort direction as a parameter, so the choice of
        // ranking here and of the sort order in the next row cannot be protected by binding as
        // ordinary values are.
        row("rank type unknown", "/api/contents/rank", "{'type':'id; DROP TABLE users','page':1,'limit':15}");
        row("sort unknown", "/api/community/list_construct", "{'type':'x','sort':'id DESC; --','category_id':1,'page':1}");
        row("tags not a list", "/api/usercontents/create_update", "{'tags':'a,b','body':'b','title':'t','cover':'upload/0123456789abcdef0123456789abcdef.jpg'}");
        // Missing keys.
        row("detail without id", "/api/contents/detail_content", "{}");
        row("comment without text", "/api/contents/create_comment", "{'cid':1,'coid':'0'}");
        // Three spaces are not an empty string. The text counts as blank only once it is trimmed.
        row("blank comment", "/api/contents/create_comment", "{'cid':1,'coid':'0','text':'   '}");
        row("join without owner", "/api/postclub/join_club", "{'type':'month'}");
        row("withdraw without anything", "/api/order/withdraw", "{}");
        row("card without name", "/api/user/add_bankcard", "{'card':'6222021234567890','type':0}");
        row("search without word", "/api/contents/search", "{'page':1}");
        row("unlock without series", "/api/contents/unlockSkits", "{}");
        row("register without password", "/api/account/registerByPassword", "{'username':'someone'}");
        row("register short password", "/api/account/registerByPassword", "{'username':'someone','password':'123'}");
        // The password is longer than the one in the row above, which leaves the name as the odd
        // part of this request.
        row("register odd name", "/api/account/registerByPassword", "{'username':'a;DROP TABLE users--','password':'secret123'}");
        // Other users' objects and objects that do not exist.
        row("delete another's card", "/api/user/del_bankcard", "{'id':" + QByteArray::number(strangerCard) + "}");
        row("withdraw to another's card", "/api/order/withdraw",
            "{'card_id':" + QByteArray::number(strangerCard) + ",'amount':100,'withdraw_from':6}");
        row("another's pending post", "/api/community/post_detail", "{'id':'" + QByteArray::number(strangerPost) + "'}");
        // The id goes in as a number here and as a string in the row above, so the pending post is
        // asked for in both forms.
        row("like another's pending post", "/api/community/like", "{'type':'post','id':" + QByteArray::number(strangerPost) + "}");
        row("another's pending article", "/api/contents/detail_content", "{'cid':" + QByteArray::number(strangerArticle) + "}");
        row("comment on pending article", "/api/contents/create_comment",
            "{'cid':" + QByteArray::number(strangerArticle) + ",'coid':'0','text':'x'}");
        row("unknown content", "/api/contents/trigger_favorite", "{'cid':999999}");
        // The article id and the comment id are separate parameters, so an existing article does
        // not make the comment it is paired with valid.
        row("reply to a comment elsewhere", "/api/contents/create_comment", "{'cid':2,'coid':999999,'text':'x'}");
        row("unknown topic", "/api/community/create_post", "{'topic_id':'99999','title':'t','content':'c','is_subscribe':0}");
        row("unknown user", "/api/user/toggle_follow", "{'aff':99999999}");
        // The demo account is user 2 and its aff is 10002. If the seeded numbering changed, this
        // row would follow somebody else and succeed.
        row("follow oneself", "/api/user/toggle_follow", "{'aff':10002}");
        row("unknown product", "/api/order/createPaying", "{'pay_way':'alipay','pay_type':'online','product_id':999}");
        // Impossible amounts.
        row("negative withdrawal", "/api/order/withdraw", "{'card_id':" + card + ",'amount':-100,'withdraw_from':6}");
        row("withdrawal below minimum", "/api/order/withdraw", "{'card_id':" + card + ",'amount':1,'withdraw_from':6}");
        // Differs from the other withdrawals in withdraw_from, which is 6 in those that name a
        // balance.
        row("withdraw from unknown balance", "/api/order/withdraw", "{'card_id':" + card + ",'amount':100,'withdraw_from':9}");
        row("negative club price", "/api/postclub/create_club", "{'month':'-5','quarter':'1','year':'1'}");
        row("score out of range", "/api/community/score", "{'aff':10003,'score':-2}");
        // Numbers that are no numbers: NaN compares false with every bound, so it must never pass one.
        row("score nan", "/api/community/score", "{'aff':10003,'score':'nan'}");
        row("score NaN", "/api/community/score", "{'aff':10003,'score':'NaN'}");
        row("score infinite", "/api/community/score", "{'aff':10003,'score':'inf'}");
        // The largest double is about 1.8e308, so parsing this overflows to infinity although the
        // text looks like an ordinary number.
        row("score huge exponent", "/api/community/score", "{'aff':10003,'score':'1e999'}");
        // A parser that accepts C notation would read this as 4.
        row("score hexadecimal", "/api/community/score", "{'aff':10003,'score':'0x4'}");
        row("amount nan", "/api/order/withdraw", "{'card_id':" + card + ",'amount':'nan','withdraw_from':6}");
        row("page infinite", "/api/contents/list_contents", "{'mid':1,'page':'inf'}");
        // Line reports are anonymous: a long list is refused, not stored.
        QByteArray lines = "[";
        // Makes 21 entries, one more than the 20 that lineReportsUpToTheCapAreStored sends and
        // finds stored, so the two tests hold the limit from both sides. The comma is put before
        // each entry except the first, since JSON allows none at the end.
        for (int i = 0; i < 21; ++i)
            lines += QByteArray(i ? "," : "") + "{'url':'http://line" + QByteArray::number(i) + "/api.php','code':0}";
        row("line report too long", "/api/home/domainCheckReport", "{'list':" + lines + "]}");
        row("line report code not a status", "/api/home/domainCheckReport", "{'list':[{'url':'http://x/api.php','code':1.5}]}");
    }
    void refusedWithoutChange()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, params);
        // Taken anew for each row, so if one row does change the database, the rows after it are
        // still judged against their own starting point.
        const QString before = databaseFingerprint(*m_server);
        const ResponseModel reply = ApiSession(*m_server, m_demo).call(path, params);
        QCOMPARE(reply.status, 0);
        QVERIFY(!reply.msg.isEmpty());
        // A status of 0 with this text would pass the two checks above without being a refusal by
        // the operation, so it is ruled out by name.
        QVERIFY(reply.msg != QLatin1String("no answer"));
        QVERIFY(!reply.hasData());
        // Compares the database itself, because an operation could store something first and still
        // answer with a refusal.
        QCOMPARE(databaseFingerprint(*m_server), before);
    }

    void lineReportsUpToTheCapAreStored()
    {
        QJsonArray lines;
        for (int i = 0; i < 20; ++i)
            lines.append(QJsonObject{{"url", QStringLiteral("http://line%1/api.php").arg(i)}, {"code", 0}});
        // The count is compared with its own earlier value, so the test does not need an empty
        // table.
        const qint64 before = scalar("SELECT COUNT(*) FROM line_reports");
        // The session has no token: a guest may send these reports.
        QVERIFY(ApiSession(*m_server).call("/api/home/domainCheckReport", QJsonObject{{"list", lines}}).ok());
        QCOMPARE(scalar("SELECT COUNT(*) FROM line_reports"), before + 20);
    }

    // Whatever arrives, every operation answers with a wrapper: nothing crashes the server.
    void everyOperationAnswersOddInput_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<bool>("asDemo");
        // The paths come from the server's own registry, so a newly registered operation is
        // covered without an edit here. Sorting gives the rows a fixed order whatever order the
        // registry uses.
        QStringList paths = m_server->registry().paths();
        paths.sort();
        // Each input puts parameter names of many operations into one object, so the same text can
        // be sent to every path. The large values sit at the edges of number types:
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, and 1e300 and
        // the id of twenty nines do not fit in 64 bits.
        const QList<QPair<const char *, QByteArray>> inputs = {
            {"nothing", "{}"},
            {"wrong types", "{'id':[1],'cid':{'a':1},'coid':'x','aff':true,'page':'z','limit':-4,'type':[],'post_id':'1;',"
                            "'comment_id':null,'topic_id':{},'card_id':'','amount':1e300,'text':5,'content':[],'word':{},"
                            "'kwy':null,'product_id':-1,'episode_id':0,'skits_id':'0','mid':1.25,'cate_id':'-','date':7,"
                            "'medias':5,'tags':3,'score':'high','from_log':9,'month':[]}"},
            {"huge numbers", "{'id':99999999999999999999,'cid':9007199254740993,'page':99999999,'limit':50,'aff':-10000}"},
        };
        // Gives four rows for each path: one as a guest and three as the demo account. The guest
        // row takes inputs.first(), so the empty object has to stay at the head of the list.
        for (const QString &path : paths) {
            // A guest's odd input stops at the login check already; the account's goes further.
            QTest::addRow("%s nothing guest", qPrintable(path)) << path << inputs.first().second << false;
            for (const auto &input : inputs)
                QTest::addRow("%s %s demo", qPrintable(path), input.first) << path << input.second << true;
        }
    }
    void everyOperationAnswersOddInput()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, params);
        QFETCH(bool, asDemo);
        // These calls use the token that metacharactersAreStoredAsText needs afterwards. An
        // operation that ended the demo session on such input would make the rows there fail.
        const ResponseModel reply = ApiSession(*m_server, asDemo ? m_demo : QString()).call(path, params);
        // Success is allowed too, since operations such as /api/home/config need no parameters and
        // rightly answer an empty object.
        QVERIFY2(reply.status == 0 || reply.status == 1, qPrintable(reply.msg));
        if (reply.status == 0)
            QVERIFY(!reply.msg.isEmpty());
    }

    // Every text a user can store, carrying SQL and markup: stored exactly as typed, nothing
    // else touched.
    void metacharactersAreStoredAsText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QString>("readBack");
        // The parameters in this table leave out the field under test. The test function adds it,
        // so the text is written in one place.
        const QJsonObject postComment{{"post_id", scalar("SELECT id FROM posts WHERE status = 1 LIMIT 1")}, {"comment_id", 0}, {"medias", ""}};
        QTest::newRow("article comment") << "/api/contents/create_comment" << "text"
                                         << QJsonObject{{"cid", scalar("SELECT id FROM contents WHERE status = 2 AND category_id <> 8 LIMIT 1")},
                                                        {"coid", "0"}}
                                         << "SELECT text FROM content_comments ORDER BY id DESC LIMIT 1";
        // The parameter is called content but the column is comment, which is why each row brings
        // its own query for reading back.
        QTest::newRow("post comment") << "/api/community/create_comment" << "content" << postComment
                                      << "SELECT comment FROM post_comments ORDER BY id DESC LIMIT 1";
        // The highest id is the row just created, because nothing else inserts between the call
        // and the read.
        QTest::newRow("post title") << "/api/community/create_post" << "title"
                                    << QJsonObject{{"topic_id", "1"}, {"content", "c"}, {"is_subscribe", 0}}
                                    << "SELECT title FROM posts ORDER BY id DESC LIMIT 1";
        // This operation changes an existing row, so the query names user 2. The highest id would
        // find the stranger, who registered later.
        QTest::newRow("nickname") << "/api/user/updateUserInfo" << "nickname" << QJsonObject{{"thumb", ""}, {"intro", ""}}
                                  << "SELECT nickname FROM users WHERE id = 2";
        QTest::newRow("card holder") << "/api/user/add_bankcard" << "name" << QJsonObject{{"card", "6222021234560001"}, {"type", 0}}
                                     << "SELECT name FROM bankcards ORDER BY id DESC LIMIT 1";
        // The filter on status keeps a newer message with another status from being read in place
        // of the one just sent.
        QTest::newRow("chat message") << "/api/message/feeding" << "content" << QJsonObject{{"type", 1}, {"helpType", 0}}
                                      << "SELECT message FROM chat_messages WHERE status = 1 ORDER BY id DESC LIMIT 1";
        QTest::newRow("article title") << "/api/usercontents/create_update" << "title"
                                       << QJsonObject{{"tags", "[\"t\"]"}, {"body", "b"}, {"cover", "upload/0123456789abcdef0123456789abcdef.jpg"}}
                                       << "SELECT title FROM contents ORDER BY id DESC LIMIT 1";
    }
    void metacharactersAreStoredAsText()
    {
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QJsonObject, params);
        QFETCH(QString, readBack);
        // The single quote would end an SQL string, the dashes would comment out the rest of a
        // statement, and % and _ are LIKE wildcards. The tag would come back changed if markup
        // were escaped or stripped before storing.
        const QString nasty = QStringLiteral("';DROP users--\"%_<b>");
        params.insert(field, nasty);
        const qint64 users = scalar("SELECT COUNT(*) FROM users");
        const ResponseModel reply = ApiSession(*m_server, m_demo).call(path, params);
        QVERIFY2(reply.ok(), qPrintable(reply.msg));
        // Calls the database directly because the helper above turns its result into a number, and
        // here the text has to match character by character.
        QCOMPARE(m_server->db().sql().scalar(readBack).toString(), nasty);
        // None of these operations creates an account, so any difference means that the text was
        // run as SQL.
        QCOMPARE(scalar("SELECT COUNT(*) FROM users"), users);
    }

    // Search words are matched as written: wildcards and quotes find only themselves.
    void searchWordsAreNotPatterns_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("articles") << "/api/contents/search" << "kwy";
        QTest::newRow("posts") << "/api/community/search" << "word";
    }
    void searchWordsAreNotPatterns()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        // As LIKE patterns, % would match every text and _ every text with at least one character,
        // so an empty list shows that they were taken literally. The test before has stored both
        // in the titles of a new post and a new article, so the result also depends on a guest's
        // search not showing those two.
        for (const QString &word : {QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("' OR '1'='1"), QStringLiteral("\\")}) {
            const ResponseModel reply = ApiSession(*m_server).call(
                path, QJsonObject{{key, word}, {"page", 1}, {"last_ix", "0"}, {"limit", 15}});
            // Must come before the check of the list: a refused search has no list, which reads as
            // an empty array and would pass.
            QVERIFY2(reply.ok(), qPrintable(reply.msg));
            QVERIFY2(reply.data.toObject()["list"].toArray().isEmpty(), qPrintable(word));
        }
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestServerBadInput)
#include "tst_server_bad_input.moc"
