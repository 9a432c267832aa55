/*
 * Defines the table of backend operations, binding a name and a path to the parameters sent and,
 * for some, a converter for the answer and an effect on the store. The type arguments of an ApiOp
 * follow its parameter list with the fixed entries left out, so both must change together, along
 * with the extern declaration in the header. That declaration also gives these const objects
 * external linkage, which constants at namespace scope otherwise lack. ApiCatalogue reads the
 * registry of operations.
 */
#include "api/request_api.h"

#include "records/config_model.h"
#include "records/notice_model.h"
#include "api/request_api_effects.h"
#include "records/user_model.h"

// The catalogue: every operation once, with its path and its parameters in the order they are
// sent. Every definition stays in this one file so that the whole table is linked wherever
// ApiCatalogue is used.

using namespace ApiParams;
using namespace ApiEffects;

namespace {
// The shared parameters stand above the operations because objects in one file are initialised in
// the order written. This one has no fallback, so a missing page is refused.
const ApiParam page = number("page");
const ApiParam limit15 = fixed("limit", 15);
// Held, so an identifier goes out with the type it had in the earlier answer: 12 stays a number
// and "12" stays text.
const ApiParam cid = held("cid");
// What every money operation sends last: the key of the one purchase it is a request of, the
// same for each retry of it (an empty key is none).
const ApiParam purchaseKey = text("idempotency_key").orElse("");
} // namespace

// Home, configuration and applications
const ApiOp<> reqConfig{"reqConfig", "/api/home/config", {}, readsRecord<ConfigModel>(), storeConfig};
const ApiOp<QVariantList> reqReportLine{"reqReportLine", "/api/home/domainCheckReport", {held("list")}};
// Without mandatory() a missing id or type would be sent as null, since both are held; with it
// convert gives nothing.
const ApiOp<QVariant, QVariant> reqAdClickCount{"reqAdClickCount", "/api/home/click_report",
                                                {held("id").mandatory(), held("type").mandatory()}};
const ApiOp<QString> reqOnExchange{"reqOnExchange", "/api/home/exchange", {text("cdk")}};
const ApiOp<> reqContactList{"reqContactList", "/api/home/getContactList"};
const ApiOp<> reqR2Info{"reqR2Info", "/api/home/r2upload_info"};
const ApiOp<> reqAppCategory{"reqAppCategory", "/api/app/index"};
// Three arguments fill four entries, as the fixed limit15 takes none: reqApps(id, 2, "b") sends
// id, page 2, limit 15 and last_ix "b".
const ApiOp<QVariant, qint64, QString> reqApps{"reqApps", "/api/app/list",
                                               {held("id"), page, limit15, text("last_ix")}};

// Contents, series, comments on contents, archive and rankings
const ApiOp<> reqHomeCategory{"reqHomeCategory", "/api/contents/list_category"};
const ApiOp<QVariant, qint64> reqHomeCategoryList{"reqHomeCategoryList", "/api/contents/list_contents",
                                                  {held("mid"), page}};
const ApiOp<QVariant> reqDetailContent{"reqDetailContent", "/api/contents/detail_content", {cid}};
const ApiOp<QVariant> reqArticeCollect{"reqArticeCollect", "/api/contents/trigger_favorite", {cid}};
const ApiOp<QVariant> reqArticeLike{"reqArticeLike", "/api/contents/trigger_like", {cid}};
const ApiOp<QVariant, qint64, QString> reqDetailComment{"reqDetailComment", "/api/contents/list_comments_v1",
                                                        {cid, page, text("last_ix")}};
const ApiOp<QVariant, QVariant, qint64> reqReplayList{"reqReplayList", "/api/contents/list_reply_comments_v1",
                                                      {cid, held("coid"), page}};
const ApiOp<QVariant, QVariant, QString> reqReplayComment{"reqReplayComment", "/api/contents/create_comment",
                                                          {cid, held("coid"), text("text")}};
// coid must be a whole number here, so it goes out as 34; reqReplayList and reqReplayComment send
// it as held, so there "34" stays text.
const ApiOp<qint64> reqArticleLikeComment{"reqArticleLikeComment", "/api/contents/like_comment", {number("coid")}};
const ApiOp<QVariant, qint64> reqLabelContent{"reqLabelContent", "/api/contents/list_contents_tag",
                                              {held("mid"), page}};
