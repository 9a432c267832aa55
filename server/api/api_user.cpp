/*
 * Serves the caller's own account: profile, invitation reward, mail subscription, follows, and the
 * coin and income logs. Handlers that need a login call me() first, so a guest is refused before
 * any input is looked at. Lists are read as ready-made JSON rows and paged by offset. Several
 * writes put their condition into the statement itself and read changes() directly afterwards to
 * learn whether it took effect; another statement in between would spoil that count.
 */
#include "api/api_support.h"
#include "media/media_paths.h"
#include "api/records.h"
#include "db/users.h"
#include "db/wallet.h"

namespace {
// The user of a valid token, or a guest for a device without a login.
ApiAnswer userInfo(ApiRequest &request)
{
    // A valid token is enough even without a device id; oauthId is demanded only of guests and is
    // not passed on to guestJson.
    if (request.userId)
        return ApiAnswer::ok(Users::userJson(request.db, *request.userId, request.imgBase()));
    if (request.oauthId.isEmpty())
        return ApiAnswer::refuse(QStringLiteral("缺少设备标识"));
    return ApiAnswer::ok(Users::guestJson(request.db, request.imgBase()));
}

ApiAnswer updateUserInfo(ApiRequest &request)
{
    const qint64 me = request.me();
    // Empty means "leave as it is" for each of the three fields, so this operation cannot blank
    // one: an intro of spaces is trimmed to nothing and the stored one stays. The limit of 20
    // applies to the text as sent, before cleaning.
    const QString nickname = ApiSupport::cleanText(request.optionalText(QStringLiteral("nickname"), 20));
    const QString thumb = request.optionalText(QStringLiteral("thumb"), 200).trimmed();
    const QString intro = ApiSupport::cleanText(request.optionalText(QStringLiteral("intro"), 200));
    if (nickname.isEmpty() && thumb.isEmpty() && intro.isEmpty())
        throw ApiRefusal{QStringLiteral("没有要修改的内容")};
    // The picture must be an upload with a picture's extension, taken as the text after the last
    // dot: "a.b.png" gives "png".
    if (!thumb.isEmpty() && !(MediaPaths::isUpload(thumb) && MediaPaths::isPictureExtension(thumb.section(QLatin1Char('.'), -1))))
        throw ApiRefusal{QStringLiteral("头像地址无效，请重新上传")};
    // One statement covers every mix of fields: with only a nickname sent, ?2 and ?3 are empty and
    // their CASE writes the old value back.
    request.db.sql().exec(QStringLiteral("UPDATE users SET nickname = CASE WHEN ?1 = '' THEN nickname ELSE ?1 END, "
                                         "thumb = CASE WHEN ?2 = '' THEN thumb ELSE ?2 END, "
                                         "intro = CASE WHEN ?3 = '' THEN intro ELSE ?3 END WHERE id = ?4"),
                          {nickname, thumb, intro, me});
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("修改成功"));
}

ApiAnswer invitation(ApiRequest &request)
{
    const qint64 me = request.me();
    // Upper-cased, so a code typed in small letters is found too. This normalised text is also
    // what gets stored in invited_by.
    const QString code = request.requiredText(QStringLiteral("aff_code"), 20).trimmed().toUpper();
    const qint64 inviter = Users::idForAffCode(code);
    // An id worked out from a code need not belong to a usable account, so the inviter must also
    // exist with a username; otherwise the reward could go to nobody.
    if (inviter == 0 || request.db.count(QStringLiteral("SELECT COUNT(*) FROM users WHERE id = ?1 AND username <> ''"),
                                         {inviter}) == 0)
        throw ApiRefusal{QStringLiteral("邀请码不存在")};
    if (inviter == me)
        throw ApiRefusal{QStringLiteral("不能填写自己的邀请码")};
    bool bound = false;
    request.db.sql().transaction([&] {
        // The test for an empty invited_by inside the UPDATE is what makes the reward single: a
        // second call, or one racing the first, changes no row and credits nothing. Checking
        // beforehand in a separate query would leave a gap between the two.
        request.db.sql().exec(QStringLiteral("UPDATE users SET invited_by = ?1 WHERE id = ?2 AND invited_by = ''"), {code, me});
        // Taken before the credit, whose own statements could replace the count.
        bound = request.db.sql().changes() == 1;
        // The 20 coins go to the inviter; the caller only gets the code recorded.
        if (bound)
            Wallet::credit(request.db, inviter, 20, Wallet::Origin::Gift, QStringLiteral("邀请奖励"),
                           QStringLiteral("好友填写了你的邀请码"));
        return bound;
    });
    if (!bound)
        throw ApiRefusal{QStringLiteral("你已经填写过邀请码")};
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("绑定成功"));
}

