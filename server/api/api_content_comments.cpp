/*
 * Lists, writes and likes the comments under published contents. Comments have two levels: a row
 * with parent_id 0 stands directly under its content, and replies are found by the id of such a
 * row. The lists and the answer to a new comment share one query, so clients get records built the
 * same way. CommentThreads stores new comments and finds the replies to the caller; the handlers
 * here check the input and shape the answer.
 */
#include "api/api_support.h"
#include "api/comment_threads.h"
#include "api/records.h"

namespace {
constexpr int maxCommentLength = 500;

// The condition in where numbers its own values from ?3, so the first entry of params is ?3, not
// ?1. It must use the alias k for comments.
QJsonArray comments(ApiRequest &request, bool withReplies, const QString &where, const QVariantList &params,
                    const QString &order, int limit, int offset)
{
    return ApiSupport::select(request, Records::contentComment(withReplies) + QStringLiteral(" FROM content_comments k JOIN users u ON u.id = k.user_id"),
                              where, params, order, limit, offset);
}

qint64 publishedContent(ApiRequest &request)
{
    const qint64 cid = request.id(QStringLiteral("cid"));
    ApiSupport::requireRow(request, QStringLiteral("contents"), cid, QStringLiteral("内容不存在或已下架"),
                           QStringLiteral("status = 2"));
    return cid;
}

ApiAnswer listComments(ApiRequest &request)
{
    const qint64 cid = publishedContent(request);
    const int pageNo = request.page();
    // Pinned comments come first, then the newest. Pages hold 15, so page 3 starts at offset 30.
    return ApiAnswer::ok(ApiSupport::page(comments(request, true, QStringLiteral("k.content_id = ?3 AND k.parent_id = 0"),
                                                   {cid}, QStringLiteral("k.is_top DESC, k.id DESC"), 15, (pageNo - 1) * 15),
                                          QStringLiteral("coid")));
}

ApiAnswer listReplies(ApiRequest &request)
{
    const qint64 coid = request.id(QStringLiteral("coid"));
    const int pageNo = request.page();
    // The parent_id condition refuses the id of a reply, as only top-level comments have a reply
    // list.
    ApiSupport::requireRow(request, QStringLiteral("content_comments"), coid, QStringLiteral("评论不存在"),
                           QStringLiteral("parent_id = 0"));
    // Unlike the top level, replies run oldest first, so a conversation reads downwards.
    return ApiAnswer::ok(ApiSupport::page(comments(request, false, QStringLiteral("k.parent_id = ?3"), {coid},
                                                   QStringLiteral("k.id"), 15, (pageNo - 1) * 15),
                                          QStringLiteral("coid")));
}

ApiAnswer createComment(ApiRequest &request)
{
    request.me();
    const qint64 cid = publishedContent(request);
    // 0 stands for a comment on the content itself, matching parent_id 0 in the lists.
    const qint64 answered = request.integer(QStringLiteral("coid"), 0);
    const QString text = ApiSupport::cleanText(request.requiredText(QStringLiteral("text"), maxCommentLength));
    // Checked again after cleaning, because text that passed requiredText may have nothing left.
    if (text.isEmpty())
        throw ApiRefusal{QStringLiteral("评论内容不能为空")};
    const qint64 id = CommentThreads::add(request, CommentThreads::onContents(), cid, answered, text);
    // The stored row is read back by its new id; first() relies on that row being found.
    return ApiAnswer::ok(comments(request, false, QStringLiteral("k.id = ?3"), {id}, QStringLiteral("k.id"), 1, 0).first(),
                         QStringLiteral("评论成功"));
}

ApiAnswer likeComment(ApiRequest &request)
{
    const qint64 coid = request.id(QStringLiteral("coid"));
    // No parent_id condition here: replies can be liked as well as top-level comments.
    ApiSupport::requireRow(request, QStringLiteral("content_comments"), coid, QStringLiteral("评论不存在"));
    const bool on = ApiSupport::toggle(request, QStringLiteral("content_comment_likes"), QStringLiteral("comment_id"), coid,
                                       QStringLiteral("content_comments"), QStringLiteral("like_num"));
    // like_num is read after the toggle, so the number agrees with the new state of is_like.
    return ApiAnswer::ok(
        QJsonObject{{QStringLiteral("is_like"), on ? 1 : 0},
                    {QStringLiteral("like_num"),
                     request.db.count(QStringLiteral("SELECT like_num FROM content_comments WHERE id = ?1"), {coid})}},
        on ? QStringLiteral("点赞成功") : QStringLiteral("已取消点赞"));
}

ApiAnswer myComments(ApiRequest &request)
{
    const int pageNo = request.page();
    // These records are paged by "id", where the other lists use "coid".
    return ApiAnswer::ok(ApiSupport::page(CommentThreads::repliesToMe(request, CommentThreads::onContents(), pageNo),
                                          QStringLiteral("id")));
}
} // namespace

void registerContentCommentsApi(ApiRegistry &registry)
{
    registry.addRead(QStringLiteral("/api/contents/list_comments_v1"), {listComments});
    registry.addRead(QStringLiteral("/api/contents/list_reply_comments_v1"), {listReplies});
    registry.add(QStringLiteral("/api/contents/create_comment"), {createComment, true});
    registry.add(QStringLiteral("/api/contents/like_comment"), {likeComment, true});
    registry.addRead(QStringLiteral("/api/contents/list_my_comments"), {myComments, true});
}
