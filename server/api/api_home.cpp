/*
 * Answers a client's start-up and housekeeping calls: the reachability probe, line reports, the
 * site configuration, click counts, redeem codes, contacts and upload targets. registerHomeApi()
 * ties the paths to handlers that work only through the request and its database. The
 * configuration is made in two steps: configData() builds the part kept for everyone, and config()
 * adds the clock and, for a caller with a session, the upload keys to its own copy. redeem() is
 * the handler here that pays out coins, and it does so inside one transaction.
 */
#include "api/api_support.h"
#include "api/records.h"
#include "upload/upload_targets.h"
#include "db/users.h"
#include "db/wallet.h"

#include <QJsonDocument>

#include <QDateTime>
#include <QJsonArray>

#include <cmath>

namespace {

// The probe carries no data and reads nothing from the request: getting an answer at all is the
// result the client is after.
ApiAnswer checkLine(ApiRequest &)
{
    return ApiAnswer::ok();
}

// A client reports the lines it knows, a handful; anyone may call this, so a longer list is
// refused rather than stored.
constexpr int maxReportedLines = 20;

// Stores what a client could not reach, for the operators.
ApiAnswer domainCheckReport(ApiRequest &request)
{
    const QJsonValue list = request.params.value(QStringLiteral("list"));
    // toArray() turns anything that is not an array into an empty one, so without this test a
    // malformed report would pass as an empty one. A real empty array is accepted and stores
    // nothing.
    if (!list.isArray())
        return ApiAnswer::refuse(QStringLiteral("参数错误：list 必须是数组"));
    if (list.toArray().size() > maxReportedLines)
        return ApiAnswer::refuse(QStringLiteral("参数错误：list 最多 %1 项").arg(maxReportedLines));
    // One time is taken for the whole report, so its rows can be recognised as belonging together.
    const qint64 now = request.now;
    // The whole list is checked before the first row is written, so a bad third entry refuses the
    // report without storing the first two.
    for (const QJsonValue &item : list.toArray()) {
        const QJsonObject entry = item.toObject();
        // A missing or non-numeric code becomes -1 and fails the range test below. The trunc()
        // test refuses 404.5 but lets 404 through; the later toInt() needs this, as it answers 0
        // for a number that is not whole.
        const double code = entry.value(QStringLiteral("code")).toDouble(-1);
        if (!entry.value(QStringLiteral("url")).isString() || !(code >= 0 && code <= 999) || code != std::trunc(code))
            return ApiAnswer::refuse(QStringLiteral("参数错误：每项需要 url 和 code"));
    }
    // The second pass relies on the checks above and only shortens: an address longer than 500
    // characters is cut, not refused.
    request.db.sql().transaction([&] {
        for (const QJsonValue &item : list.toArray()) {
            const QJsonObject entry = item.toObject();
            request.db.sql().exec(QStringLiteral("INSERT INTO line_reports (url, code, oauth_id, reported_at) "
                                                 "VALUES (?1, ?2, ?3, ?4)"),
                                  {entry.value(QStringLiteral("url")).toString().left(500),
                                   entry.value(QStringLiteral("code")).toInt(), request.oauthId, now});
        }
        return true;
    });
    return ApiAnswer::ok();
}

// Everything of the configuration but its clock: the same for every caller.
QJsonObject configData(ApiRequest &request)
{
    // What is built here goes into the copy that config() keeps, so a value that must be fresh or
    // belongs to one caller has to be added there instead.
    const ServerDb &db = request.db;
    const ServerConfig &cfg = request.config;
    // The base comes from the server's configuration, not from the line the caller used, so the
    // upload addresses and the backup line file point to the primary line for everyone.
    const QString base = cfg.primaryBase();
    // Every configured port is offered as a line of its own, in the order of the configuration.
    QJsonArray lines;
    for (quint16 port : cfg.ports)
        lines.append(cfg.lineUrl(port));

    const QJsonObject site{
        {QStringLiteral("img_upload_url"), base + QStringLiteral("/upload/image")},
        {QStringLiteral("mp4_upload_url"), base + QStringLiteral("/upload/video")},
        {QStringLiteral("mobile_mp4_upload_url"), base + QStringLiteral("/upload/video")},
        {QStringLiteral("upload_img_key"), QString()},
        {QStringLiteral("upload_mp4_key"), QString()},
        {QStringLiteral("office_site"), db.setting(QStringLiteral("office_site"))},
        {QStringLiteral("official_group"), db.setting(QStringLiteral("official_group"))},
        {QStringLiteral("forever_www"), db.setting(QStringLiteral("forever_www"))},
        {QStringLiteral("lines_url"), lines},
        {QStringLiteral("tips_share_text"), db.setting(QStringLiteral("tips_share_text"))},
        {QStringLiteral("solution"), db.setting(QStringLiteral("solution"))},
        {QStringLiteral("proxy_join_num"), 0},
        {QStringLiteral("img_base"), request.imgBase()},
        {QStringLiteral("github_url"), base + QStringLiteral("/backup-line.txt")},
        {QStringLiteral("custom_create_price"), 0},
        {QStringLiteral("custom_custom_price"), 0},
        {QStringLiteral("girl_unlock_price"), 0},
        {QStringLiteral("post_rule"), db.setting(QStringLiteral("post_rule"))},
        {QStringLiteral("tg_up_auth"), QString()},
        {QStringLiteral("secret_tips"), db.setting(QStringLiteral("secret_tips"))},
        {QStringLiteral("login_tips"), db.setting(QStringLiteral("login_tips"))},
    };
    // Settings are stored as text. The fields a client compares as numbers go through toInt(),
    // which gives 0 for a setting that is empty or not a number, so an unset flag counts as off.
    const QJsonObject versionMsg{
        {QStringLiteral("id"), 1},
        {QStringLiteral("version"), db.setting(QStringLiteral("version"))},
        {QStringLiteral("type"), QStringLiteral("pc")},
        {QStringLiteral("apk"), db.setting(QStringLiteral("version_apk"))},
        {QStringLiteral("tips"), db.setting(QStringLiteral("version_tips"))},
        {QStringLiteral("must"), db.setting(QStringLiteral("version_must")).toInt()},
        {QStringLiteral("created_at"), QString()},
        {QStringLiteral("status"), 1},
        {QStringLiteral("message"), db.setting(QStringLiteral("notice_message"))},
        {QStringLiteral("mstatus"), db.setting(QStringLiteral("notice_status")).toInt()},
        {QStringLiteral("channel"), QString()},
    };
    const QVariantList media{request.imgBase(), request.viewer()};
    // The query returns one object for each group_type with its questions nested in items.
    // group_name is neither grouped nor aggregated, so SQLite takes it from some row of the group:
    // rows of one group_type must carry the same name.
    QJsonArray help;
    for (const QJsonValue &group : request.db.objects(QStringLiteral(
             "SELECT json_object('type', group_type, 'name', group_name, 'items', json_group_array(json_object("
             "'id', id, 'status', 1, 'type', group_type, 'views', views, 'question', question, 'answer', answer, "
             "'created_at', created_at, 'updated_at', created_at))) FROM help_items GROUP BY group_type ORDER BY group_type")))
        help.append(group);
    // At most one launch advert is taken, the one with the lowest sort. Records::advert() supplies
    // the selected expression, which expects the table alias a and the values in media.
    const QJsonArray launch = request.db.objects(
        QStringLiteral("SELECT %1 FROM adverts a WHERE a.place = 'launch' ORDER BY a.sort LIMIT 1").arg(Records::advert()), media);
    // The sort tabs are kept as JSON text in a setting; text that does not parse gives an empty
    // array here, not an error. In the rank query json(params) embeds the stored text as JSON,
    // where the bare column would reach the client as a quoted string.
    QJsonObject data{
        {QStringLiteral("help"), help},
        {QStringLiteral("config"), site},
        {QStringLiteral("pop_ads"),
         request.db.objects(QStringLiteral("SELECT %1 FROM adverts a WHERE a.place = 'pop' ORDER BY a.sort, a.id")
                                .arg(Records::alertAdvert()),
                            media)},
        {QStringLiteral("versionMsg"), versionMsg},
        {QStringLiteral("community_sort_tab"),
         QJsonDocument::fromJson(db.setting(QStringLiteral("community_sort_tab")).toUtf8()).array()},
        {QStringLiteral("community_config"),
         request.db.objects(QStringLiteral("SELECT json_object('id', id, 'name', name, 'type', type, 'current', current) "
                                           "FROM boards ORDER BY sort, id"))},
        {QStringLiteral("rank_config"),
         request.db.objects(QStringLiteral("SELECT json_object('name', name, 'current', current, 'api_list', "
                                           "'/api/contents/rank', 'params_list', json(params)) FROM rank_lists ORDER BY id"))},
    };
    // Without a launch advert the key is left out altogether, so a client has to test for ads
    // before reading it.
    if (!launch.isEmpty())
        data.insert(QStringLiteral("ads"), launch.first());
    return data;
}

// Every client asks for it at each start, and it changes only when an operator edits the site.
ApiAnswer config(ApiRequest &request)
{
    // data is this call's own value, so the inserts below change the answer without touching the
    // kept configuration.
    QJsonObject data = request.db.cached(QStringLiteral("config"), [&request] { return configData(request); });
    // The clock is added after the cached part is fetched; inside configData() it would stand
    // still for as long as the copy is kept.
    data.insert(QStringLiteral("timestamp"), QDateTime::currentSecsSinceEpoch());
    // Uploads need a login: the keys that sign them go only to a caller with a session, so they
    // stay out of the answer kept for everyone. (The configuration answers everyone, so it looks
    // at the token itself.)
    if (Users::userForToken(request.db, request.text(QStringLiteral("token")), request.now)) {
        // toObject() hands out a copy of the nested object, so the keys are set on that copy and
        // the copy is put back. Without the last insert they would not reach the answer.
        QJsonObject site = data.value(QStringLiteral("config")).toObject();
        site.insert(QStringLiteral("upload_img_key"), request.db.secret(QStringLiteral("upload_img_key")));
        site.insert(QStringLiteral("upload_mp4_key"), request.db.secret(QStringLiteral("upload_mp4_key")));
        data.insert(QStringLiteral("config"), site);
    }
    return ApiAnswer::ok(data);
}

// Type 1 counts a click on an advert, type 2 one on an app. The addition is done in SQL, so clicks
// arriving together are not lost to a stale read. An id without a row changes nothing and is still
// answered with ok.
ApiAnswer clickReport(ApiRequest &request)
{
    const qint64 id = request.id(QStringLiteral("id"));
    const qint64 type = request.integer(QStringLiteral("type"));
    if (type == 1)
        request.db.sql().exec(QStringLiteral("UPDATE adverts SET clicks = clicks + 1 WHERE id = ?1"), {id});
    else if (type == 2)
        request.db.sql().exec(QStringLiteral("UPDATE apps SET clicked = clicked + 1 WHERE id = ?1"), {id});
    else
        throw ApiRefusal{QStringLiteral("参数错误：type 无效")};
    return ApiAnswer::ok(QJsonObject{});
}

// Redeem codes: each account uses a code once, while the code has uses left (one, for the
// demo's codes). Redemptions of one code are serialised by the write transaction, so a code is
// never used more often than it allows, however many ask at once.
ApiAnswer redeem(ApiRequest &request)
{
    const qint64 me = request.me();
    // The code is trimmed and put in upper case before the lookup, so " abc1 " and "ABC1" count as
    // the same code, both here and in redeem_uses.
    const QString code = request.requiredText(QStringLiteral("cdk"), 40).trimmed().toUpper();
    // This read fetches what the code is worth and turns away unknown or used-up codes early. It
    // does not reserve a use: another account may take the last one before the transaction starts,
    // so uses_left is tested again there.
    const SqliteDb::Row row = request.db.sql()
                                  .query(QStringLiteral("SELECT coins, vip_days FROM redeem_codes WHERE code = ?1 AND uses_left > 0"),
                                         {code})
                                  .value(0);
    if (row.isEmpty())
        throw ApiRefusal{QStringLiteral("兑换码无效或已用完")};
    const qint64 coins = row.value(0).toLongLong();
    const qint64 days = row.value(1).toLongLong();
    // The function below reports only true or false, so it leaves its reason in this variable. The
    // text set here remains for a failure that names no reason of its own.
    QString refusal = QStringLiteral("兑换失败，请稍后再试");
    const bool done = request.db.sql().transaction([&] {
        SqliteDb &sql = request.db.sql();
        // The account is checked before the counter is touched, so a second try by the same
        // account does not use up the code for others.
        if (request.db.count(QStringLiteral("SELECT COUNT(*) FROM redeem_uses WHERE code = ?1 AND user_id = ?2"), {code, me}) > 0) {
            refusal = QStringLiteral("你已经使用过这个兑换码");
            return false;
        }
        // Test and decrement are one statement, and changes() tells whether it found a use to
        // take. With uses_left at 1, the first account brings it to 0 and changes one row; the
        // next one matches no row and is refused.
        sql.exec(QStringLiteral("UPDATE redeem_codes SET uses_left = uses_left - 1 WHERE code = ?1 AND uses_left > 0"), {code});
        if (sql.changes() != 1) {
            refusal = QStringLiteral("兑换码无效或已用完");
            return false;
        }
        // The use is recorded before anything is paid, so when this insert fails the coins and the
        // membership are never reached.
        if (!sql.exec(QStringLiteral("INSERT INTO redeem_uses (code, user_id) VALUES (?1, ?2)"), {code, me}))
            return false;
        // The code goes along as the last argument of the credit. Days may be 0 for a code that
        // gives coins only; the call is made all the same.
        Wallet::credit(request.db, me, coins, Wallet::Origin::Gift, QStringLiteral("兑换码"), code);
        Wallet::extendMembership(request.db, me, 1, days);
        return true;
    });
    // The refusal is thrown after the transaction has ended, with the reason that the function
    // left behind.
    if (!done)
        throw ApiRefusal{refusal};
    // The membership part appears only for a code with days: 50 coins and 0 days give "兑换成功：50
    // 金币", and 7 days add "，会员 7 天".
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("兑换成功：%1 金币%2").arg(coins).arg(days > 0 ? QStringLiteral("，会员 %1 天").arg(days) : QString()));
}

