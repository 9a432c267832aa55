/*
 * Maps the backend's configuration and its nested site settings between JSON and typed structs,
 * both ways. Two tables pair JSON keys with members; fromJson() hands its table to the shared
 * read() and toJson() hands the same table to write(), so a new setting needs a member in the
 * header and one row here. Reading is all or nothing: a wrong type in a listed field, even inside
 * a nested help question, yields no configuration at all.
 */
#include "records/config_model.h"

#include "records/record_fields.h"

using namespace RecordFields;

namespace {
using B = BconfModel;
const QList<Field<B>> &siteFields()
{
    static const QList<Field<B>> list = {
        text("img_upload_url", &B::imgUploadUrl), text("mp4_upload_url", &B::mp4UploadUrl),
        text("mobile_mp4_upload_url", &B::mobileMp4UploadUrl), text("upload_img_key", &B::uploadImgKey),
        text("upload_mp4_key", &B::uploadMp4Key), text("office_site", &B::officeSite),
        text("official_group", &B::officialGroup), text("forever_www", &B::foreverWww),
        textList("lines_url", &B::linesUrl), text("tips_share_text", &B::tipsShareText),
        text("solution", &B::solution), integer("proxy_join_num", &B::proxyJoinNum),
        text("img_base", &B::imgBase), text("github_url", &B::githubUrl),
        integer("custom_create_price", &B::customCreatePrice),
        integer("custom_custom_price", &B::customCustomPrice),
        integer("girl_unlock_price", &B::girlUnlockPrice), text("post_rule", &B::postRule),
        text("tg_up_auth", &B::tgUpAuth), text("secret_tips", &B::secretTips),
        text("login_tips", &B::loginTips),
    };
    return list;
}

using C = ConfigModel;
// A null or missing "config", "versionMsg" or "ads" leaves its optional empty, and toJson() then
// drops the key. The three anyList() fields must be arrays, but their elements are kept unchecked.
const QList<Field<C>> &configFields()
{
    static const QList<Field<C>> list = {
        integer("timestamp", &C::timestamp),
        recordList("help", &C::help),
        record("config", &C::config),
        recordList("pop_ads", &C::popAds),
        record("versionMsg", &C::versionMsg),
        record("ads", &C::ads),
        anyList("community_sort_tab", &C::communitySortTab),
        anyList("community_config", &C::communityConfig),
        anyList("rank_config", &C::rankConfig),
    };
    return list;
}
} // namespace

std::optional<BconfModel> BconfModel::fromJson(const QJsonObject &o) { return read(o, siteFields()); }
QJsonObject BconfModel::toJson() const { return write(*this, siteFields()); }
std::optional<ConfigModel> ConfigModel::fromJson(const QJsonObject &o) { return read(o, configFields()); }
QJsonObject ConfigModel::toJson() const { return write(*this, configFields()); }