ApiAnswer emailSubscribe(ApiRequest &request)
{
    const qint64 me = request.me();
    // SQLite counts matched rows even when the value stays the same, so subscribing twice succeeds
    // both times. No match means that the account has no mail address.
    request.db.sql().exec(QStringLiteral("UPDATE users SET email_subscribed = 1 WHERE id = ?1 AND email <> ''"), {me});
    if (request.db.sql().changes() != 1)
        throw ApiRefusal{QStringLiteral("请先绑定邮箱")};
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("订阅成功"));
}

ApiAnswer listFollows(ApiRequest &request)
{
    const qint64 me = request.me();
    const int pageNo = request.page();
    // ?2 does double duty, as the viewer for the user record and as the follower whose list this
    // is. Follows made in the same second are ordered by u.id, so the order is fixed and offset
    // pages do not shuffle them. Page 2 starts at offset 15.
    return ApiAnswer::ok(ApiSupport::page(
        request.db.objects(QStringLiteral("SELECT %1 FROM follows f JOIN users u ON u.id = f.followee_id "
                                          "WHERE f.follower_id = ?2 ORDER BY f.created_at DESC, u.id LIMIT 15 OFFSET ?3")
                               .arg(Records::user(QStringLiteral("u"))),
                           {request.imgBase(), me, (pageNo - 1) * 15}),
        QStringLiteral("uid")));
}

ApiAnswer toggleFollow(ApiRequest &request)
{
    const qint64 me = request.me();
    // The public number is turned into the stored id first, so the check against following oneself
    // compares like with like.
    const qint64 user = Users::idForAff(request.db, request.integer(QStringLiteral("aff")));
    if (user == me)
        throw ApiRefusal{QStringLiteral("不能关注自己")};
    bool following = false;
    request.db.sql().transaction([&] {
        // Deleting first shows the state without a separate query: one row gone means that the
        // caller was following and now is not, none means that the follow has to be added. Both
        // steps share a transaction so that they take effect together.
        request.db.sql().exec(QStringLiteral("DELETE FROM follows WHERE follower_id = ?1 AND followee_id = ?2"), {me, user});
        if (request.db.sql().changes() == 0) {
            request.db.sql().exec(QStringLiteral("INSERT INTO follows (follower_id, followee_id, created_at) VALUES (?1, ?2, ?3)"),
                                  {me, user, ApiSupport::nowText()});
            following = true;
        }
        return true;
    });
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("is_follow"), following ? 1 : 0}},
                         following ? QStringLiteral("关注成功") : QStringLiteral("已取消关注"));
}

ApiAnswer moneyDetail(ApiRequest &request)
{
    const qint64 me = request.me();
    const int pageNo = request.page();
    const int limit = request.limit(15);
    // The answer is the bare array, without the list and last_ix wrapper that the other two lists
    // here use. Clients move on by page number; newest entries come first because the order is by
    // falling id.
    return ApiAnswer::ok(request.db.objects(
        QStringLiteral("SELECT json_object('id', id, 'source_str', source_str, 'type', type, 'coin', coin, 'desc', descr, "
                       "'created_at', created_at) FROM coin_log WHERE user_id = ?1 ORDER BY id DESC LIMIT ?2 OFFSET ?3"),
        {me, limit, (pageNo - 1) * limit}));
}

