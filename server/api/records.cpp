/*
 * Builds pieces of SQL text, not results: a caller puts one into a SELECT, and the database then
 * makes one JSON object per row. Larger records are assembled from smaller pieces, with media()
 * around picture columns, clubMember() for membership tests and user() inside posts and comments.
 * The table aliases are fixed in the text, so the caller's FROM must use the same ones. Arguments
 * are pasted in as SQL, so they must be column names or aliases from code, never request input.
 */
#include "api/records.h"

#include "db/users.h"

QString Records::media(const QString &column)
{
    // For c.cover this gives (CASE WHEN c.cover = '' THEN '' ELSE ?1 || c.cover END). A NULL
    // column fails the test and makes the joined text NULL too, so the record then carries null
    // rather than "".
    return QStringLiteral("(CASE WHEN %1 = '' THEN '' ELSE ?1 || %1 END)").arg(column);
}

QString Records::user(const QString &a)
{
    // The 'aff' number is the id plus 10000, so user 7 has 10007. The level expression %5 is used
    // twice, once to blank 'vip_bg' at level 0 and once as 'vip_level'. The alias passed in must
    // not be f or cm: the subqueries use those names themselves, and the inner table would hide
    // the outer row.
    return QStringLiteral(
               "json_object('uid', %1.id, 'aff', %1.id + 10000, 'nickname', %1.nickname, 'thumb', %2, "
               "'thumb_bg', %3, 'vip_bg', CASE WHEN %5 = 0 THEN '' ELSE %4 END, 'vip_level', %5, "
               "'auth_status', %1.auth_status, "
               "'is_official', %1.is_official, "
               "'post_club_id', CASE WHEN %1.post_club_month > 0 THEN %1.id ELSE 0 END, "
               "'post_club_month', %1.post_club_month, 'post_club_quarter', %1.post_club_quarter, "
               "'post_club_year', %1.post_club_year, "
               "'is_fans', %6, "
               "'is_follow', EXISTS (SELECT 1 FROM follows f WHERE f.followee_id = %1.id AND f.follower_id = ?2))")
        .arg(a, media(a + QStringLiteral(".thumb")), media(a + QStringLiteral(".thumb_bg")),
             media(a + QStringLiteral(".vip_bg")), Users::vipLevelSql(a), clubMember(a + QStringLiteral(".id")));
}

QString Records::contentItem()
{
    // The category comes from a LEFT JOIN, so an item without one has cat.id NULL and gets an
    // empty array instead of an array holding nulls. The cover appears twice, as 'cover' and as
    // the 'banner' field. The hot value is cast so that its 'str_value' is text like a banner's,
    // not a number.
    return QStringLiteral(
               "json_object('cid', c.id, 'type', c.type, 'title', c.title, "
               "'author', json_object('screenName', u.nickname, 'aff', u.id + 10000), "
               "'created', c.created_at, 'view', c.view_num, 'commentsNum', c.comment_num, "
               "'like_num', c.like_num, 'cover', %1, "
               "'category', CASE WHEN cat.id IS NULL THEN json_array() "
               "ELSE json_array(json_object('mid', cat.id, 'name', cat.name)) END, "
               "'fields', json_array(json_object('name', 'banner', 'str_value', %1), "
               "json_object('name', 'hotSearch', 'str_value', CAST(c.hot AS TEXT)), "
               "json_object('name', 'redirect', 'str_value', c.redirect)))")
        .arg(media(QStringLiteral("c.cover")));
}