ApiAnswer contactList(ApiRequest &request)
{
    // json(channels) embeds the stored channel list as JSON, so the client receives a list and not
    // a string that it would have to parse again.
    return ApiAnswer::ok(QJsonObject{
        {QStringLiteral("office_contact"),
         QJsonObject{{QStringLiteral("data"),
                      request.db.objects(QStringLiteral("SELECT json_object('name', name, 'decs', decs, 'list', json(channels)) "
                                                        "FROM contact_groups ORDER BY id"))}}}});
}

ApiAnswer uploadTarget(ApiRequest &request)
{
    // The id is not used. The call is made for what it demands of the caller, since uploads need a
    // login, and it has to come before the target is signed.
    request.me();
    return ApiAnswer::ok(UploadTargets::presign(request.db, request.config.primaryBase()));
}

} // namespace

void registerHomeApi(ApiRegistry &registry)
{
    // The handlers here that call me() are the ones registered with true, so a new handler that
    // needs an account should be added the same way.
    registry.addRead(QStringLiteral("/api/callback/checkLine"), {checkLine});
    registry.add(QStringLiteral("/api/home/domainCheckReport"), {domainCheckReport});
    registry.addRead(QStringLiteral("/api/home/config"), {config});
    registry.add(QStringLiteral("/api/home/click_report"), {clickReport});
    // This path redeems a code through redeem(); buying a membership with coins is a different
    // call, /api/order/exchange.
    registry.add(QStringLiteral("/api/home/exchange"), {redeem, true});
    registry.addRead(QStringLiteral("/api/home/getContactList"), {contactList});
    registry.add(QStringLiteral("/api/home/r2upload_info"), {uploadTarget, true});
}