const ApiOp<QVariant> reqPlotDetail{"reqPlotDetail", "/api/contents/bigEvent", {cid}};
const ApiOp<QString, qint64> reqSearchList{"reqSearchList", "/api/contents/search",
                                           {text("kwy"), page, fixed("last_ix", "0"), limit15}};
const ApiOp<> reqPopularSearch{"reqPopularSearch", "/api/contents/search_options", {fixed("limit", 20)}};
const ApiOp<QVariant> reqSerieDetail{"reqSerieDetail", "/api/contents/skits", {cid}};
// The empty braces hold the converter's place so that the store effect can follow. After a
// successful answer with money 120, storeAnsweredBalance sets the balance to 120; a money that is
// absent, negative or fractional makes it fetch the user through reqUserInfo instead.
const ApiOp<qint64, QString> reqSerieUnlock{"reqSerieUnlock", "/api/contents/unlockSkits",
                                            {number("skits_id"), purchaseKey}, {}, storeAnsweredBalance};
const ApiOp<qint64, QString> reqSerieSingleUnlock{"reqSerieSingleUnlock", "/api/contents/unlockEpisode",
                                                  {number("episode_id"), purchaseKey}, {}, storeAnsweredBalance};
const ApiOp<QString, qint64, QString> reqPastList{"reqPastList", "/api/contents/archives_v1",
                                                  {text("date"), page, text("last_ix")}};
// The key is lastIx here and in reqPostCollectList, but last_ix in the other operations that send
// one; the two spellings are different keys.
const ApiOp<qint64, QString> reqArticleCollectList{"reqArticleCollectList", "/api/contents/list_my_favorite",
                                                   {page, text("lastIx")}};
const ApiOp<qint64> mineArticleCommentsList{"mineArticleCommentsList", "/api/contents/list_my_comments", {page}};
// The path and the map come from the ranking tab of the configuration.
const ApiOp<QString, ParamMap, qint64> reqRankList{"reqRankList", "",
                                                   {path("api_list"), callerMap({}, "params_list"), page, limit15}};

// The user's own articles
const ApiOp<std::optional<QString>, QVariant, QVariant> reqPreviewContent{
    "reqPreviewContent", "/api/usercontents/preview", {text("tags").orElse(""), held("body"), held("title")}};
// With four QString arguments in a row the compiler cannot notice a swap: callers must keep to
// tags, body, title, cover.
const ApiOp<QString, QString, QString, QString> reqPostContent{
    "reqPostContent", "/api/usercontents/create_update", {text("tags"), text("body"), text("title"), text("cover")}};
// page is held here instead of the shared number: "2" stays text and a missing value goes out as
// null, where the shared page would give 2 and refuse.
const ApiOp<QVariant, qint64> reqPostRecord{"reqPostRecord", "/api/usercontents/list_usercontents",
                                            {held("page"), number("status")}};

// Community and clubs
const ApiOp<> reqAllCate{"reqAllCate", "/api/community/list_cate"};
// orElse works on a copy, so the 1 applies to this operation alone and the shared page stays
// without a fallback. An empty optional becomes an invalid QVariant, which convert replaces with
// 1.
const ApiOp<qint64, std::optional<qint64>> reqCateByIdToList{"reqCateByIdToList", "/api/community/list_topic",
                                                             {number("cate_id"), page.orElse(1)}};
const ApiOp<QString, QVariant, QString, qint64> reqPostUserContent{
    "reqPostUserContent", "/api/community/create_post",
    {text("topic_id"), held("title"), text("content"), number("is_subscribe")}};
// sort falls back to "new" for an empty optional; an optional that holds an empty string is a
// value given and is sent as it is.
const ApiOp<QVariant, std::optional<QString>, QVariant, qint64> reqHomePostList{
    "reqHomePostList", "/api/community/list_construct",
    {held("type"), text("sort").orElse("new"), held("category_id"), page}};
const ApiOp<qint64, QString, QVariant> reqTopicPostList{"reqTopicPostList", "/api/community/list_topic_post",
                                                        {number("topic_id"), text("cate"), held("page")}};
const ApiOp<QString> reqTopicDetail{"reqTopicDetail", "/api/community/topic_detail", {text("topic_id")}};
const ApiOp<QString> reqPostDetailContent{"reqPostDetailContent", "/api/community/post_detail", {text("id")}};
const ApiOp<QString, qint64> reqPostDetailComment{"reqPostDetailComment", "/api/community/post_comments_v1",
                                                  {text("id"), page, limit15}};
