/*
 * Serves the comments under community posts: it lists them with their replies, writes new ones,
 * toggles likes and lists what others have written to the account. The handlers that list or
 * create all read through one query builder, comments(), so they answer in the shape
 * Records::postComment() gives. Threads are two levels deep: parent_id names the top-level comment
 * a reply is shown under, while reply_to_id keeps the comment that was really answered. A handler
 * refuses bad input by throwing ApiRefusal before it writes anything.
 */
#include "api_support.h"
#include "media_paths.h"
#include "records.h"

#include <QJsonDocument>

namespace {
// Reads one page of comment records for the viewer. The image base and the viewer are bound first,
// as ?1 and ?2, so a caller's condition numbers its own values from ?3. The where and order texts
// become part of the SQL itself: they must be fixed fragments from the code, and anything a client
// sent belongs in params.
QJsonArray comments(ApiRequest &request, bool withReplies, const QString &where, const QVariantList &params,
                    const QString &order, int limit, int offset)
{
    QVariantList all{request.imgBase(), request.viewer()};
    all.append(params);
    all.append(limit);
    all.append(offset);
    // Counted after limit and offset are appended, so they are the last two parameters. With one
    // value in params the list holds five entries, and the query ends in LIMIT ?4 OFFSET ?5.
    const int n = int(all.size());
    const QString record = Records::postComment(withReplies);
    // The arg() with three strings fills %1 to %3 in one pass; each call after it fills the lowest
    // marker left, so n - 1 has to come before n.
    return request.db.objects(
        QStringLiteral("SELECT %1 FROM post_comments k JOIN users u ON u.id = k.user_id WHERE %2 ORDER BY %3 "
                       "LIMIT ?%4 OFFSET ?%5")
            .arg(record, where, order)
            .arg(n - 1)
            .arg(n),
        all);
}

ApiAnswer postComments(ApiRequest &request)
{
    const qint64 post = request.id(QStringLiteral("id"));
    const int pageNo = request.page();
    const int limit = request.limit(15);
    // A post that is not at status 1 is still open to its own author, who can read the comments on
    // it; for anyone else it counts as missing.
    ApiSupport::requireRow(request, QStringLiteral("posts"), post, QStringLiteral("帖子不存在或正在审核"),
                           QStringLiteral("(status = 1 OR user_id = ?2)"), {request.viewer()});
    // Only top-level comments are listed, pinned ones first and then the newest. Pages count from
    // 1: with a limit of 15, page 3 skips 30 rows.
    return ApiAnswer::ok(ApiSupport::page(comments(request, true, QStringLiteral("k.post_id = ?3 AND k.parent_id = 0"),
                                                   {post}, QStringLiteral("k.is_top DESC, k.id DESC"), limit,
                                                   (pageNo - 1) * limit),
                                          QStringLiteral("id")));
}

ApiAnswer replies(ApiRequest &request)
{
    const qint64 comment = request.id(QStringLiteral("comment_id"));
    const int pageNo = request.page();
    const int limit = request.limit(15);
    // Replies hang under top-level comments only, so the id of a reply is refused here instead of
    // giving an empty list.
    ApiSupport::requireRow(request, QStringLiteral("post_comments"), comment, QStringLiteral("评论不存在"),
                           QStringLiteral("parent_id = 0"));
    // Replies run from oldest to newest, the other way round from the top-level list, so that a
    // conversation reads downwards.
    return ApiAnswer::ok(ApiSupport::page(comments(request, false, QStringLiteral("k.parent_id = ?3"), {comment},
                                                   QStringLiteral("k.id"), limit, (pageNo - 1) * limit),
                                          QStringLiteral("id")));
}

// The attachments of a comment, as the client uploaded them: only files this server stored.
QString storedMedias(const QString &text)
{
    // No attachments are stored as an empty array, the same as the column's default.
    if (text.trimmed().isEmpty())
        return QStringLiteral("[]");
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Text that is not valid JSON gives a document that is no array, so it is refused here too, as
    // are more than nine entries.
    if (!doc.isArray() || doc.array().size() > 9)
        throw ApiRefusal{QStringLiteral("附件格式错误")};
    QJsonArray out;
    for (const QJsonValue &value : doc.array()) {
        // An entry that is no object turns into an empty one; its type then reads as 0 and the
        // check below refuses it. One bad entry refuses the whole comment.
        const QJsonObject media = value.toObject();
        const int type = media.value(QStringLiteral("type")).toInt();
        const QString path = media.value(QStringLiteral("media_url")).toString();
        if ((type != 1 && type != 2) || !MediaPaths::isUpload(path))
            throw ApiRefusal{QStringLiteral("附件格式错误")};
        // Each entry is built anew from these five keys, so whatever else the client sent is
        // dropped. A file of type 1 is its own cover, one of type 2 gets none. A missing size
        // becomes 100, and others are held between 1 and 10000: 0 is stored as 1, 20000 as 10000.
        out.append(QJsonObject{
            {QStringLiteral("type"), type},
            {QStringLiteral("media_url"), QStringLiteral("{{img}}") + path},
            {QStringLiteral("cover"), type == 1 ? QStringLiteral("{{img}}") + path : QString()},
            {QStringLiteral("thumb_width"), qBound(1, media.value(QStringLiteral("thumb_width")).toInt(100), 10000)},
            {QStringLiteral("thumb_height"), qBound(1, media.value(QStringLiteral("thumb_height")).toInt(100), 10000)},
        });
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

ApiAnswer createComment(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 post = request.id(QStringLiteral("post_id"));
    const qint64 answered = request.integer(QStringLiteral("comment_id"), 0);
    const QString text = ApiSupport::cleanText(request.requiredText(QStringLiteral("content"), 500));
    const QString medias = storedMedias(request.optionalText(QStringLiteral("medias"), 5000));
    // 0 or a missing comment_id means a top-level comment. A negative one would skip the lookup
    // below and be stored as reply_to_id.
    if (answered < 0)
        throw ApiRefusal{QStringLiteral("参数错误：comment_id 无效")};
    // Stricter than reading: even the author cannot comment on a post that is not at status 1.
    ApiSupport::requireRow(request, QStringLiteral("posts"), post, QStringLiteral("帖子不存在或正在审核"),
                           QStringLiteral("status = 1"));
    qint64 parent = 0;
    qint64 notify = 0;
    if (answered > 0) {
        // The post is part of the condition, so a reply cannot be attached to a comment that
        // belongs to another post.
        const QJsonObject target = request.db.object(
            QStringLiteral("SELECT json_object('parent', parent_id, 'user', user_id) FROM post_comments "
                           "WHERE id = ?1 AND post_id = ?2"),
            {answered, post});
        if (target.isEmpty())
            throw ApiRefusal{QStringLiteral("回复的评论不存在")};
        // Keeps threads two levels deep. If comment 12 is a reply under comment 10, answering 12
        // stores parent_id 10 and reply_to_id 12; answering 10 itself stores 10 in both.
        parent = target.value(QStringLiteral("parent")).toInteger();
        if (parent == 0)
            parent = answered;
        notify = target.value(QStringLiteral("user")).toInteger();
    }
    qint64 id = 0;
    // The comment and the counters it moves are written in one transaction, so comment_num and
    // unread_reply cannot come apart from the rows they count.
    request.db.sql().transaction([&] {
        SqliteDb &sql = request.db.sql();
        sql.exec(QStringLiteral("INSERT INTO post_comments (post_id, user_id, parent_id, reply_to_id, comment, medias, "
                                "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                 {post, me, parent, answered, text, medias, ApiSupport::nowText()});
        // Taken before any other insert on this connection could replace it.
        id = sql.lastInsertId();
        sql.exec(QStringLiteral("UPDATE posts SET comment_num = comment_num + 1 WHERE id = ?1"), {post});
        // notify is still 0 for a top-level comment, and answering oneself raises no unread count.
        if (notify != 0 && notify != me)
            sql.exec(QStringLiteral("UPDATE users SET unread_reply = unread_reply + 1 WHERE id = ?1"), {notify});
        return true;
    });
    // The new row is read back through comments(), so the client gets the same record as in a
    // list. It cannot have replies yet, so none are asked for.
    return ApiAnswer::ok(comments(request, false, QStringLiteral("k.id = ?3"), {id}, QStringLiteral("k.id"), 1, 0).first(),
                         QStringLiteral("评论成功"));
}

ApiAnswer likeComment(ApiRequest &request)
{
    const qint64 comment = request.id(QStringLiteral("comment_id"));
    ApiSupport::requireRow(request, QStringLiteral("post_comments"), comment, QStringLiteral("评论不存在"));
    const bool on = ApiSupport::toggle(request, QStringLiteral("post_comment_likes"), QStringLiteral("comment_id"), comment,
                                       QStringLiteral("post_comments"), QStringLiteral("like_num"));
    // The count is read again after the toggle, so it is the stored one, with the likes of other
    // users in it.
    return ApiAnswer::ok(
        QJsonObject{{QStringLiteral("is_like"), on ? 1 : 0},
                    {QStringLiteral("like_num"),
                     request.db.count(QStringLiteral("SELECT like_num FROM post_comments WHERE id = ?1"), {comment})}},
        on ? QStringLiteral("点赞成功") : QStringLiteral("已取消点赞"));
}

ApiAnswer myComments(ApiRequest &request)
{
    const qint64 me = request.me();
    const int pageNo = request.page();
    // Finds comments by others that answer one of the account's comments, or that stand at the top
    // level under one of its posts. A reply between two other users under its post is left out.
    // For a top-level comment reply_to_id is 0, the inner query finds no row and reply_author
    // becomes "". Pages are fixed at 15, so page 2 skips 15.
    const QJsonArray list = request.db.objects(
        QStringLiteral("SELECT json_object('id', k.id, 'author', u.nickname, 'thumb', %1, 'parent', k.parent_id, "
                       "'reply_author', COALESCE((SELECT au.nickname FROM post_comments a JOIN users au ON au.id = a.user_id "
                       "WHERE a.id = k.reply_to_id), ''), 'text', k.comment, 'cid', k.post_id, "
                       "'contents', json_object('title', p.title, 'created', p.created_at)) "
                       "FROM post_comments k JOIN users u ON u.id = k.user_id JOIN posts p ON p.id = k.post_id "
                       "WHERE k.user_id <> ?2 AND (k.reply_to_id IN (SELECT id FROM post_comments WHERE user_id = ?2) "
                       "OR (k.parent_id = 0 AND p.user_id = ?2)) ORDER BY k.id DESC LIMIT 15 OFFSET ?3")
            .arg(Records::media(QStringLiteral("u.thumb"))),
        {request.imgBase(), me, (pageNo - 1) * 15});
    return ApiAnswer::ok(ApiSupport::page(list, QStringLiteral("id")));
}
} // namespace

void registerPostCommentsApi(ApiRegistry &registry)
{
    // The second value is needsAccount. The two public lists leave it false, so guests can read
    // them; the other three act for an account and set it.
    registry.add(QStringLiteral("/api/community/post_comments_v1"), {postComments});
    registry.add(QStringLiteral("/api/community/comments_v1"), {replies});
    registry.add(QStringLiteral("/api/community/create_comment"), {createComment, true});
    registry.add(QStringLiteral("/api/community/like_comment"), {likeComment, true});
    registry.add(QStringLiteral("/api/community/list_my_comments"), {myComments, true});
}