QString Records::post()
{
    // PaidAccess::guardPosts reads 'is_subscribe', 'is_fans', 'medias', 'content_word' and the
    // user's 'uid' from this record, so renaming one here breaks the guard there. The media
    // addresses are still plain at this point. json() makes the grouped rows nest as an array
    // rather than as a quoted string, and a post without media gets [].
    return QStringLiteral(
               "json_object('id', p.id, 'title', p.title, "
               "'content_word', COALESCE(p.content_word, ''), "
               "'medias', json((SELECT json_group_array(json_object('type', m.type, 'media_url', %1, 'cover', %2, "
               "'thumb_width', m.thumb_width, 'thumb_height', m.thumb_height)) FROM post_medias m WHERE m.post_id = p.id)), "
               "'is_best', p.is_best, 'is_subscribe', p.is_subscribe, 'created_at', p.created_at, "
               "'comment_num', p.comment_num, 'view_num', p.view_num, 'like_num', p.like_num, "
               "'topic', json_object('id', t.id, 'name', t.name), 'user', %3, "
               "'is_fans', %4, "
               "'clubs', json_object('post_club_month', u.post_club_month, 'post_club_quarter', u.post_club_quarter, "
               "'post_club_year', u.post_club_year), "
               "'status', p.status, 'refuse_reason', p.refuse_reason, 'is_finished', p.status = 1, "
               "'is_like', EXISTS (SELECT 1 FROM post_likes l WHERE l.post_id = p.id AND l.user_id = ?2), "
               "'is_favorite', EXISTS (SELECT 1 FROM post_favorites f WHERE f.post_id = p.id AND f.user_id = ?2))")
        .arg(media(QStringLiteral("m.media_url")), media(QStringLiteral("m.cover")), user(QStringLiteral("u")),
             clubMember(QStringLiteral("u.id")));
}

QString Records::clubMember(const QString &ownerColumn)
{
    // The times are compared as text, so expires_at has to be stored in local time and in the form
    // datetime() writes. The comparison is strict: a membership that expires in the current second
    // no longer counts.
    return QStringLiteral("EXISTS (SELECT 1 FROM club_members cm WHERE cm.owner_id = %1 AND cm.user_id = ?2 "
                          "AND cm.expires_at > datetime('now', 'localtime'))")
        .arg(ownerColumn);
}

QString Records::postClosed()
{
    // Needs only the posts row p, not the users join, since the owner is taken from p.user_id. For
    // a members-only post of user 5 seen by user 9 without a membership, all three parts hold and
    // the result is 1; for user 5 the second part fails and it is 0. The outer brackets let
    // callers put NOT in front or join it with OR.
    return QStringLiteral("(p.is_subscribe = 1 AND p.user_id <> ?2 AND NOT %1)").arg(clubMember(QStringLiteral("p.user_id")));
}

QString Records::contentComment(bool withReplies)
{
    // The limit sits in an inner SELECT because json_group_array yields a single row, which an
    // outer LIMIT 3 would not shorten. 'reply_member' is filled only when a reply answers another
    // reply: under thread 10, reply 12 to comment 10 gets null, while reply 15 to reply 12 names
    // the author of 12. The text starts with a comma as it is spliced in behind the last field.
    const QString replies = withReplies
                                ? QStringLiteral(
                                      ", 'items', json((SELECT json_group_array(json_object('coid', r.id, 'author', ru.nickname, "
                                      "'member', json_object('aff', ru.id + 10000, 'nickname', ru.nickname, 'thumb', %1), "
                                      "'is_landlord', ru.id = (SELECT author_id FROM contents WHERE id = r.content_id), "
                                      "'text', r.text, 'created', r.created_at, "
                                      "'reply_member', (SELECT json_object('nickname', au.nickname, 'aff', au.id + 10000) "
                                      "FROM content_comments a JOIN users au ON au.id = a.user_id WHERE a.id = r.reply_to_id "
                                      "AND r.reply_to_id <> r.parent_id))) "
                                      "FROM (SELECT * FROM content_comments WHERE parent_id = k.id ORDER BY id LIMIT 3) r "
                                      "JOIN users ru ON ru.id = r.user_id))")
                                      .arg(media(QStringLiteral("ru.thumb")))
                                : QString();
    // 'reply_ct' counts the whole thread, so it can be larger than the number of 'items' sent
    // along. 'reply' is null when no comment has the id in reply_to_id, as with the 0 stored for a
    // top comment.
    return QStringLiteral(
               "json_object('coid', k.id, 'cid', k.content_id, 'author', u.nickname, 'member', %1, "
               "'is_landlord', u.id = (SELECT author_id FROM contents WHERE id = k.content_id), "
               "'is_top', k.is_top, 'text', k.text, 'created', k.created_at, 'parent', k.parent_id, "
               "'reply', (SELECT json_object('text', a.text, 'nickname', au.nickname, 'aff', au.id + 10000) "
               "FROM content_comments a JOIN users au ON au.id = a.user_id WHERE a.id = k.reply_to_id), "
               "'is_like', EXISTS (SELECT 1 FROM content_comment_likes l WHERE l.comment_id = k.id AND l.user_id = ?2), "
               "'like_num', k.like_num, "
               "'reply_ct', (SELECT COUNT(*) FROM content_comments r2 WHERE r2.parent_id = k.id)%2)")
        .arg(user(QStringLiteral("u")), replies);
}

