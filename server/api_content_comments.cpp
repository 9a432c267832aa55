/*
 * Lists, stores and likes the comments on articles, and lists the answers a caller has received.
 * Threads are two levels deep: a top comment has parent_id 0, and each reply carries the id of its
 * top comment in parent_id and the comment it really answers in reply_to_id. Handlers check the
 * request before they write. The two public lists and the answer to a new comment all read through
 * comments(), so clients get the same record shape from each.
 */
#include "api_support.h"
#include "records.h"

namespace {
constexpr int maxCommentLength = 500;

// The where and order texts are pasted into the SQL, so they must be fixed strings from code,
// without % markers, which the later arg() calls would fill. Values belong in params, whose first
// one is ?3.
QJsonArray comments(ApiRequest &request, bool withReplies, const QString &where, const QVariantList &params,
                    const QString &order, int limit, int offset)
{
    QVariantList all{request.imgBase(), request.viewer()};
    all.append(params);
    all.append(limit);
    all.append(offset);
    // Limit and offset are the last two values, so their numbers follow from the size of the list:
    // with one param there are five values, which gives LIMIT ?4 OFFSET ?5.
    const int n = int(all.size());
    return request.db.objects(
        QStringLiteral("SELECT %1 FROM content_comments k JOIN users u ON u.id = k.user_id WHERE %2 ORDER BY %3 "
                       "LIMIT ?%4 OFFSET ?%5")
            .arg(Records::contentComment(withReplies), where, order)
            .arg(n - 1)
            .arg(n),
        all);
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
    // Pinned comments lead the whole list, not each page, because sorting comes before the limit.
    // Page 3 skips (3 - 1) * 15 = 30 threads.
    return ApiAnswer::ok(ApiSupport::page(comments(request, true, QStringLiteral("k.content_id = ?3 AND k.parent_id = 0"),
                                                   {cid}, QStringLiteral("k.is_top DESC, k.id DESC"), 15, (pageNo - 1) * 15),
                                          QStringLiteral("coid")));
}

ApiAnswer listReplies(ApiRequest &request)
{
    const qint64 coid = request.id(QStringLiteral("coid"));
    const int pageNo = request.page();
    // Only a top comment is accepted, since replies are stored under its id alone. They are read
    // oldest first, the order contentComment uses for its first three, so page 1 begins with those
    // same replies.
    ApiSupport::requireRow(request, QStringLiteral("content_comments"), coid, QStringLiteral("评论不存在"),
                           QStringLiteral("parent_id = 0"));
    return ApiAnswer::ok(ApiSupport::page(comments(request, false, QStringLiteral("k.parent_id = ?3"), {coid},
                                                   QStringLiteral("k.id"), 15, (pageNo - 1) * 15),
                                          QStringLiteral("coid")));
}

ApiAnswer createComment(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 cid = publishedContent(request);
    const qint64 answered = request.integer(QStringLiteral("coid"), 0);
    const QString text = ApiSupport::cleanText(request.requiredText(QStringLiteral("text"), maxCommentLength));
    // Checked after cleaning, because a text that was not empty when sent may have nothing left.
    if (text.isEmpty())
        throw ApiRefusal{QStringLiteral("评论内容不能为空")};
    if (answered < 0)
        throw ApiRefusal{QStringLiteral("参数错误：coid 无效")};
    // A reply joins the thread of the comment it answers, whatever its depth.
    qint64 parent = 0;
    qint64 notify = 0;
    if (answered > 0) {
        // Matching content_id as well keeps a reply from joining a thread of another article.
        const QJsonObject target = request.db.object(
            QStringLiteral("SELECT json_object('parent', parent_id, 'user', user_id) FROM content_comments "
                           "WHERE id = ?1 AND content_id = ?2"),
            {answered, cid});
        if (target.isEmpty())
            throw ApiRefusal{QStringLiteral("回复的评论不存在")};
        // If comment 41 is a reply under 40, answering 41 stores parent 40 and reply_to_id 41.
        // Answering 40 itself finds parent 0, so 40 becomes the parent.
        parent = target.value(QStringLiteral("parent")).toInteger();
        if (parent == 0)
            parent = answered;
        notify = target.value(QStringLiteral("user")).toInteger();
    }
    qint64 id = 0;
    // The new row, the article's comment count and the unread count change in one transaction, so
    // the counts stay in step with the comments.
    request.db.sql().transaction([&] {
        SqliteDb &sql = request.db.sql();
        sql.exec(QStringLiteral("INSERT INTO content_comments (content_id, user_id, parent_id, reply_to_id, text, created_at) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                 {cid, me, parent, answered, text, ApiSupport::nowText()});
        id = sql.lastInsertId();
        sql.exec(QStringLiteral("UPDATE contents SET comment_num = comment_num + 1 WHERE id = ?1"), {cid});
        // A top comment leaves notify at 0, and answering oneself raises no unread count.
        if (notify != 0 && notify != me)
            sql.exec(QStringLiteral("UPDATE users SET unread_reply = unread_reply + 1 WHERE id = ?1"), {notify});
        return true;
    });
    // first() relies on the row just written being found, which also takes a users row for the
    // caller because of the join.
    return ApiAnswer::ok(comments(request, false, QStringLiteral("k.id = ?3"), {id}, QStringLiteral("k.id"), 1, 0).first(),
                         QStringLiteral("评论成功"));
}

ApiAnswer likeComment(ApiRequest &request)
{
    const qint64 coid = request.id(QStringLiteral("coid"));
    ApiSupport::requireRow(request, QStringLiteral("content_comments"), coid, QStringLiteral("评论不存在"));
    const bool on = ApiSupport::toggle(request, QStringLiteral("content_comment_likes"), QStringLiteral("comment_id"), coid,
                                       QStringLiteral("content_comments"), QStringLiteral("like_num"));
    // The count is read after the toggle, so the answer shows the stored number with this change
    // in it.
    return ApiAnswer::ok(
        QJsonObject{{QStringLiteral("is_like"), on ? 1 : 0},
                    {QStringLiteral("like_num"),
                     request.db.count(QStringLiteral("SELECT like_num FROM content_comments WHERE id = ?1"), {coid})}},
        on ? QStringLiteral("点赞成功") : QStringLiteral("已取消点赞"));
}

// Replies to the caller: answers to the caller's comments and comments on the caller's articles.
ApiAnswer myComments(ApiRequest &request)
{
    const qint64 me = request.me();
    const int pageNo = request.page();
    // The second branch asks for parent_id = 0, so replies between other people under the caller's
    // article stay out of the list. The caller's own comments are dropped first, and a comment
    // that fits both branches is still listed once.
    const QJsonArray list = request.db.objects(
        QStringLiteral("SELECT json_object('id', k.id, 'author', u.nickname, 'thumb', %1, 'parent', k.parent_id, "
                       "'reply_author', COALESCE((SELECT au.nickname FROM content_comments a JOIN users au ON au.id = a.user_id "
                       "WHERE a.id = k.reply_to_id), ''), 'text', k.text, 'cid', k.content_id, "
                       "'contents', json_object('title', c.title, 'created', c.created_at)) "
                       "FROM content_comments k JOIN users u ON u.id = k.user_id JOIN contents c ON c.id = k.content_id "
                       "WHERE k.user_id <> ?2 AND (k.reply_to_id IN (SELECT id FROM content_comments WHERE user_id = ?2) "
                       "OR (k.parent_id = 0 AND c.author_id = ?2)) ORDER BY k.id DESC LIMIT 15 OFFSET ?3")
            .arg(Records::media(QStringLiteral("u.thumb"))),
        {request.imgBase(), me, (pageNo - 1) * 15});
    return ApiAnswer::ok(ApiSupport::page(list, QStringLiteral("id")));
}
} // namespace

void registerContentCommentsApi(ApiRegistry &registry)
{
    registry.add(QStringLiteral("/api/contents/list_comments_v1"), {listComments});
    registry.add(QStringLiteral("/api/contents/list_reply_comments_v1"), {listReplies});
    registry.add(QStringLiteral("/api/contents/create_comment"), {createComment, true});
    registry.add(QStringLiteral("/api/contents/like_comment"), {likeComment, true});
    registry.add(QStringLiteral("/api/contents/list_my_comments"), {myComments, true});
}
