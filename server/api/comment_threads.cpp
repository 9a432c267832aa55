/*
 * Stores comments and replies for two sets of tables and lists what others addressed to the
 * caller. A CommentKind supplies the table and column names, which go into the SQL text because
 * SQLite cannot bind identifiers; values from the request are bound. Threads are one level deep:
 * parent_id names the comment that opened the thread, or 0, and reply_to_id the one actually
 * answered. add writes both columns and repliesToMe relies on them.
 */
#include "api/comment_threads.h"

#include "api/api_support.h"
#include "api/records.h"

const CommentKind &CommentThreads::onContents()
{
    static const CommentKind kind{QStringLiteral("content_comments"), QStringLiteral("content_id"), QStringLiteral("text"),
                                  QStringLiteral("contents"), QStringLiteral("author_id")};
    return kind;
}

const CommentKind &CommentThreads::onPosts()
{
    static const CommentKind kind{QStringLiteral("post_comments"), QStringLiteral("post_id"), QStringLiteral("comment"),
                                  QStringLiteral("posts"), QStringLiteral("user_id")};
    return kind;
}

qint64 CommentThreads::add(ApiRequest &request, const CommentKind &kind, qint64 objectId, qint64 answered,
                           const QString &text, const QString &medias)
{
    const qint64 me = request.me();
    if (answered < 0)
        throw ApiRefusal{QStringLiteral("参数错误：回复的评论无效")};
    qint64 parent = 0;
    qint64 notify = 0;
    if (answered > 0) {
        // The object is part of the condition, so a reply cannot join a thread that belongs to
        // another object.
        const QJsonObject target = request.db.object(
            QStringLiteral("SELECT json_object('parent', parent_id, 'user', user_id) FROM %1 WHERE id = ?1 AND %2 = ?2")
                .arg(kind.table, kind.objectColumn),
            {answered, objectId});
        if (target.isEmpty())
            throw ApiRefusal{QStringLiteral("回复的评论不存在")};
        parent = target.value(QStringLiteral("parent")).toInteger();
        // If comment 7 opens a thread and 9 answers it, a reply to 9 gets parent 7 and reply_to_id
        // 9. A reply to 7 finds parent 0 and takes 7 itself.
        if (parent == 0)
            parent = answered;
        notify = target.value(QStringLiteral("user")).toInteger();
    }
    qint64 id = 0;
    // The comment, the object's counter and the unread mark change in one transaction, so that
    // they stay in step.
    request.db.sql().transaction([&] {
        SqliteDb &sql = request.db.sql();
        const QVariantList values{objectId, me, parent, answered, text, ApiSupport::nowText()};
        // The medias column is named only when there is something to store, so a table without
        // that column can still take the first form.
        if (medias.isEmpty())
            sql.exec(QStringLiteral("INSERT INTO %1 (%2, user_id, parent_id, reply_to_id, %3, created_at) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                         .arg(kind.table, kind.objectColumn, kind.textColumn),
                     values);
        else
            sql.exec(QStringLiteral("INSERT INTO %1 (%2, user_id, parent_id, reply_to_id, %3, created_at, medias) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                         .arg(kind.table, kind.objectColumn, kind.textColumn),
                     values + QVariantList{medias});
        id = sql.lastInsertId();
        sql.exec(QStringLiteral("UPDATE %1 SET comment_num = comment_num + 1 WHERE id = ?1").arg(kind.objectTable), {objectId});
        // notify is still 0 for a comment that answers nobody, and answering oneself raises no
        // unread mark.
        if (notify != 0 && notify != me)
            sql.exec(QStringLiteral("UPDATE users SET unread_reply = unread_reply + 1 WHERE id = ?1"), {notify});
        return true;
    });
    return id;
}

QJsonArray CommentThreads::repliesToMe(ApiRequest &request, const CommentKind &kind, int page)
{
    const qint64 me = request.me();
    // The first condition finds answers to the caller's comments, the second finds comments that
    // open a thread on the caller's objects; a reply between two other users there is left out.
    // arg() with several arguments fills the places in one pass, so a percent sign inside an
    // inserted piece is not taken for another place.
    return request.db.objects(
        QStringLiteral("SELECT json_object('id', k.id, 'author', u.nickname, 'thumb', %1, 'parent', k.parent_id, "
                       "'reply_author', COALESCE((SELECT au.nickname FROM %2 a JOIN users au ON au.id = a.user_id "
                       "WHERE a.id = k.reply_to_id), ''), 'text', k.%3, 'cid', k.%4, "
                       "'contents', json_object('title', o.title, 'created', o.created_at)) "
                       "FROM %2 k JOIN users u ON u.id = k.user_id JOIN %5 o ON o.id = k.%4 "
                       "WHERE k.user_id <> ?2 AND (k.reply_to_id IN (SELECT id FROM %2 WHERE user_id = ?2) "
                       "OR (k.parent_id = 0 AND o.%6 = ?2)) ORDER BY k.id DESC LIMIT 15 OFFSET ?3")
            .arg(Records::media(QStringLiteral("u.thumb")), kind.table, kind.textColumn, kind.objectColumn, kind.objectTable,
                 kind.objectAuthorColumn),
        {request.imgBase(), me, (page - 1) * 15});
}