QString Records::postComment(bool withReplies)
{
    // Built like the replies of contentComment, but with media. The medias column holds JSON text
    // in which {{img}} stands for the picture base; it is replaced before json() parses the text,
    // and json() raises an error if the column is not valid JSON.
    const QString replies = withReplies
                                ? QStringLiteral(
                                      ", 'comments', json((SELECT json_group_array(json_object('id', r.id, "
                                      "'member', json_object('aff', ru.id + 10000, 'nickname', ru.nickname, 'thumb', %1, "
                                      "'auth_status', ru.auth_status, 'is_official', ru.is_official), "
                                      "'comment', r.comment, 'created_at', r.created_at, 'like_num', r.like_num, "
                                      "'is_landlord', ru.id = (SELECT user_id FROM posts WHERE id = r.post_id), "
                                      "'medias', json(replace(r.medias, '{{img}}', ?1)), "
                                      "'reply_member', (SELECT json_object('nickname', au.nickname, 'aff', au.id + 10000) "
                                      "FROM post_comments a JOIN users au ON au.id = a.user_id WHERE a.id = r.reply_to_id "
                                      "AND r.reply_to_id <> r.parent_id))) "
                                      "FROM (SELECT * FROM post_comments WHERE parent_id = k.id ORDER BY id LIMIT 3) r "
                                      "JOIN users ru ON ru.id = r.user_id))")
                                      .arg(media(QStringLiteral("ru.thumb")))
                                : QString();
    return QStringLiteral(
               "json_object('id', k.id, 'post_id', k.post_id, 'member', %1, 'comment', k.comment, "
               "'created_at', k.created_at, 'parent', k.parent_id, "
               "'is_like', EXISTS (SELECT 1 FROM post_comment_likes l WHERE l.comment_id = k.id AND l.user_id = ?2), "
               "'like_num', k.like_num, 'is_top', k.is_top, "
               "'is_landlord', u.id = (SELECT user_id FROM posts WHERE id = k.post_id), "
               "'medias', json(replace(k.medias, '{{img}}', ?1)), "
               "'reply', (SELECT json_object('nickname', au.nickname, 'comment', a.comment, 'aff', au.id + 10000) "
               "FROM post_comments a JOIN users au ON au.id = a.user_id WHERE a.id = k.reply_to_id), "
               "'reply_ct', (SELECT COUNT(*) FROM post_comments r2 WHERE r2.parent_id = k.id)%2)")
        .arg(user(QStringLiteral("u")), replies);
}

QString Records::advert()
{
    // The same url_str goes out under three names, 'url_str', 'url' and 'router', so a change to
    // one has to be made to all.
    return QStringLiteral("json_object('id', a.id, 'title', a.title, 'content', a.content, 'img_url', %1, "
                          "'url_str', a.url_str, 'url', a.url_str, 'redirect_type', a.redirect_type, 'type', a.type, "
                          "'router', a.url_str, 'width', a.width, 'height', a.height, "
                          "'report_id', a.id, 'report_type', 1)")
        .arg(media(QStringLiteral("a.img")));
}

QString Records::alertAdvert()
{
    // json_set replaces the 'type' that advert() took from a.type and adds 'visible_type', which
    // advert() does not have. A redirect_type of 1 gives 'router'; any other value, NULL included,
    // gives 'url'.
    return QStringLiteral("json_set(%1, '$.type', CASE WHEN a.redirect_type = 1 THEN 'router' ELSE 'url' END, "
                          "'$.visible_type', 0)")
        .arg(advert());
}
