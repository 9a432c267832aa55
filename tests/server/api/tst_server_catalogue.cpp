/*
 * Asks a running server for what the pages read and checks that the answers have the expected
 * keys, types and order of items. The large table pairs a request with dotted paths, which the
 * helper at() follows through the JSON. The later tests look at typed records, picture addresses,
 * the kept first page of a feed and paging. They share one database: the changes made by
 * firstFeedPageFollowsChanges stay, and pagesEndWithAnEmptyPage reads the same category
 * afterwards.
 */
#include "api_session.h"
#include "client_fixture.h"
#include "demo/demo_seed.h"
#include "records/ads_model.h"
#include "records/config_model.h"
#include "records/notice_model.h"
#include "records/user_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <memory>

namespace {
// The value at a dotted path ("list.0.author.screenName"); undefined when any step is missing.
QJsonValue at(QJsonValue value, const QString &path)
{
    // Each step replaces the value by one of its children. For "list.0.cid" that is the array
    // under list, then its first item, then that item's cid. A path may also begin with a number,
    // as "0.id" does where the data itself is an array.
    for (const QString &step : path.split(QLatin1Char('.'))) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        // Digits are tried on arrays only, so an object key made of digits cannot be reached. An
        // index past the end falls through to Undefined, which is how "list.0.cid" fails on an
        // empty list.
        if (isIndex && value.isArray() && index < value.toArray().size())
            value = value.toArray().at(index);
        else if (!isIndex && value.isObject() && value.toObject().contains(step))
            value = value.toObject().value(step);
        else
            return QJsonValue::Undefined;
    }
    // A key that is present with the value null comes back as null, not Undefined, so the shape
    // test counts it as there.
    return value;
}
} // namespace

