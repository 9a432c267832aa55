/*
 * Answers a plain line check, stores the addresses a client reports as failing, and hands out the
 * settings a client works with. The settings answer writes nothing: it joins addresses derived
 * from the server's configuration, texts kept in the database and fixed placeholder values into
 * one object. Reports are checked in full before the first row is stored.
 */
#include "api_request.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

// Reads nothing from the request or the database: that an answer arrives at all is what the caller
// learns.
ApiAnswer checkLine(ApiRequest &)
{
    return ApiAnswer::ok();
}

// Stores what a client could not reach, for the operators.
ApiAnswer domainCheckReport(ApiRequest &request)
{
    const QJsonValue list = request.params.value(QStringLiteral("list"));
    if (!list.isArray())
        return ApiAnswer::refuse(QStringLiteral("参数错误：list 必须是数组"));
    // Taken once, so all rows of one report carry the same time.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // A separate pass before any write: if the third of three entries lacks its code, none of them
    // is stored. An empty list passes and stores nothing.
    for (const QJsonValue &item : list.toArray()) {
        // An item that is not an object turns into an empty one here, so the test below refuses it
        // too.
        const QJsonObject entry = item.toObject();
        if (!entry.value(QStringLiteral("url")).isString() || !entry.value(QStringLiteral("code")).isDouble())
            return ApiAnswer::refuse(QStringLiteral("参数错误：每项需要 url 和 code"));
    }
    request.db.sql().transaction([&] {
        for (const QJsonValue &item : list.toArray()) {
            const QJsonObject entry = item.toObject();
            // Addresses are cut to 500 characters rather than refused. A code with a fraction,
            // such as 1.5, passes the number test but is stored as 0, because toInt() only takes
            // whole numbers.
            request.db.sql().exec(QStringLiteral("INSERT INTO line_reports (url, code, oauth_id, reported_at) "
                                                 "VALUES (?1, ?2, ?3, ?4)"),
                                  {entry.value(QStringLiteral("url")).toString().left(500),
                                   entry.value(QStringLiteral("code")).toInt(), request.oauthId, now});
        }
        return true;
    });
    return ApiAnswer::ok();
}

ApiAnswer config(ApiRequest &request)
{
    const ServerDb &db = request.db;
    const ServerConfig &cfg = request.config;
    const QString base = cfg.primaryBase();
    // One address per configured port, in the order of the configuration.
    QJsonArray lines;
    for (quint16 port : cfg.ports)
        lines.append(cfg.lineUrl(port));

    // Desktop and mobile video uploads share one path. The slash at the end of 'img_base' lets a
    // media path follow directly.
    const QJsonObject site{
        {QStringLiteral("img_upload_url"), base + QStringLiteral("/upload/image")},
        {QStringLiteral("mp4_upload_url"), base + QStringLiteral("/upload/video")},
        {QStringLiteral("mobile_mp4_upload_url"), base + QStringLiteral("/upload/video")},
        {QStringLiteral("upload_img_key"), db.setting(QStringLiteral("upload_img_key"))},
        {QStringLiteral("upload_mp4_key"), db.setting(QStringLiteral("upload_mp4_key"))},
        {QStringLiteral("office_site"), db.setting(QStringLiteral("office_site"))},
        {QStringLiteral("official_group"), db.setting(QStringLiteral("official_group"))},
        {QStringLiteral("forever_www"), db.setting(QStringLiteral("forever_www"))},
        {QStringLiteral("lines_url"), lines},
        {QStringLiteral("tips_share_text"), db.setting(QStringLiteral("tips_share_text"))},
        {QStringLiteral("solution"), db.setting(QStringLiteral("solution"))},
        {QStringLiteral("proxy_join_num"), 0},
        {QStringLiteral("img_base"), base + QStringLiteral("/media/")},
        {QStringLiteral("github_url"), base + QStringLiteral("/backup-line.txt")},
        {QStringLiteral("custom_create_price"), 0},
        {QStringLiteral("custom_custom_price"), 0},
        {QStringLiteral("girl_unlock_price"), 0},
        {QStringLiteral("post_rule"), db.setting(QStringLiteral("post_rule"))},
        {QStringLiteral("tg_up_auth"), QString()},
        {QStringLiteral("secret_tips"), db.setting(QStringLiteral("secret_tips"))},
        {QStringLiteral("login_tips"), db.setting(QStringLiteral("login_tips"))},
    };
    // 'must' and 'mstatus' are converted to numbers; a setting that is empty or not a number
    // becomes 0.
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
    // Lists with nothing to offer are sent as empty arrays, so their keys are still present for
    // the client.
    return ApiAnswer::ok(QJsonObject{
        {QStringLiteral("timestamp"), QDateTime::currentSecsSinceEpoch()},
        {QStringLiteral("help"), QJsonArray()},
        {QStringLiteral("config"), site},
        {QStringLiteral("pop_ads"), QJsonArray()},
        {QStringLiteral("versionMsg"), versionMsg},
        {QStringLiteral("community_sort_tab"), QJsonArray()},
        {QStringLiteral("community_config"), QJsonArray()},
        {QStringLiteral("rank_config"), QJsonArray()},
    });
}

} // namespace

// The handlers are local to this source file, so this registration is what makes them reachable.
void registerHomeApi(ApiRegistry &registry)
{
    registry.add(QStringLiteral("/api/callback/checkLine"), {checkLine});
    registry.add(QStringLiteral("/api/home/domainCheckReport"), {domainCheckReport});
    registry.add(QStringLiteral("/api/home/config"), {config});
}
