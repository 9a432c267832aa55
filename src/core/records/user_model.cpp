/*
 * Maps the user answer and its four nested records between JSON and structs through one field
 * table each. For the user the two directions differ: UserModel::fromJson() adds "navigation" to
 * the table, while toJson() uses the table without it. The tables are built on first use and then
 * shared by later calls, so code that needs a different list must work on a copy. A wrong type in
 * a listed field, nested ones included, loses the whole user.
 */
#include "records/user_model.h"

#include "records/record_fields.h"

using namespace RecordFields;

namespace {
// A key absent from the answer leaves a null text, which toJson() writes as "", so a record read
// from {} is written with all three keys.
const QList<Field<ShareModel>> &shareFields()
{
    static const QList<Field<ShareModel>> list = {
        text("aff_code", &ShareModel::affCode),
        text("share_url", &ShareModel::shareUrl),
        text("share_text", &ShareModel::shareText),
    };
    return list;
}

// Each slot may hold an object, a list or a text, as any() checks no type; a slot the answer lacks
// stays Undefined and is not written.
const QList<Field<ActivityModel>> &activityFields()
{
    static const QList<Field<ActivityModel>> list = {
        any("ad_big", &ActivityModel::adBig),
        any("ad1", &ActivityModel::ad1),
        any("ad2", &ActivityModel::ad2),
    };
    return list;
}

// "allow" is a number here: true or false in its place would fail this record and with it the
// user.
const QList<Field<CreateContentModel>> &createContentFields()
{
    static const QList<Field<CreateContentModel>> list = {
        integer("allow", &CreateContentModel::allow),
        text("msg", &CreateContentModel::msg),
    };
    return list;
}

// All six must be texts. A numeric "line" fails the chat record and so the user, while null passes
// as absent.
const QList<Field<ImChatModel>> &chatFields()
{
    static const QList<Field<ImChatModel>> list = {
        text("token", &ImChatModel::token), text("via", &ImChatModel::via),
        text("key", &ImChatModel::key),     text("iv", &ImChatModel::iv),
        text("img_base", &ImChatModel::imgBase), text("line", &ImChatModel::line),
    };
    return list;
}

using U = UserModel;
const QList<Field<U>> &userFields()
{
    // The order of the rows does not affect what is read, as each fills its own member. Flags such
    // as "is_fans" are integers and fail on true, whereas "new_user" must be a real boolean.
    // "invited_by" takes a number or a text and is written back as text: 12 returns as "12".
    static const QList<Field<U>> list = {
        integer("post_club_id", &U::postClubId), integer("is_fans", &U::isFans),
        integer("uid", &U::uid), integer("role_id", &U::roleId), integer("gender", &U::gender),
        integer("lastpost", &U::lastpost), integer("oltime", &U::oltime),
        integer("pageviews", &U::pageviews), integer("score", &U::score), integer("aff", &U::aff),
        integer("invited_num", &U::invitedNum), integer("ban_post", &U::banPost),
        integer("post_num", &U::postNum), integer("login_count", &U::loginCount),
        integer("validate", &U::validate), integer("coins", &U::coins), integer("money", &U::money),
        integer("income_royalties", &U::incomeRoyalties), integer("vip_level", &U::vipLevel),
        integer("auth_status", &U::authStatus), integer("broker_auth", &U::brokerAuth),
        integer("girl_auth", &U::girlAuth), integer("exp", &U::exp), integer("point", &U::point),
        integer("free_view_cnt", &U::freeViewCnt), integer("income_money", &U::incomeMoney),
        integer("unread_reply", &U::unreadReply), integer("income_total", &U::incomeTotal),
        integer("post_count", &U::postCount), integer("topic_count", &U::topicCount),
        integer("follow_count", &U::followCount), integer("fans_count", &U::fansCount),
        integer("post_club_month", &U::postClubMonth), integer("post_club_quarter", &U::postClubQuarter),
        integer("post_club_year", &U::postClubYear), integer("post_club_total", &U::postClubTotal),
        integer("post_club_number_num", &U::postClubNumberNum), integer("is_club_pop", &U::isClubPop),
        integer("skits_discount", &U::skitsDiscount), integer("post_discount", &U::postDiscount),
        integer("is_score", &U::isScore), integer("followed_count", &U::followedCount),
        integer("fabulous_count", &U::fabulousCount), integer("is_follow", &U::isFollow),
        text("uuid", &U::uuid), text("username", &U::username), text("nickname", &U::nickname),
        text("created_at", &U::createdAt), text("regip", &U::regip), text("regdate", &U::regdate),
        text("lastip", &U::lastip), text("expired_at", &U::expiredAt), text("channel", &U::channel),
        text("app_version", &U::appVersion), text("thumb", &U::thumb),
        text("proxy_money", &U::proxyMoney), text("chat_uid", &U::chatUid), text("phone", &U::phone),
        text("phone_prefix", &U::phonePrefix), text("lastactivity", &U::lastactivity),
        text("tags", &U::tags), text("email", &U::email), text("vip_str", &U::vipStr),
        text("thumb_bg", &U::thumbBg), text("vip_bg", &U::vipBg),
        text("work_score", &U::workScore), anyAsText("invited_by", &U::invitedBy),
        boolean("new_user", &U::newUser),
        record("share", &U::share),
        record("create_content", &U::createContent),
        record("chat", &U::chat),
    };
    return list;
}

// "navigation" is read but never written back.
const Field<U> &navigationField()
{
    // The lambda runs once, at the first call, and allows the field to be altered before it
    // becomes const.
    static const Field<U> field = [] {
        Field<U> f = record("navigation", &U::navigation);
        // Only the writer is removed; the reader stays, so a malformed "navigation" still fails
        // the whole user.
        f.write = {};
        return f;
    }();
    return field;
}
} // namespace

std::optional<ShareModel> ShareModel::fromJson(const QJsonObject &o) { return read(o, shareFields()); }
QJsonObject ShareModel::toJson() const { return write(*this, shareFields()); }
std::optional<ActivityModel> ActivityModel::fromJson(const QJsonObject &o) { return read(o, activityFields()); }
QJsonObject ActivityModel::toJson() const { return write(*this, activityFields()); }
std::optional<CreateContentModel> CreateContentModel::fromJson(const QJsonObject &o) { return read(o, createContentFields()); }
QJsonObject CreateContentModel::toJson() const { return write(*this, createContentFields()); }
std::optional<ImChatModel> ImChatModel::fromJson(const QJsonObject &o) { return read(o, chatFields()); }
QJsonObject ImChatModel::toJson() const { return write(*this, chatFields()); }

std::optional<UserModel> UserModel::fromJson(const QJsonObject &object)
{
    // Plain auto makes a copy of the shared table. With a reference to a changeable table, each
    // reading would add one more "navigation" row, and toJson() would walk those rows too.
    auto fields = userFields();
    fields.append(navigationField());
    return read(object, fields);
}

QJsonObject UserModel::toJson() const
{
    // A user that is written and then read again comes back with an empty navigation, so compare
    // or store users with that in mind.
    return write(*this, userFields());
}
