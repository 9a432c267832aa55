/*
 * Feeds JSON to the record classes and checks what they accept, which defaults they fill in and
 * what they write back. Rows name a record as text; a lookup table turns the name into a function
 * that parses an object and writes it out again, and a partial comparison checks the result. Two
 * further tests send a user and a configuration through a variant map and back. Input is written
 * with single quotes and goes through jsonText before parsing.
 */
#include "records/config_model.h"
#include "json_text.h"
#include "records/notice_model.h"
#include "records/response_model.h"
#include "records/user_model.h"
#include "records/written_numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
using Reader = std::function<std::optional<QJsonObject>(const QJsonObject &)>;

// Hides the record type behind one signature by reading an object and writing it straight back.
// The tests therefore see the written form, and a refused reading becomes an empty optional.
template<class R>
Reader readerOf()
{
    return [](const QJsonObject &o) -> std::optional<QJsonObject> {
        const auto record = R::fromJson(o);
        return record ? std::optional(record->toJson()) : std::nullopt;
    };
}

// The table is built on the first call and kept. An unknown name gives an empty function, which
// the caller has to check before calling it. A new record needs an entry here before a row can
// name it.
Reader reader(const QString &record)
{
    static const QHash<QString, Reader> readers = {
        {"ResponseModel", readerOf<ResponseModel>()}, {"ConfigModel", readerOf<ConfigModel>()},
        {"BconfModel", readerOf<BconfModel>()},       {"AdsModel", readerOf<AdsModel>()},
        {"AlertAdsModel", readerOf<AlertAdsModel>()}, {"VersionModel", readerOf<VersionModel>()},
        {"HelpModel", readerOf<HelpModel>()},         {"ItemsModel", readerOf<ItemsModel>()},
        {"SysNoticeModel", readerOf<SysNoticeModel>()}, {"NoticeFeedModel", readerOf<NoticeFeedModel>()},
        {"UserModel", readerOf<UserModel>()},         {"ShareModel", readerOf<ShareModel>()},
        {"ActivityModel", readerOf<ActivityModel>()}, {"CreateContentModel", readerOf<CreateContentModel>()},
        {"ImChatModel", readerOf<ImChatModel>()},
    };
    return readers.value(record);
}

// Text that does not parse, or whose top level is not an object, gives an empty object and no
// error, so a mistyped row reads like {}.
QJsonObject object(const QByteArray &singleQuoted)
{
    return QJsonDocument::fromJson(jsonText(singleQuoted.constData())).object();
}

// Every key of expected stands in actual with the same value; nested objects and arrays are
// compared the same way, so a row names only the fields it is about.
bool contains(const QJsonValue &actual, const QJsonValue &expected, QString *where)
{
    // An expected {} runs no iteration and so accepts any actual value, which makes it the neutral
    // default for rows.
    if (expected.isObject()) {
        const QJsonObject e = expected.toObject();
        for (auto it = e.begin(); it != e.end(); ++it) {
            // A missing key yields an undefined value, which equals no expected scalar, not even
            // null. The key is put in front as the recursion unwinds, so a wrong img_base inside
            // config is reported as config/img_base/.
            if (!actual.isObject() || !contains(actual.toObject().value(it.key()), it.value(), where)) {
                where->prepend(it.key() + QLatin1Char('/'));
                return false;
            }
        }
        return true;
    }
    if (expected.isArray()) {
        const QJsonArray e = expected.toArray();
        // Unlike objects, arrays must agree in length, so an expected [] really demands an empty
        // list. Elements are still compared partially, and their index is not added to the path.
        if (!actual.isArray() || actual.toArray().size() != e.size())
            return false;
        for (qsizetype i = 0; i < e.size(); ++i) {
            if (!contains(actual.toArray().at(i), e.at(i), where))
                return false;
        }
        return true;
    }
    return actual == expected;
}
} // namespace

