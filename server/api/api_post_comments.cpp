/*
 * Serves the comments below community posts: it lists them with their replies, adds new ones and
 * toggles likes. Comments and replies share post_comments, where parent_id 0 marks a comment on
 * the post itself. Rows are read through comments(), so a newly created comment comes back in the
 * form the lists use. createComment() checks the text and attachments first, then finds the post,
 * and only then passes them to CommentThreads for storing.
 */
#include "api/api_support.h"
#include "api/comment_threads.h"
#include "media/media_paths.h"
#include "api/records.h"

#include <QJsonDocument>

namespace {
// The callers' conditions use the alias k and number their own values from ?3, so a new condition
// must do the same. withReplies chooses whether the replies are selected along with each comment.
QJsonArray comments(ApiRequest &request, bool withReplies, const QString &where, const QVariantList &params,
                    const QString &order, int limit, int offset)
{
    return ApiSupport::select(request, Records::postComment(withReplies) + QStringLiteral(" FROM post_comments k JOIN users u ON u.id = k.user_id"),
                              where, params, order, limit, offset);
}

ApiAnswer postComments(ApiRequest &request)
{
    const qint64 post = request.id(QStringLiteral("id"));
    const int pageNo = request.page();
    const int limit = request.limit(15);
    // The author may read the comments of a post still under review; for others it does not exist.
    // The extra condition's own values start at ?2 here, not at ?3 as in comments().
    ApiSupport::requireRow(request, QStringLiteral("posts"), post, QStringLiteral("帖子不存在或正在审核"),
                           QStringLiteral("(status = 1 OR user_id = ?2)"), {request.viewer()});
    // The post page reads this page of comments as the data itself.
    return ApiAnswer::ok(comments(request, true, QStringLiteral("k.post_id = ?3 AND k.parent_id = 0"), {post},
                                  QStringLiteral("k.is_top DESC, k.id DESC"), limit, (pageNo - 1) * limit));
}

ApiAnswer replies(ApiRequest &request)
{
    const qint64 comment = request.id(QStringLiteral("comment_id"));
    const int pageNo = request.page();
    const int limit = request.limit(15);
    // Only a comment on the post itself has a list of replies; the id of a reply is refused as not
    // found.
    ApiSupport::requireRow(request, QStringLiteral("post_comments"), comment, QStringLiteral("评论不存在"),
                           QStringLiteral("parent_id = 0"));
    // Replies run from oldest to newest, so they read as a conversation, the opposite of the
    // comments above them.
    return ApiAnswer::ok(ApiSupport::page(comments(request, false, QStringLiteral("k.parent_id = ?3"), {comment},
                                                   QStringLiteral("k.id"), limit, (pageNo - 1) * limit),
                                          QStringLiteral("id")));
}

// The attachments of a comment, as the client uploaded them: only files this server stored,
// and at most what the comment bar offers, three pictures or one video, never both.
QString storedMedias(const QString &text)
{
    // No attachment is stored as "[]", never as an empty text. createComment() compares with
    // exactly this value, and an empty array from the client ends as the same text.
    if (text.trimmed().isEmpty())
        return QStringLiteral("[]");
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        throw ApiRefusal{QStringLiteral("附件格式错误")};
    QJsonArray out;
    int pictures = 0;
    int videos = 0;
    for (const QJsonValue &value : doc.array()) {
        const QJsonObject media = value.toObject();
        // Type 1 is a picture, 2 a video. A missing or non-numeric type becomes 0 and is refused,
        // as is an entry that is not an object.
        const int type = media.value(QStringLiteral("type")).toInt();
        const QString path = media.value(QStringLiteral("media_url")).toString();
        if ((type != 1 && type != 2) || !MediaPaths::isUpload(path))
            throw ApiRefusal{QStringLiteral("附件格式错误")};
        (type == 1 ? pictures : videos) += 1;
        // Only known fields are copied, so nothing else the client sent is stored. A picture is
        // its own cover, while a video has none. A missing size counts as 100, and sizes are held
        // between 1 and 10000, so 0 becomes 1.
        out.append(QJsonObject{
            {QStringLiteral("type"), type},
            {QStringLiteral("media_url"), QStringLiteral("{{img}}") + path},
            {QStringLiteral("cover"), type == 1 ? QStringLiteral("{{img}}") + path : QString()},
            {QStringLiteral("thumb_width"), qBound(1, media.value(QStringLiteral("thumb_width")).toInt(100), 10000)},
            {QStringLiteral("thumb_height"), qBound(1, media.value(QStringLiteral("thumb_height")).toInt(100), 10000)},
        });
    }
    // The counts are judged after the loop, as the mix is known only then: three pictures pass,
    // and so does one video, but one picture with one video is refused.
    if (pictures > 3 || videos > 1 || (pictures > 0 && videos > 0))
        throw ApiRefusal{QStringLiteral("最多3张图片或1个视频")};
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// A reply names the comment it answers; the post page sends post_id 0 then, so the post is the
// one that comment belongs to. A given post must be that same post.
qint64 repliedPost(ApiRequest &request, qint64 answered, qint64 given)
{
    // count() is used here to read a single number, the post's id, and 0 means there is no such
    // comment. If comment 7 belongs to post 3, a given post of 0 or 3 returns 3, while 5 is
    // refused.
    const qint64 post = request.db.count(QStringLiteral("SELECT post_id FROM post_comments WHERE id = ?1"), {answered});
    if (post == 0 || (given != 0 && given != post))
        throw ApiRefusal{QStringLiteral("回复的评论不存在")};
    return post;
}

ApiAnswer createComment(ApiRequest &request)
{
    // The id is not needed here; the call makes sure there is an account before the input is
    // looked at.
    request.me();
    const qint64 given = request.integer(QStringLiteral("post_id"), 0);
    const qint64 answered = request.integer(QStringLiteral("comment_id"), 0);
    // At least one of the two ids must be given: the post for a comment on it, the answered
    // comment for a reply.
    if (given < 0 || answered < 0 || (given == 0 && answered == 0))
        throw ApiRefusal{QStringLiteral("参数错误：post_id 无效")};
    const QString text = ApiSupport::cleanText(request.optionalText(QStringLiteral("content"), 500));
    const QString medias = storedMedias(request.optionalText(QStringLiteral("medias"), 5000));
    const bool attached = medias != QLatin1String("[]");
    // Replies are words only; a comment of the post may be pictures or a video alone.
    if (answered > 0 && attached)
        throw ApiRefusal{QStringLiteral("回复不能带图片或视频")};
    if (text.trimmed().isEmpty() && !attached)
        throw ApiRefusal{QStringLiteral("评论内容不能为空")};
    // For a reply the post comes from the answered comment, so that a reply cannot end up under
    // another post.
    const qint64 post = answered > 0 ? repliedPost(request, answered, given) : given;
    // This is stricter than reading: authors can open their own post during review, but nobody can
    // comment on it before its status is 1.
    ApiSupport::requireRow(request, QStringLiteral("posts"), post, QStringLiteral("帖子不存在或正在审核"),
                           QStringLiteral("status = 1"));
    const qint64 id = CommentThreads::add(request, CommentThreads::onPosts(), post, answered, text, medias);
    // The new row is read back by its id, so first() relies on add() having stored it and on its
    // author being in users, which the query joins.
    return ApiAnswer::ok(comments(request, false, QStringLiteral("k.id = ?3"), {id}, QStringLiteral("k.id"), 1, 0).first(),
                         QStringLiteral("评论成功"));
}

ApiAnswer likeComment(ApiRequest &request)
{
    const qint64 comment = request.id(QStringLiteral("comment_id"));
    // There is no condition on parent_id, so replies can be liked as well as comments.
    ApiSupport::requireRow(request, QStringLiteral("post_comments"), comment, QStringLiteral("评论不存在"));
    // One call serves both directions: it adds the like or takes it back, and tells which. The
    // number is read from the row afterwards, so the answer includes this change.
    const bool on = ApiSupport::toggle(request, QStringLiteral("post_comment_likes"), QStringLiteral("comment_id"), comment,
                                       QStringLiteral("post_comments"), QStringLiteral("like_num"));
    return ApiAnswer::ok(
        QJsonObject{{QStringLiteral("is_like"), on ? 1 : 0},
                    {QStringLiteral("like_num"),
                     request.db.count(QStringLiteral("SELECT like_num FROM post_comments WHERE id = ?1"), {comment})}},
        on ? QStringLiteral("点赞成功") : QStringLiteral("已取消点赞"));
}

ApiAnswer myComments(ApiRequest &request)
{
    const int pageNo = request.page();
    // Only the page number comes from the client; the size of a page is left to CommentThreads.
    return ApiAnswer::ok(ApiSupport::page(CommentThreads::repliesToMe(request, CommentThreads::onPosts(), pageNo),
                                          QStringLiteral("id")));
}
} // namespace

void registerPostCommentsApi(ApiRegistry &registry)
{
    // The two lists are open to guests. The calls that write or concern the caller's own comments
    // are registered with true.
    registry.addRead(QStringLiteral("/api/community/post_comments_v1"), {postComments});
    registry.addRead(QStringLiteral("/api/community/comments_v1"), {replies});
    registry.add(QStringLiteral("/api/community/create_comment"), {createComment, true});
    registry.add(QStringLiteral("/api/community/like_comment"), {likeComment, true});
    registry.addRead(QStringLiteral("/api/community/list_my_comments"), {myComments, true});
}