// Club income ("source" post) or the royalty log (no source).
ApiAnswer incomeLog(ApiRequest &request)
{
    const qint64 me = request.me();
    const QString source = request.optionalText(QStringLiteral("source"), 10);
    // Only an empty source or "post" gets past this point, so the choice of record below has
    // exactly two cases and an unknown source is refused instead of showing an empty log.
    if (!source.isEmpty() && source != QLatin1String("post"))
        throw ApiRefusal{QStringLiteral("参数错误：source 无效")};
    const int pageNo = request.page();
    const int limit = request.limit(15);
    // The two logs differ in shape: royalties nest their details under snapshot_data and
    // source_member, while club income names the user it came from. json() turns the stored tag
    // text into a real array; without it the client would receive a quoted string.
    const QString record = source.isEmpty()
                               ? QStringLiteral("json_object('id', l.id, 'created_at', l.created_at, 'coinCnt', l.coin, "
                                                "'snapshot_data', json_object('status', l.status, 'title', l.title, 'descp', l.descr), "
                                                "'source_member', json_object('tag_list', json(l.tag_list)))")
                               : QStringLiteral("json_object('id', l.id, 'nickname', COALESCE(u.nickname, ''), 'type', l.type, "
                                                "'coinCnt', l.coin, 'desc', l.descr, 'created_at', l.created_at)");
    // The LEFT JOIN keeps entries that have no matching user, whose nickname then reads as empty
    // text. Royalty rows are stored under "royalty", which the caller asks for by sending no
    // source. Only the record, chosen from fixed text, is spliced in; the source itself is bound.
    return ApiAnswer::ok(ApiSupport::page(
        request.db.objects(QStringLiteral("SELECT %1 FROM income_log l LEFT JOIN users u ON u.id = l.from_user_id "
                                          "WHERE l.user_id = ?1 AND l.source = ?2 ORDER BY l.id DESC LIMIT ?3 OFFSET ?4")
                               .arg(record),
                           {me, source.isEmpty() ? QStringLiteral("royalty") : source, limit, (pageNo - 1) * limit}),
        QStringLiteral("id")));
}

ApiAnswer clearCached(ApiRequest &)
{
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("清理完成"));
}

ApiAnswer bloggerInfo(ApiRequest &request)
{
    // The setting is stored relative to the media base, so the picture follows when the server's
    // primary address changes. The texts below are fixed in code, and changing them takes a new
    // build.
    const QString img = request.imgBase() + request.db.setting(QStringLiteral("zm_img"));
    const QJsonArray sections{
        QJsonObject{{QStringLiteral("title"), QStringLiteral("成为创作者")},
                    {QStringLiteral("content"), QStringLiteral("发布原创文章或帖子，审核通过后即可获得稿费收益。")}},
        QJsonObject{{QStringLiteral("title"), QStringLiteral("收益说明")},
                    {QStringLiteral("content"), QStringLiteral("稿费按阅读与互动结算；开通圈子后，订阅收入全部计入你的圈子余额。")}},
        QJsonObject{{QStringLiteral("title"), QStringLiteral("提现规则")},
                    {QStringLiteral("content"), QStringLiteral("满 100 即可申请提现，1-3 个工作日到账。")}},
    };
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("zm_img"), img}, {QStringLiteral("list"), sections}});
}
} // namespace

void registerUserApi(ApiRegistry &registry)
{
    // No account is demanded here, because guests get an answer of their own. Routes with true
    // refuse callers without a login. Follow toggling must stay outside addRead: the same signed
    // body accepted twice would undo the follow it had just made.
    registry.addRead(QStringLiteral("/api/user/userInfo"), {userInfo});
    registry.add(QStringLiteral("/api/user/updateUserInfo"), {updateUserInfo, true});
    registry.add(QStringLiteral("/api/user/invitation"), {invitation, true});
    registry.add(QStringLiteral("/api/user/emailSubscribe"), {emailSubscribe, true});
    registry.addRead(QStringLiteral("/api/user/list_follows"), {listFollows, true});
    registry.add(QStringLiteral("/api/user/toggle_follow"), {toggleFollow, true});
    registry.addRead(QStringLiteral("/api/user/listMoneyDetail"), {moneyDetail, true});
    registry.addRead(QStringLiteral("/api/user/list_income_log"), {incomeLog, true});
    registry.addRead(QStringLiteral("/api/user/clear_cached"), {clearCached});
    registry.addRead(QStringLiteral("/api/user/zm_info"), {bloggerInfo});
}