class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QByteArray>("expected"); // fields the reading gives
        QTest::addColumn<QStringList>("absent");  // keys the written record lacks

        const auto row = [](const char *name, const char *record, const char *input, bool reads,
                            const char *expected = "{}", const QStringList &absent = {}) {
            QTest::newRow(name) << QString::fromLatin1(record) << QByteArray(input) << reads << QByteArray(expected) << absent;
        };
        // The wrapper
        row("wrapper with status alone", "ResponseModel", "{'status':1}", true, "{'status':1,'msg':''}", {"data"});
        row("status as text fails", "ResponseModel", "{'status':'1'}", false);
        // 1 and 1.0 compare equal as QJsonValue; this refusal depends on the WrittenNumbers object
        // that reading() builds from the raw text.
        row("status 1.0 fails", "ResponseModel", "{'status':1.0}", false);
        row("status with a fraction fails", "ResponseModel", "{'status':1.5}", false);
        // Null counts as absent and takes the default, whereas a value of the wrong type makes the
        // record fail.
        row("null keys take defaults", "ResponseModel", "{'status':null,'msg':null}", true, "{'status':0,'msg':''}");
        row("data of any kind kept", "ResponseModel", "{'status':1,'data':[1,'a',{'b':null}]}", true,
            "{'data':[1,'a',{'b':null}]}");
        row("msg as number fails", "ResponseModel", "{'status':0,'msg':5}", false);
        // crypt and isVip are checked for their type and then dropped, so a bad one fails the
        // record although neither is written back.
        row("crypt checked, not kept", "ResponseModel", "{'status':1,'crypt':true,'isVip':false}", true, "{}",
            {"crypt", "isVip"});
        row("crypt as text fails", "ResponseModel", "{'status':1,'crypt':'yes'}", false);
        row("isVip as number fails", "ResponseModel", "{'status':1,'isVip':1}", false);

        // Pop-up adverts and the launch advert
        row("pop-up advert defaults", "AlertAdsModel", "{}", true,
            "{'width':100,'height':100,'visible_type':0,'id':0,'img_url':'','report_id':0}");
        row("pop-up advert size given", "AlertAdsModel", "{'width':300,'height':null}", true,
            "{'width':300,'height':100}");
        row("pop-up advert size as text fails", "AlertAdsModel", "{'width':'300'}", false);
        row("pop-up advert type is text", "AlertAdsModel", "{'type':2}", false);
        row("launch advert", "AdsModel", "{'id':4,'img_url':'a.png','url':'https://x','redirect_type':2}", true,
            "{'id':4,'img_url':'a.png','url':'https://x','redirect_type':2,'mv_m3u8':'','position':0}");
        row("launch advert type is an integer", "AdsModel", "{'type':'1'}", false);

        // The user
        row("invited_by from a number", "UserModel", "{'invited_by':12345}", true, "{'invited_by':'12345'}");
        row("invited_by from text", "UserModel", "{'invited_by':'abc'}", true, "{'invited_by':'abc'}");
        // invited_by takes a number, a text or even a list and turns it into text, the list
        // becoming its JSON; money, by contrast, refuses text.
        row("invited_by from a list", "UserModel", "{'invited_by':[1]}", true, "{'invited_by':'[1]'}");
        row("user defaults", "UserModel", "{}", true,
            "{'invited_by':'','work_score':'0.0','new_user':false,'money':0,'username':''}",
            {"share", "chat", "create_content", "navigation"});
        row("money as text fails", "UserModel", "{'money':'5'}", false);
        row("money 5.0 fails", "UserModel", "{'money':5.0}", false);
        // The number check reaches through two levels of lists: the first item is fine, but the
        // 2.0 in the second fails the whole configuration.
        row("nested 2.0 deep in a list fails", "ConfigModel", "{'help':[{'items':[{'id':1},{'id':2.0}]}]}", false);
        row("fraction in an any field is kept", "ConfigModel", "{'rank_config':[{'w':1.0}],'timestamp':7}", true,
            "{'timestamp':7}");
        row("new_user as number fails", "UserModel", "{'new_user':1}", false);
        row("work_score as number fails", "UserModel", "{'work_score':1.5}", false);
        row("nested share read", "UserModel", "{'share':{'aff_code':'AB12'}}", true,
            "{'share':{'aff_code':'AB12','share_url':''}}");
        // A null nested record stays unset and is left out on writing, unlike a present one, whose
        // missing fields are filled with defaults.
        row("nested null stays empty", "UserModel", "{'share':null,'chat':null}", true, "{}", {"share", "chat"});
        row("nested of another type fails", "UserModel", "{'share':'AB12'}", false);
        row("wrong type inside nested fails", "UserModel", "{'chat':{'token':1}}", false);
        row("navigation read, never written", "UserModel", "{'navigation':{'ad1':{'x':1}}}", true, "{}", {"navigation"});
        row("navigation of another type fails", "UserModel", "{'navigation':[]}", false);
        row("posting permission", "UserModel", "{'create_content':{'allow':1,'msg':'ok'}}", true,
            "{'create_content':{'allow':1,'msg':'ok'}}");

        // Notices
        row("notice entry without id fails", "NoticeFeedModel", "{'question':'q'}", false);
        // A missing or null id fails the entry, whereas an advert without one reads as id 0.
        row("notice entry with null id fails", "NoticeFeedModel", "{'id':null}", false);
        row("notice entry", "NoticeFeedModel", "{'id':3,'help_type':'x','is_read':1}", true,
            "{'id':3,'help_type':'x','is_read':1,'status':0}");
        row("counts with an entry lacking id fail", "SysNoticeModel", "{'feedCount':1,'feed':{'question':'q'}}", false);
        row("counts", "SysNoticeModel", "{'systemNoticeCount':2,'systemNotice':{'id':7}}", true,
            "{'systemNoticeCount':2,'feedCount':0,'systemNotice':{'id':7}}", {"feed"});

        // The configuration
        row("empty configuration", "ConfigModel", "{}", true,
            "{'timestamp':0,'help':[],'pop_ads':[],'community_sort_tab':[],'community_config':[],'rank_config':[]}",
            {"config", "versionMsg", "ads"});
        row("lines of text", "ConfigModel", "{'config':{'lines_url':['http://a','http://b']}}", true,
            "{'config':{'lines_url':['http://a','http://b'],'img_base':'','proxy_join_num':0}}");
        row("absent lines are an empty list", "BconfModel", "{}", true, "{'lines_url':[]}");
        row("a line that is not text fails", "ConfigModel", "{'config':{'lines_url':['http://a',1]}}", false);
        row("pop-up adverts in the list", "ConfigModel", "{'pop_ads':[{'img_url':'p'},{'width':50}]}", true,
            "{'pop_ads':[{'img_url':'p','width':100,'height':100},{'width':50,'height':100}]}");
        row("a pop-up advert that is not a map fails", "ConfigModel", "{'pop_ads':[1]}", false);
        row("help groups with their items", "ConfigModel",
            "{'help':[{'name':'Pay','type':1,'items':[{'id':9,'question':'q?','answer':'a.'}]}]}", true,
            "{'help':[{'name':'Pay','type':1,'items':[{'id':9,'question':'q?','answer':'a.','views':0}]}]}");
        row("a help item of the wrong type fails", "ConfigModel", "{'help':[{'items':[{'id':'9'}]}]}", false);
        // Elements are kept unexamined, an object next to a plain 3, but the container itself must
        // be a list, as the next row shows.
        row("ranking tabs kept as they are", "ConfigModel", "{'rank_config':[{'api_list':'/api/x'},3]}", true,
            "{'rank_config':[{'api_list':'/api/x'},3]}");
        row("ranking tabs that are not a list fail", "ConfigModel", "{'rank_config':{}}", false);
        row("version message", "ConfigModel", "{'versionMsg':{'version':'1.5.0','must':1,'mstatus':1}}", true,
            "{'versionMsg':{'version':'1.5.0','must':1,'mstatus':1,'apk':''}}");
        row("version must as text fails", "VersionModel", "{'must':'1'}", false);
        row("help item", "ItemsModel", "{}", true, "{'id':0,'question':'','updated_at':''}");
        row("help group name as number fails", "HelpModel", "{'name':3}", false);
    }
    void reading()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, input);
        QFETCH(bool, reads);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, absent);
        const Reader read = reader(record);
        QVERIFY2(read, qPrintable(record));
        // As the answer step does: the readers learn how the text wrote its numbers.
        const WrittenNumbers numbers(jsonText(input.constData()));
        // numbers is passed to nobody: it has to be built before this call and stay in scope while
        // the reader runs. It gets the raw text because the parsed object no longer shows how a
        // number was written.
        const auto written = read(object(input));
        QCOMPARE(written.has_value(), reads);
        if (!written)
            return;
        QString where;
        QVERIFY2(contains(*written, object(expected), &where),
                 qPrintable(where + QLatin1String(" in ") + QJsonDocument(*written).toJson(QJsonDocument::Compact)));
        // The comparison above ignores extra keys, so keys that must not be written need this
        // separate check.
        for (const QString &key : absent)
            QVERIFY2(!written->contains(key), qPrintable(key));
    }

    // Writes a user, takes it through a QVariantMap and reads it again; a second writing must give
    // the same JSON. The JSON is compared and not the records, because navigation is read but not
    // written and so is missing from the second user.
    void userTravelsAsAMap()
    {
        const QJsonObject answer = object(
            "{'uid':7,'username':'ann','nickname':'Ann','money':120,'invited_by':99,'new_user':true,"
            "'work_score':'4.5','vip_level':2,'share':{'aff_code':'X1','share_url':'https://s','share_text':'t'},"
            "'navigation':{'ad1':{'img':'a'}},'create_content':{'allow':1,'msg':''},"
            "'chat':{'token':'c','via':'v','key':'k','iv':'i','img_base':'b','line':'l'}}");
        const auto user = UserModel::fromJson(answer);
        QVERIFY(user);
        const QJsonObject map = user->toJson();
        QVERIFY(!map.contains("navigation"));
        const auto again = UserModel::fromJson(QJsonObject::fromVariantMap(map.toVariantMap()));
        QVERIFY(again);
        QCOMPARE(again->toJson(), map);
        // 99 came in as a number and was written as text, so the second reading starts from a
        // string and must leave it unchanged.
        QCOMPARE(again->invitedBy, QStringLiteral("99"));
        QCOMPARE(again->share->affCode, QStringLiteral("X1"));
        QVERIFY(!again->navigation);
    }

    // The configuration takes the same trip, but here the two records are compared directly, so
    // whatever their operator== looks at has to survive writing and reading.
    void configTravelsAsAMap()
    {
        const QJsonObject answer = object(
            "{'timestamp':1700000000,'config':{'img_base':'https://img','lines_url':['http://l1'],'upload_img_key':'k',"
            "'custom_create_price':5},'pop_ads':[{'id':1,'width':300,'height':150}],'versionMsg':{'version':'2.0'},"
            "'ads':{'id':3,'img_url':'a.jpg'},'help':[{'name':'n','items':[{'id':1}]}],"
            "'community_sort_tab':[{'name':'new'}],'community_config':[1],'rank_config':[{'api_list':'/api/r'}]}");
        const auto config = ConfigModel::fromJson(answer);
        QVERIFY(config);
        const auto again = ConfigModel::fromJson(QJsonObject::fromVariantMap(config->toJson().toVariantMap()));
        QVERIFY(again);
        QVERIFY(*again == *config);
        QCOMPARE(again->config->imgBase, QStringLiteral("https://img"));
        // 150 differs from the default of 100, so a height lost on the way would show.
        QCOMPARE(again->popAds.first().height, 150);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