const ApiOp<QVariant, qint64> reqPostReplayList{"reqPostReplayList", "/api/community/comments_v1",
                                                {held("comment_id"), page, limit15}};
// Four QVariant arguments, so their order is up to the caller: post_id, comment_id, content,
// medias. A missing comment_id is sent as null, while a missing medias takes its fallback.
const ApiOp<QVariant, QVariant, QVariant, QVariant> reqPostReplayComment{
    "reqPostReplayComment", "/api/community/create_comment",
    {held("post_id"), held("comment_id"), held("content"), held("medias").orElse("")}};
const ApiOp<qint64> reqPostLikeComment{"reqPostLikeComment", "/api/community/like_comment", {number("comment_id")}};
const ApiOp<QString> reqPostCollect{"reqPostCollect", "/api/community/favorite", {text("id")}};
const ApiOp<QVariant> reqCommunityLike{"reqCommunityLike", "/api/community/like", {fixed("type", "post"), held("id")}};
const ApiOp<QString, qint64> reqSearchPosts{"reqSearchPosts", "/api/community/search",
                                            {text("word"), page, fixed("last_ix", "0"), limit15}};
const ApiOp<qint64, QString> reqPostCollectList{"reqPostCollectList", "/api/community/list_favorite",
                                                {page, text("lastIx")}};
const ApiOp<QString, QVariant, qint64> reqPostStatusList{"reqPostStatusList", "/api/community/list_my_new",
                                                         {text("cate"), held("is_subscribe"), page, limit15}};
const ApiOp<qint64> minePostCommentsList{"minePostCommentsList", "/api/community/list_my_comments", {page}};
// The third argument is sort, not last_ix, which is fixed; limit15 between page and sort takes
// none.
const ApiOp<QString, qint64, QString> reqOthersCenterPost{
    "reqOthersCenterPost", "/api/community/list_peer_posts",
    {text("aff"), page, limit15, text("sort"), fixed("last_ix", "")}};
// real lets a fraction through: 3.5 is sent as 3.5, where number would refuse it.
const ApiOp<QVariant, double> bogglerScore{"bogglerScore", "/api/community/score", {held("aff"), real("score")}};
// An empty post_id is sent as 0: reqJoinClub(7, type, std::nullopt, key) sends post_aff 7, the
// type, post_id 0 and the key. The balance then follows the answer, as for the unlocks.
const ApiOp<qint64, QVariant, std::optional<qint64>, QString> reqJoinClub{
    "reqJoinClub", "/api/postclub/join_club",
    {number("post_aff"), held("type"), number("post_id").orElse(0), purchaseKey}, {}, storeAnsweredBalance};
const ApiOp<qint64> reqMineSubscribeList{"reqMineSubscribeList", "/api/postclub/list_subscribe", {page}};
const ApiOp<QString, QString, QString> reqSubscriptSet{"reqSubscriptSet", "/api/postclub/create_club",
                                                       {text("month"), text("quarter"), text("year")}};

// User and account
const ApiOp<> reqUserInfo{"reqUserInfo", "/api/user/userInfo", {}, readsRecord<UserModel>(), storeUser};
// All three keys go out with each call, so a change of nickname alone also sends the fallback for
// thumb and the fixed intro.
const ApiOp<std::optional<QString>, std::optional<QString>> reqUpdateUserInfo{
    "reqUpdateUserInfo", "/api/user/updateUserInfo",
    {text("nickname").orElse(""), text("thumb").orElse(""), fixed("intro", "")}};
const ApiOp<QString> reqInvitation{"reqInvitation", "/api/user/invitation", {text("aff_code")}};
const ApiOp<> reqSerieSubscribe{"reqSerieSubscribe", "/api/user/emailSubscribe"};
const ApiOp<qint64> reqMineFocusList{"reqMineFocusList", "/api/user/list_follows", {page}};
const ApiOp<qint64> userFollowOrNot{"userFollowOrNot", "/api/user/toggle_follow", {number("aff")}};
// last_ix is fixed to an invalid QVariant. convert returns it inside a filled optional, so it
// counts as a value to send and not as a refusal.
const ApiOp<qint64> reqConsumption{"reqConsumption", "/api/user/listMoneyDetail",
                                   {fixed("last_ix", QVariant()), page, limit15}};
