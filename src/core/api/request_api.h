#pragma once

#include "api/api_operation.h"

#include <optional>

// The backend's operations, each called like a function:
//   reqSearchList(word, page, this, [this](const ApiReply &reply) { ... });
// Arguments come in the order the parameters are sent; an empty std::optional or QVariant
// leaves a parameter to its fallback. Parameters typed QVariant are sent as the caller holds
// them (an identifier or a value taken from an earlier answer). Operations that move money take
// the purchase's "idempotency_key" last (MoneyRetry makes it); unlocks and joins store the
// balance the server answered (a coin exchange's caller fetches the user, whose membership
// changed as well).

// Home, configuration and applications
extern const ApiOp<> reqConfig;
extern const ApiOp<QVariantList> reqReportLine;
extern const ApiOp<QVariant, QVariant> reqAdClickCount;
extern const ApiOp<QString> reqOnExchange;
extern const ApiOp<> reqContactList;
extern const ApiOp<> reqR2Info;
extern const ApiOp<> reqAppCategory;
extern const ApiOp<QVariant, qint64, QString> reqApps;

// Contents, series, comments on contents, archive and rankings
extern const ApiOp<> reqHomeCategory;
extern const ApiOp<QVariant, qint64> reqHomeCategoryList;
extern const ApiOp<QVariant> reqDetailContent;
extern const ApiOp<QVariant> reqArticeCollect;
extern const ApiOp<QVariant> reqArticeLike;
extern const ApiOp<QVariant, qint64, QString> reqDetailComment;
extern const ApiOp<QVariant, QVariant, qint64> reqReplayList;
extern const ApiOp<QVariant, QVariant, QString> reqReplayComment;
extern const ApiOp<qint64> reqArticleLikeComment;
extern const ApiOp<QVariant, qint64> reqLabelContent;
extern const ApiOp<QVariant> reqPlotDetail;
extern const ApiOp<QString, qint64> reqSearchList;
extern const ApiOp<> reqPopularSearch;
extern const ApiOp<QVariant> reqSerieDetail;
extern const ApiOp<qint64, QString> reqSerieUnlock;       // skits_id, idempotency_key
extern const ApiOp<qint64, QString> reqSerieSingleUnlock; // episode_id, idempotency_key
extern const ApiOp<QString, qint64, QString> reqPastList;
extern const ApiOp<qint64, QString> reqArticleCollectList;
extern const ApiOp<qint64> mineArticleCommentsList;
extern const ApiOp<QString, ParamMap, qint64> reqRankList; // the tab's "api_list", "params_list", page

// The user's own articles
extern const ApiOp<std::optional<QString>, QVariant, QVariant> reqPreviewContent;
extern const ApiOp<QString, QString, QString, QString> reqPostContent;
extern const ApiOp<QVariant, qint64> reqPostRecord;

// Community and clubs
extern const ApiOp<> reqAllCate;
extern const ApiOp<qint64, std::optional<qint64>> reqCateByIdToList;
extern const ApiOp<QString, QVariant, QString, qint64> reqPostUserContent;
extern const ApiOp<QVariant, std::optional<QString>, QVariant, qint64> reqHomePostList;
extern const ApiOp<qint64, QString, QVariant> reqTopicPostList;
extern const ApiOp<QString> reqTopicDetail;
extern const ApiOp<QString> reqPostDetailContent;
extern const ApiOp<QString, qint64> reqPostDetailComment;
extern const ApiOp<QVariant, qint64> reqPostReplayList;
extern const ApiOp<QVariant, QVariant, QVariant, QVariant> reqPostReplayComment;
extern const ApiOp<qint64> reqPostLikeComment;
extern const ApiOp<QString> reqPostCollect;
extern const ApiOp<QVariant> reqCommunityLike;
extern const ApiOp<QString, qint64> reqSearchPosts;
extern const ApiOp<qint64, QString> reqPostCollectList;
extern const ApiOp<QString, QVariant, qint64> reqPostStatusList;
extern const ApiOp<qint64> minePostCommentsList;
extern const ApiOp<QString, qint64, QString> reqOthersCenterPost;
extern const ApiOp<QVariant, double> bogglerScore;
extern const ApiOp<qint64, QVariant, std::optional<qint64>, QString> reqJoinClub; // ..., idempotency_key
extern const ApiOp<qint64> reqMineSubscribeList;
extern const ApiOp<QString, QString, QString> reqSubscriptSet;

// User and account
extern const ApiOp<> reqUserInfo;
extern const ApiOp<std::optional<QString>, std::optional<QString>> reqUpdateUserInfo;
extern const ApiOp<QString> reqInvitation;
extern const ApiOp<> reqSerieSubscribe;
extern const ApiOp<qint64> reqMineFocusList;
extern const ApiOp<qint64> userFollowOrNot;
extern const ApiOp<qint64> reqConsumption;
extern const ApiOp<qint64> reqPostContentIncome;
extern const ApiOp<ParamMap> getEarnProfitList;
extern const ApiOp<> reqClearCached;
extern const ApiOp<> reqBloggerInfo;
extern const ApiOp<ParamMap> reqCashBankCardList;
extern const ApiOp<ParamMap> reqCashDeleteBankCard;
extern const ApiOp<ParamMap> cashAddBankCard;
extern const ApiOp<QString, QString> reqLoginByAccount;
extern const ApiOp<QString, QString> reqLoginByReg;
extern const ApiOp<QString> reqEmailCode;
extern const ApiOp<QString, QString> reqValEmailCode;
extern const ApiOp<QString, QString> reqBindEmail;
extern const ApiOp<QString, QString> reqBindReEmail;

// Orders and withdrawal
extern const ApiOp<qint64> reqProductOfVipOrGold;
extern const ApiOp<QString, qint64, QString> reqCreatePaying;
extern const ApiOp<qint64, QString> reqOrderExchange;
extern const ApiOp<qint64, QString> reqOrderList;
extern const ApiOp<ParamMap> reqIncomeApplyWithdraw;
extern const ApiOp<ParamMap> reqCashWithdrawList;
extern const ApiOp<QString> reqCashWithdrawRule;

// Messages
extern const ApiOp<> reqSystemNotice;
extern const ApiOp<> mineUserResetUnreadMsg;
extern const ApiOp<QString, qint64> reqSendContent;
extern const ApiOp<qint64> reqChatList;