// Every reading operation answers, as a guest or as the demo account, with data that has the
// keys its page reads.
class TestServerCatalogue : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;
    QString m_demoToken;

    // A null result becomes 0, an id that would then be sent in the request and show up as a
    // failing row.
    qint64 firstId(const QString &sql) { return m_server->db().sql().scalar(sql).toLongLong(); }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
        m_demoToken = ApiSession::demo(*m_server).token();
    }

    void answersInTheShapePagesRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<bool>("asDemo");
        QTest::addColumn<QStringList>("keys");
        // Lets the rows write JSON with single quotes. Every one is replaced, so a value cannot
        // contain an apostrophe, and text that does not parse gives an empty object without any
        // warning.
        const auto obj = [](const char *json) {
            return QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object();
        };
        // Takes the parent of an existing reply, because a comment picked freely might have no
        // replies and the row for comment replies needs at least one.
        const qint64 contentComment = firstId("SELECT parent_id FROM content_comments WHERE parent_id > 0 ORDER BY id LIMIT 1");
        // The replies are asked for by article and comment together, so the article has to be the
        // one this very comment belongs to.
        const qint64 commented = firstId(QStringLiteral("SELECT content_id FROM content_comments WHERE id = %1").arg(contentComment));
        // The same choice for posts: a comment that has a reply, and then the post it stands
        // under.
        const qint64 postComment = firstId("SELECT parent_id FROM post_comments WHERE parent_id > 0 ORDER BY id LIMIT 1");
        const qint64 commentedPost = firstId(QStringLiteral("SELECT post_id FROM post_comments WHERE id = %1").arg(postComment));
        // Takes content_id and not the id of the series, since the operation is called with the id
        // of the article that holds it.
        const qint64 series = firstId("SELECT content_id FROM series ORDER BY id LIMIT 1");
        const qint64 plot = firstId("SELECT id FROM contents WHERE type = 'big_went' LIMIT 1");
        // Picks the last published article before the newest one, so that another follows it and
        // the key next.cid can be filled. With published articles 7, 9 and 12 this gives 9.
        const qint64 article = firstId("SELECT id FROM contents WHERE type = 'post' AND status = 2 AND id < "
                                       "(SELECT MAX(id) FROM contents WHERE type = 'post') ORDER BY id DESC LIMIT 1");
        // The first ten characters of the timestamp are its date. With year, month and day in that
        // order the greatest text is also the latest day, so the archive is asked for a day that
        // has content.
        const QString day = m_server->db().sql().scalar("SELECT MAX(substr(created_at, 1, 10)) FROM contents").toString();
        const auto row = [](const char *name, const QString &path, const QJsonObject &params, bool demo, const QStringList &keys) {
            QTest::newRow(name) << path << params << demo << keys;
        };
        // A 0 in a key also demands that the list has an item, so these rows rely on the seed data
        // filling the lists they name.
        row("config", "/api/home/config", {}, false,
            {"config.img_base", "config.img_upload_url", "help.0.items.0.question", "pop_ads.0.img_url", "pop_ads.0.width",
             "ads.img_url", "versionMsg.version", "community_config.0.type", "community_sort_tab.0.sort",
             "rank_config.0.api_list", "rank_config.0.params_list.type"});
        row("contacts", "/api/home/getContactList", {}, false, {"office_contact.data.0.name", "office_contact.data.0.list.0.url"});
        row("upload target", "/api/home/r2upload_info", {}, true, {"uploadUrl", "UploadName", "publicUrl"});
        row("app categories", "/api/app/index", {}, false, {"banner.0.img_url", "categories.0.id", "categories.0.name"});
        row("apps", "/api/app/list", obj("{'id':1,'page':1,'limit':15,'last_ix':''}"), false,
            {"list.0.name", "list.0.intro", "list.0.clicked", "list.0.url", "list.0.img_url", "list.0.report_id", "last_ix"});
        row("categories", "/api/contents/list_category", {}, false,
            {"list.0.mid", "list.0.name", "list.0.type", "list.0.show_first"});
        row("home feed", "/api/contents/list_contents", obj("{'mid':1,'page':1}"), false,
            {"list.0.cid", "list.0.type", "list.0.title", "list.0.author.screenName", "list.0.created", "list.0.view",
             "list.0.category.0.name", "list.0.fields.0.str_value", "banner.0.img_url", "banner.0.url_str",
             "banner.0.redirect_type"});
        row("article", "/api/contents/detail_content", QJsonObject{{"cid", article}}, true,
            {"cur.title", "cur.author.screenName", "cur.content", "cur.tags", "cur.category.0.mid", "cur.commentsNum",
             "cur.like_num", "cur.is_like", "cur.is_favorite", "share_text", "banner.0.img_url", "next.cid",
             "qun_ad.img_url", "redbag_ad.type", "hot_search.url_str", "notice.type", "is_subscribe"});
        row("article comments", "/api/contents/list_comments_v1",
            QJsonObject{{"cid", commented}, {"page", 1}, {"last_ix", ""}}, false,
            {"list.0.coid", "list.0.author", "list.0.member.aff", "list.0.is_landlord", "list.0.is_top", "list.0.text",
             "list.0.created", "list.0.is_like", "list.0.like_num", "list.0.items", "list.0.reply_ct", "last_ix"});
        row("comment replies", "/api/contents/list_reply_comments_v1",
            QJsonObject{{"cid", commented}, {"coid", contentComment}, {"page", 1}}, false,
            {"list.0.coid", "list.0.text", "list.0.member.aff"});
        row("label", "/api/contents/list_contents_tag", obj("{'mid':1,'page':1}"), false, {"list.0.cid", "list.0.title"});
        row("plot", "/api/contents/bigEvent", QJsonObject{{"cid", plot}}, false,
            {"big_event.title", "big_event.desc", "big_event.list.0.cid", "big_event.list.0.created"});
        // The seed data must contain an article that this word finds, as the keys look into the
        // first hit.
        row("search", "/api/contents/search", obj("{'kwy':'指南','page':1,'last_ix':'0','limit':15}"), false,
            {"list.0.title", "list.0.cid"});
        row("search options", "/api/contents/search_options", obj("{'limit':20}"), false,
            {"toplist.0.name", "toplist.0.value", "banner.0.img_url", "hot_tags.0.mid", "hot_tags.0.name"});
        row("series", "/api/contents/skits", QJsonObject{{"cid", series}}, true,
            {"cur.title", "skits.id", "skits.title", "skits.desc", "skits.update_text", "skits.is_open", "skits.is_pay",
             "skits.fee_text", "skits.coins", "skits.list.0.id", "skits.list.0.thumb", "skits.list.0.is_pre",
             "skits.list.0.is_pay", "skits.list.0.coins", "skits.list.0.play_url"});
        row("archive", "/api/contents/archives_v1", QJsonObject{{"date", day}, {"page", 1}, {"last_ix", ""}}, false,
            {"list.0.group_name", "list.0.items.0.cid", "last_ix"});
        row("favourite articles", "/api/contents/list_my_favorite", obj("{'page':1,'lastIx':''}"), true,
            {"list.0.cid", "last_ix"});
        // The row needs a reply to one of the demo account's comments in the seed data, because
        // its keys look into the first entry.
        row("article replies", "/api/contents/list_my_comments", obj("{'page':1}"), true,
            {"list.0.author", "list.0.parent", "list.0.reply_author", "list.0.text", "list.0.cid", "list.0.contents.title",
             "list.0.contents.created"});
        row("ranking", "/api/contents/rank", obj("{'type':'view','page':1,'limit':15}"), false,
            {"list.0.cid", "list.0.view", "list.0.commentsNum", "list.0.author.screenName"});
        // Asks for the list alone, so an account without contributions passes as well.
        row("contributions", "/api/usercontents/list_usercontents", obj("{'page':1,'status':2}"), true, {"list"});
        // Without keys the row still checks that the request succeeds and that the answer carries
        // data.
        row("preview", "/api/usercontents/preview", obj("{'tags':'','body':'# 标题','title':'t'}"), true, {});
        row("boards", "/api/community/list_cate", {}, false, {"list.0.id", "list.0.name"});
        row("topics", "/api/community/list_topic", obj("{'cate_id':3,'page':1}"), false,
            {"list.0.id", "list.0.name", "list.0.post_num", "list.0.view_num", "list.0.thumb"});
        row("community feed", "/api/community/list_construct",
            obj("{'type':'recommend','sort':'new','category_id':2,'page':1}"), false,
            {"list.0.id", "list.0.title", "list.0.content_word", "list.0.medias", "list.0.is_best", "list.0.created_at",
             "list.0.comment_num", "list.0.view_num", "list.0.like_num", "list.0.topic.name", "list.0.user.aff",
             "list.0.user.nickname", "list.0.user.post_club_id", "list.0.is_fans", "list.0.clubs.post_club_month",
             "banner.0.img_url", "topics.0.name", "topics.0.thumb"});
        // Unlike the recommended feed above, this one depends on whom the account follows, so the
        // list may be empty and no item is looked into.
        row("follow feed", "/api/community/list_construct", obj("{'type':'follow','sort':'new','category_id':1,'page':1}"),
            true, {"list", "banner"});
        row("topic posts", "/api/community/list_topic_post", obj("{'topic_id':1,'cate':'new','page':1}"), false,
            {"list.0.id"});
        row("topic", "/api/community/topic_detail", obj("{'topic_id':'1'}"), false,
            {"id", "name", "intro", "view_num", "post_num", "thumb"});
        row("post", "/api/community/post_detail", QJsonObject{{"id", QString::number(commentedPost)}}, true,
            {"detail.content", "detail.shareText", "detail.is_like", "detail.is_favorite", "detail.like_num",
             "detail.comment_num", "detail.is_fans", "detail.user.aff", "banner"});
        // The data is an array here, not an object with a list in it, so the keys begin with the
        // index. The replies in the next row do come inside a list.
        row("post comments", "/api/community/post_comments_v1",
            QJsonObject{{"id", QString::number(commentedPost)}, {"page", 1}, {"limit", 15}}, false,
            {"0.id", "0.member.nickname", "0.member.aff", "0.comment", "0.created_at", "0.is_like", "0.like_num",
             "0.is_top", "0.is_landlord", "0.medias", "0.comments", "0.reply_ct"});
        row("post replies", "/api/community/comments_v1", QJsonObject{{"comment_id", postComment}, {"page", 1}, {"limit", 15}},
            false, {"list.0.id", "list.0.comment", "list.0.member.aff"});
        row("post search", "/api/community/search", obj("{'word':'指南','page':1,'last_ix':'0','limit':15}"), false,
            {"list.0.id"});
        row("favourite posts", "/api/community/list_favorite", obj("{'page':1,'lastIx':''}"), true, {"list.0.id"});
        // Looks into the first refused post, so the demo account must own one. The four counters
        // belong to the answer whichever state is asked for in cate.
        row("own posts", "/api/community/list_my_new", obj("{'cate':'unpass','is_subscribe':0,'page':1,'limit':15}"), true,
            {"list.0.status", "list.0.refuse_reason", "pass_ct", "wait_ct", "unpass_ct", "wait_release_ct"});
        row("post replies to me", "/api/community/list_my_comments", obj("{'page':1}"), true, {"list"});
        row("user page", "/api/community/list_peer_posts", obj("{'aff':10003,'page':1,'limit':15,'sort':'new','last_ix':''}"),
            true,
            {"info.aff", "info.nickname", "info.followed_count", "info.fabulous_count", "info.work_score", "info.is_follow",
             "info.post_club_id", "info.is_fans", "info.is_score", "info.post_num", "list"});
        row("subscriptions", "/api/postclub/list_subscribe", obj("{'page':1}"), true, {"list.0.nickname", "list.0.aff"});
        row("user", "/api/user/userInfo", {}, true,
            {"uid", "username", "aff", "money", "vip_level", "vip_str", "unread_reply", "email", "income_money",
             "income_royalties", "post_club_month", "share.aff_code", "share.share_url", "navigation.ad_big.img_url",
             "create_content.allow", "work_score"});
        // A guest gets a user record too, not a refusal. Fewer keys are asked for than in the row
        // above.
        row("guest", "/api/user/userInfo", {}, false, {"uid", "username", "nickname"});
        row("follows", "/api/user/list_follows", obj("{'page':1}"), true, {"list.0.aff", "list.0.nickname", "list.0.thumb"});
        // The first page is requested with last_ix as null, where other lists send an empty string
        // or '0'. Null has to be accepted as no position.
        row("coin movements", "/api/user/listMoneyDetail", obj("{'last_ix':null,'page':1,'limit':15}"), true,
            {"0.source_str", "0.type", "0.coin", "0.desc", "0.created_at"});
        // Without a source the entries carry a nested snapshot_data. The next row calls the same
        // path with the source 'post' and gets flat entries with nickname and desc, so a change to
        // one form must leave the other alone.
        row("royalty log", "/api/user/list_income_log", obj("{'page':1}"), true,
            {"list.0.created_at", "list.0.coinCnt", "list.0.snapshot_data.status", "list.0.snapshot_data.descp",
             "list.0.source_member.tag_list"});
        row("club income", "/api/user/list_income_log", obj("{'source':'post','page':1,'limit':10}"), true,
            {"list.0.nickname", "list.0.type", "list.0.coinCnt", "list.0.desc", "list.0.created_at"});
        row("blogger", "/api/user/zm_info", {}, false, {"zm_img", "list.0.title", "list.0.content"});
        row("bank cards", "/api/user/list_bankcard", obj("{'page':1,'limit':10}"), true,
            {"list.0.id", "list.0.bank", "list.0.card", "list.0.card_type", "list.0.name", "list.0.is_default"});
        row("vip products", "/api/order/goodsList", obj("{'type':1}"), false,
            {"product.0.id", "product.0.pname", "product.0.promo_price_yuan", "product.0.price_yuan", "product.0.pay.0.channel",
             "product.0.pay.0.name", "product.0.right.0.name", "product.0.right.0.img", "product_vip_text"});
        // Same operation as the row above, but the type decides which explanatory text comes
        // along: product_vip_text for 1 and product_coins_text for 2.
        row("gold products", "/api/order/goodsList", obj("{'type':2}"), false, {"product.0.pname", "product_coins_text"});
        row("orders", "/api/order/orderList", obj("{'limit':15,'page':1,'type':'1'}"), true,
            {"0.id", "0.descp", "0.amount", "0.created_at", "0.status_text"});
        // No key is checked, so an account without withdrawals of this status passes as long as
        // data is sent.
        row("withdrawals", "/api/order/listWithdraw", obj("{'page':1,'limit':10,'status':1}"), true, {});
        row("withdraw rule", "/api/withdraw/index", obj("{'from_log':'1'}"), true,
            {"rule_coins_text", "role_gaofei", "income_money", "income_royalties", "calc_formula", "calc_formula_royalties"});
        row("unread", "/api/message/getUnreadCount", {}, true, {"systemNoticeCount", "feedCount", "feed.id"});
        // A guest is asked for the two counters but not for feed.id, which the row above expects
        // for an account.
        row("unread for a guest", "/api/message/getUnreadCount", {}, false, {"systemNoticeCount", "feedCount"});
        row("service chat", "/api/message/feedback", obj("{'page':1}"), true,
            {"0.status", "0.messageType", "0.createdAt", "0.message"});
    }
    void answersInTheShapePagesRead()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, params);
        QFETCH(bool, asDemo);
        QFETCH(QStringList, keys);
        // An empty token makes the session a guest.
        const ResponseModel reply = ApiSession(*m_server, asDemo ? m_demoToken : QString()).call(path, params);
        // Comes before the keys so that a refusal is reported with the server's own message and
        // not as a missing key.
        QVERIFY2(reply.ok(), qPrintable(reply.msg));
        QVERIFY(reply.hasData());
        // QJsonDocument cannot be built from a QJsonValue directly, and the data may be an object
        // or an array, so the failure text takes the way through a variant. It is cut to 600 bytes
        // to keep the test output readable.
        for (const QString &key : keys)
            QVERIFY2(!at(reply.data, key).isUndefined(),
                     qPrintable(key + QStringLiteral(" missing in ") + QString::fromUtf8(QJsonDocument::fromVariant(
                                                                            reply.data.toVariant()).toJson(QJsonDocument::Compact).left(600))));
    }

    // The answers the client reads into typed records pass its readers, which refuse a record
    // whose keys have other JSON types.
    void typedAnswersReadAsRecords()
    {
        const ApiSession demo(*m_server, m_demoToken);
        const auto config = ConfigModel::fromJson(demo.call("/api/home/config").data.toObject());
        // fromJson gives an optional. QVERIFY leaves the function when it is empty, so the arrow
        // in the next line never reads a missing record.
        QVERIFY(config.has_value());
        QVERIFY(!config->popAds.isEmpty());
        const auto user = UserModel::fromJson(demo.call("/api/user/userInfo").data.toObject());
        QVERIFY(user.has_value());
        // Shows that the record belongs to the seeded account and is not merely one of the right
        // shape.
        QCOMPARE(user->username, QString::fromLatin1(DemoSeed::demoUsername));
        // A guest's record has to pass the same reader, although the table above asks less of it.
        QVERIFY(UserModel::fromJson(ApiSession(*m_server).call("/api/user/userInfo").data.toObject()).has_value());
        QVERIFY(SysNoticeModel::fromJson(demo.call("/api/message/getUnreadCount").data.toObject()).has_value());
        // An article's notice is read as an alert; its body carries playable videos and chips.
        const QJsonObject article = demo.call("/api/contents/detail_content", "{'cid':4}").data.toObject();
        QVERIFY(AlertAdsModel::fromJson(article["notice"].toObject()).has_value());
        const QString body = article["cur"].toObject()["content"].toString();
        // Both attributes must start with http, so a video or its picture that still has a path
        // relative to the upload folder fails here.
        QVERIFY2(body.contains("<video src=\"http") && body.contains(" pic=\"http"), qPrintable(body));
        // The router attribute is in single quotes because its value begins a JSON object, whose
        // own double quotes would otherwise end the attribute.
        QVERIFY2(body.contains("<span class=\"topic\" router='{"), qPrintable(body));
    }

    // Picture addresses are full addresses under the configured picture base.
    void picturesAreFullAddresses()
    {
        const ResponseModel config = ApiSession(*m_server).call("/api/home/config");
        // The base is read from the same server's configuration and not written out here, so the
        // test holds for whatever address the fixture sets up.
        const QString base = config.data.toObject()["config"].toObject()["img_base"].toString();
        const ResponseModel feed = ApiSession(*m_server).call("/api/contents/list_contents", "{'mid':1,'page':1}");
        const QJsonArray items = feed.data.toObject()["list"].toArray();
        // With no items the loop below would check nothing and the test would pass.
        QVERIFY(!items.isEmpty());
        for (const QJsonValue &item : items) {
            // The cover is the str_value of an item's first field, so the order of fields matters
            // here.
            const QString cover = item.toObject()["fields"].toArray().first().toObject()["str_value"].toString();
            QVERIFY2(cover.startsWith(base), qPrintable(cover));
        }
    }

    // The paging convention: pages do not repeat items and an empty later page ends a list.
    // The first page of a feed is kept between requests: whatever it shows that changes, on
    // whichever connection, shows at once on every worker.
    void firstFeedPageFollowsChanges_data()
    {
        // The changes are not undone. Each row starts from whatever item is first at that time,
        // and the last row takes an item out of the feed for good.
        QTest::addColumn<QString>("change"); // ?1 is the first item's content id
        QTest::addColumn<QString>("path");   // where the change shows on the first item
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("title edited") << "UPDATE contents SET title = '改过的标题' WHERE id = ?1" << "title"
                                      << QJsonValue("改过的标题");
        QTest::newRow("like counted") << "UPDATE contents SET like_num = 777 WHERE id = ?1" << "like_num" << QJsonValue(777);
        // Changes the users table and leaves contents untouched, so a kept page that followed only
        // its own articles would still show the old name.
        QTest::newRow("author renamed")
            << "UPDATE users SET nickname = '新笔名' WHERE id = (SELECT author_id FROM contents WHERE id = ?1)"
            << "author.screenName" << QJsonValue("新笔名");
        // The null value marks the case where the item has to disappear. Status 1 takes it out
        // because the feed shows articles of status 2, the same condition pagesEndWithAnEmptyPage
        // counts by.
        QTest::newRow("withdrawn") << "UPDATE contents SET status = 1 WHERE id = ?1" << "cid" << QJsonValue();
    }
    void firstFeedPageFollowsChanges()
    {
        QFETCH(QString, change);
        QFETCH(QString, path);
        QFETCH(QJsonValue, expected);
        ApiSession guest(*m_server);
        int serial = 0;
        // Captures by reference, so serial goes on counting across the calls before and after the
        // change.
        const auto firstItem = [&] {
            // A field of its own keeps each request's signature apart, so none waits for the next second.
            const ResponseModel reply = guest.call("/api/contents/list_contents", QJsonObject{{"mid", 3}, {"page", 1}, {"n", ++serial}});
            return reply.data.toObject()["list"].toArray().first().toObject();
        };
        QJsonObject before;
        // Repeats the request so that the page has been built and kept, and more than one worker
        // has had the chance to serve it, before anything changes. The last answer is the one
        // used.
        for (int i = 0; i < 6; ++i)
            before = firstItem();
        const qint64 cid = before["cid"].toInteger();
        // Writes straight to the database and not through an operation, so no request handler
        // learns of the change. The server has to notice it from the database itself.
        QVERIFY(m_server->db().sql().exec(change, {cid}));
        // One fresh answer would not be enough, since another worker could still hold the old
        // page. All six must show the change.
        for (int i = 0; i < 6; ++i) {
            const QJsonObject after = firstItem();
            // For a withdrawn item the path is not used: another article is first now, and it is
            // enough that its id differs.
            if (expected.isUndefined() || expected.isNull())
                QVERIFY(after["cid"].toInteger() != cid);
            else
                QCOMPARE(at(after, path), expected);
        }
    }

    // A category that does not exist is refused every time, and nothing is kept for it.
    void unknownFeedIsRefused()
    {
        ApiSession guest(*m_server);
        // The first refusal meets a server that has nothing kept for this category, and the later
        // two would reveal an empty page stored by it. The changing n makes each request
        // different, as in firstItem above.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(guest.call("/api/contents/list_contents", QJsonObject{{"mid", 99999}, {"page", 1}, {"n", i}}).msg,
                     QString("分类不存在"));
    }

    void pagesEndWithAnEmptyPage()
    {
        ApiSession guest(*m_server);
        QSet<qint64> seen;
        int page = 1;
        // Has no end condition of its own. It stops at the first empty page or at a failed check,
        // and page then holds the number of that empty page.
        for (;; ++page) {
            // Needs no extra field to tell the requests apart, because the page number already
            // differs each time.
            const ResponseModel reply = guest.call("/api/contents/list_contents",
                                                   QJsonObject{{"mid", 3}, {"page", page}});
            QVERIFY(reply.ok());
            const QJsonArray list = reply.data.toObject()["list"].toArray();
            if (list.isEmpty())
                break;
            // The whole page is compared with the earlier pages before its own ids are added, so a
            // match here means that an item has moved across a page boundary.
            for (const QJsonValue &item : list)
                QVERIFY2(!seen.contains(item.toObject()["cid"].toInteger()), "an item came twice");
            for (const QJsonValue &item : list)
                seen.insert(item.toObject()["cid"].toInteger());
            // Ends the test if the feed keeps sending new items without ever reaching an empty
            // page.
            QVERIFY(page < 100);
        }
        // Fails when the very first page was empty, since the loop would then have stopped at page
        // 1 without checking an item.
        QVERIFY(page > 1);
        // Having no repeats does not prove that nothing was skipped, so the number of ids seen
        // must equal the number of published articles in the category. The count is taken now,
        // after the earlier test has withdrawn an article, which is then missing on both sides.
        QCOMPARE(seen.size(), m_server->db().count("SELECT COUNT(*) FROM contents WHERE category_id = 3 AND status = 2"));
    }
};

// Needs no display either, as only a QCoreApplication is created.
QTEST_GUILESS_MAIN(TestServerCatalogue)
#include "tst_server_catalogue.moc"