const ApiOp<qint64> reqPostContentIncome{"reqPostContentIncome", "/api/user/list_income_log", {page}};
// Shares its path with reqPostContentIncome, which sends page alone. A ParamMap goes out in the
// caller's own order; the keys named here would reorder a QVariantMap, but they neither add a
// missing entry nor drop an extra one.
const ApiOp<ParamMap> getEarnProfitList{"getEarnProfitList", "/api/user/list_income_log",
                                        {callerMap({"source", "page", "limit"})}};
const ApiOp<> reqClearCached{"reqClearCached", "/api/user/clear_cached"};
const ApiOp<> reqBloggerInfo{"reqBloggerInfo", "/api/user/zm_info"};
const ApiOp<ParamMap> reqCashBankCardList{"reqCashBankCardList", "/api/user/list_bankcard",
                                          {callerMap({"page", "limit"})}};
const ApiOp<ParamMap> reqCashDeleteBankCard{"reqCashDeleteBankCard", "/api/user/del_bankcard", {callerMap({"id"})}};
const ApiOp<ParamMap> cashAddBankCard{"cashAddBankCard", "/api/user/add_bankcard",
                                      {callerMap({"card", "name", "type"})}};
const ApiOp<QString, QString> reqLoginByAccount{"reqLoginByAccount", "/api/account/loginByPassword",
                                                {text("username"), text("password")}};
const ApiOp<QString, QString> reqLoginByReg{"reqLoginByReg", "/api/account/registerByPassword",
                                            {text("username"), text("password")}};
const ApiOp<QString> reqEmailCode{"reqEmailCode", "/api/account/sendEmailCode", {text("username")}};
const ApiOp<QString, QString> reqValEmailCode{"reqValEmailCode", "/api/account/validateEmailCode",
                                              {text("username"), text("code")}};
const ApiOp<QString, QString> reqBindEmail{"reqBindEmail", "/api/account/bindEmail", {text("email"), text("code")}};
const ApiOp<QString, QString> reqBindReEmail{"reqBindReEmail", "/api/account/changeEmail",
                                             {text("email"), text("code")}};

// Orders and withdrawal
const ApiOp<qint64> reqProductOfVipOrGold{"reqProductOfVipOrGold", "/api/order/goodsList", {number("type")}};
// pay_type sits between the arguments but takes none, so callers pass pay_way, product_id and the
// purchase key.
const ApiOp<QString, qint64, QString> reqCreatePaying{
    "reqCreatePaying", "/api/order/createPaying", {text("pay_way"), fixed("pay_type", "online"), number("product_id"), purchaseKey}};
const ApiOp<qint64, QString> reqOrderExchange{"reqOrderExchange", "/api/order/exchange", {number("product_id"), purchaseKey}};
// limit goes out before page here, but the arguments are still page and type.
const ApiOp<qint64, QString> reqOrderList{"reqOrderList", "/api/order/orderList", {limit15, page, text("type")}};
// The purchase key travels inside the caller's map, so the fallback of purchaseKey does not apply:
// a map without idempotency_key is sent without it.
const ApiOp<ParamMap> reqIncomeApplyWithdraw{"reqIncomeApplyWithdraw", "/api/order/withdraw",
                                             {callerMap({"card_id", "amount", "withdraw_from", "idempotency_key"})}};
const ApiOp<ParamMap> reqCashWithdrawList{"reqCashWithdrawList", "/api/order/listWithdraw",
                                          {callerMap({"page", "limit", "status"})}};
const ApiOp<QString> reqCashWithdrawRule{"reqCashWithdrawRule", "/api/withdraw/index", {text("from_log")}};

// Messages
const ApiOp<> reqSystemNotice{"reqSystemNotice", "/api/message/getUnreadCount", {}, readsRecord<SysNoticeModel>(),
                              storeNotice};
const ApiOp<> mineUserResetUnreadMsg{"mineUserResetUnreadMsg", "/api/message/reset_unread_msg"};
const ApiOp<QString, qint64> reqSendContent{"reqSendContent", "/api/message/feeding",
                                            {text("content"), number("type"), fixed("helpType", 0)}};
const ApiOp<qint64> reqChatList{"reqChatList", "/api/message/feedback", {page}};

const QList<const ApiOperation *> &ApiCatalogue::all()
{
    return registry();
}

// Names are compared exactly, case included. A path would not do as the key, since
// reqPostContentIncome and getEarnProfitList share one. An unknown name gives nullptr, which
// callers must check for.
const ApiOperation *ApiCatalogue::find(const QString &name)
{
    for (const ApiOperation *operation : registry()) {
        if (operation->name() == name)
            return operation;
    }
    return nullptr;
}
