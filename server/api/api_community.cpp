/*
 * Serves the community pages: boards, topics, posts, search, favourites, likes and ratings of
 * authors. Lists of posts go through posts(), which runs the caller's condition on the standard
 * post record and lets PaidAccess withhold what the viewer may not see. In such a condition ?1 is
 * the image base and ?2 the viewer, so a handler's own values start at ?3. A new post is stored
 * with status 0 and reaches other people's lists once it has status 1.
 */
#include "api/api_support.h"
#include "api/html_text.h"
#include "api/markdown_html.h"
#include "api/paid_access.h"
#include "api/post_excerpt.h"
#include "api/records.h"
#include "api/search_index.h"
#include "db/users.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {
constexpr int pageSize = 15;

// Posts others may see: passed review. Posts kept for club members are listed to everyone,
// but only members and the author get their body, excerpt and media (PaidAccess).
const QString visible = QStringLiteral(" p.status = 1 ");

// The condition, the order and the extra join become SQL text, so callers build them from fixed
// strings and send request values through params. The join is appended right after the record's
// FROM part and has to begin with a space.
QJsonArray posts(ApiRequest &request, const QString &where, const QVariantList &params, const QString &order,
                 int limit, int offset, const QString &joined = {})
{
    QJsonArray list =
        ApiSupport::select(request, Records::post() + Records::postFrom + joined, where, params, order, limit, offset);
    // Changes the list in place. Without it the excerpts and media of members-only posts would go
    // out to everyone.
    PaidAccess::guardPosts(request, list);
    return list;
}

// The result is put into SQL, so a request can only choose among these fixed texts. Those that
// sort by something else end with p.id DESC, which settles ties and keeps posts of equal rank from
// moving between pages. For hot, a comment weighs three likes: 10 likes and 4 comments make 22 and
// come before 20 likes alone.
QString sortOrder(const QString &sort)
{
    if (sort == QLatin1String("hot"))
        return QStringLiteral("p.like_num + p.comment_num * 3 DESC, p.id DESC");
    if (sort == QLatin1String("best"))
        return QStringLiteral("p.is_best DESC, p.id DESC");
    if (sort == QLatin1String("new") || sort.isEmpty())
        return QStringLiteral("p.id DESC");
    throw ApiRefusal{QStringLiteral("未知的排序方式")};
}

QJsonArray banners(ApiRequest &request)
{
    return request.db.objects(
        QStringLiteral("SELECT %1 FROM adverts a WHERE a.place = 'community' ORDER BY a.sort, a.id").arg(Records::advert()),
        {request.imgBase(), request.viewer()});
}

// The condition's own values start at ?3 here as well. post_num leaves out posts that have not
// passed review, so that it agrees with what the topic's list shows.
QJsonArray topicList(ApiRequest &request, const QString &where, const QVariantList &params, int limit, int offset)
{
    return ApiSupport::select(
        request,
        QStringLiteral("json_object('id', t.id, 'name', t.name, 'intro', t.intro, 'thumb', %1, 'view_num', t.view_num, "
                       "'post_num', (SELECT COUNT(*) FROM posts p WHERE p.topic_id = t.id AND p.status = 1)) FROM topics t")
            .arg(Records::media(QStringLiteral("t.thumb"))),
        where, params, QStringLiteral("t.id"), limit, offset);
}

ApiAnswer listCate(ApiRequest &request)
{
    // The follow and subscription boards are left out because they hold no topics of their own to
    // browse: listConstruct fills those feeds from the caller's follows and memberships.
    return ApiAnswer::ok(QJsonObject{
        {QStringLiteral("list"), request.db.objects(QStringLiteral(
                                     "SELECT json_object('id', id, 'name', name, 'type', type) FROM boards "
                                     "WHERE type NOT IN ('follow', 'subscription') ORDER BY sort, id"))}});
}

ApiAnswer listTopic(ApiRequest &request)
{
    const qint64 board = request.id(QStringLiteral("cate_id"));
    const int pageNo = request.page();
    // The recommended board gathers every topic.
    const bool all = request.db.count(QStringLiteral("SELECT current FROM boards WHERE id = ?1"), {board}) == 1;
    // The condition 1 holds for every topic and contains no ?3, so no value is bound with it. The
    // text and the values have to be chosen together.
    return ApiAnswer::ok(ApiSupport::page(topicList(request, all ? QStringLiteral("1") : QStringLiteral("t.board_id = ?3"),
                                                    all ? QVariantList() : QVariantList{board}, pageSize,
                                                    (pageNo - 1) * pageSize),
                                          QStringLiteral("id")));
}

ApiAnswer createPost(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 topic = request.id(QStringLiteral("topic_id"));
    const QString title = ApiSupport::cleanText(request.requiredText(QStringLiteral("title"), 100));
    const QString content = ApiSupport::cleanText(request.requiredText(QStringLiteral("content"), 20000));
    const qint64 forMembers = request.integer(QStringLiteral("is_subscribe"), 0);
    if (forMembers != 0 && forMembers != 1)
        throw ApiRefusal{QStringLiteral("参数错误：is_subscribe 只能是 0 或 1")};
    // Tested after cleaning, because that may leave nothing of a text that was not empty when it
    // arrived.
    if (title.isEmpty() || content.isEmpty())
        throw ApiRefusal{QStringLiteral("标题和内容不能为空")};
    ApiSupport::requireRow(request, QStringLiteral("topics"), topic, QStringLiteral("话题不存在"));
    // The markdown body is kept as the reader will see it, rendered as the preview renders it:
    // typed HTML stays text, links keep only safe addresses, pictures stay only this server's.
    const QString html = MarkdownHtml::toHtml(content, request.config.baseUrls());
    // The excerpt and the plain text are both derived from the rendered body and stored beside it.
    // Code that changes content later has to renew them as well, or lists and search will show the
    // old text. Status 0 keeps the post out of public lists until it is reviewed.
    request.db.sql().exec(QStringLiteral("INSERT INTO posts (user_id, topic_id, title, content, content_word, body_text, "
                                         "is_subscribe, status, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8)"),
                          {me, topic, title, html, PostExcerpt::of(html), HtmlText::of(html), forMembers,
                           ApiSupport::nowText()});
    // The id is that of the connection's latest insert, so no other insert may come between the
    // two statements.
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("id"), request.db.sql().lastInsertId()}},
                         QStringLiteral("发布成功，审核通过后公开显示"));
}

ApiAnswer listConstruct(ApiRequest &request)
{
    const QString type = request.optionalText(QStringLiteral("type"), 30);
    const QString order = sortOrder(request.optionalText(QStringLiteral("sort"), 20, QStringLiteral("new")));
    const int pageNo = request.page();
    const qint64 board = request.integer(QStringLiteral("category_id"), 0);
    QString where = visible;
    QVariantList params;
    // At most one of these branches applies, which is why each can call its value ?3. The type
    // wins over category_id, and the recommended board adds no condition, so it shows posts from
    // all boards. request.me() is asked for only in the two personal feeds; the others work
    // without an account.
    if (type == QLatin1String("follow")) {
        where += QStringLiteral(" AND p.user_id IN (SELECT followee_id FROM follows WHERE follower_id = ?3)");
        params.append(request.me());
    } else if (type == QLatin1String("subscription")) {
        where += QStringLiteral(" AND p.user_id IN (SELECT owner_id FROM club_members WHERE user_id = ?3)");
        params.append(request.me());
    } else if (board > 0 && request.db.count(QStringLiteral("SELECT current FROM boards WHERE id = ?1"), {board}) == 0) {
        where += QStringLiteral(" AND t.board_id = ?3");
        params.append(board);
    }
    // The condition and its values must be complete before this call. posts() then gets them just
    // as they stand afterwards, with the same order, because an offset fits only the list it was
    // worked out for.
    const int offset = ApiSupport::pageStart(request, QStringLiteral("p.id"), order, pageSize, where, params);
    QJsonObject data = ApiSupport::page(posts(request, where, params, order, pageSize, offset), QStringLiteral("id"));
    // Later pages carry posts alone, so a client has to keep the banners and topics it got with
    // the first.
    if (pageNo == 1) {
        data.insert(QStringLiteral("banner"), banners(request));
        // A board with topics shows its own; a board without any shows topics from all boards
        // instead of an empty strip. Either way there are at most 8.
        data.insert(QStringLiteral("topics"),
                    topicList(request, board > 0 ? QStringLiteral("t.board_id = ?3 OR NOT EXISTS "
                                                                  "(SELECT 1 FROM topics x WHERE x.board_id = ?3)")
                                                 : QStringLiteral("1"),
                              board > 0 ? QVariantList{board} : QVariantList(), 8, 0));
    }
    return ApiAnswer::ok(data);
}

ApiAnswer listTopicPost(ApiRequest &request)
{
    const qint64 topic = request.id(QStringLiteral("topic_id"));
    // The order arrives under the name cate here, but takes the same values as sort does
    // elsewhere.
    const QString order = sortOrder(request.optionalText(QStringLiteral("cate"), 20, QStringLiteral("new")));
    QString where = visible + QStringLiteral(" AND p.topic_id = ?3");
    QVariantList params{topic};
    const int offset = ApiSupport::pageStart(request, QStringLiteral("p.id"), order, pageSize, where, params);
    return ApiAnswer::ok(ApiSupport::page(posts(request, where, params, order, pageSize, offset), QStringLiteral("id")));
}

ApiAnswer topicDetail(ApiRequest &request)
{
    const qint64 topic = request.id(QStringLiteral("topic_id"));
    // Uses the list's query with a limit of 1, so a topic has the same fields here as in the
    // lists.
    const QJsonArray found = topicList(request, QStringLiteral("t.id = ?3"), {topic}, 1, 0);
    if (found.isEmpty())
        throw ApiRefusal{QStringLiteral("话题不存在")};
    // Counted only for a topic that exists. The view_num in this answer was read before, so it
    // does not include this view.
    request.views.add(ViewCounts::Of::Topic, topic);
    return ApiAnswer::ok(found.first());
}

ApiAnswer postDetail(ApiRequest &request)
{
    const qint64 id = request.id(QStringLiteral("id"));
    // ?2 is the viewer, so authors can open their own posts in any review state, while others need
    // status 1.
    const QJsonArray found = posts(request, QStringLiteral("p.id = ?3 AND (p.status = 1 OR p.user_id = ?2)"), {id},
                                   QStringLiteral("p.id"), 1, 0);
    if (found.isEmpty())
        throw ApiRefusal{QStringLiteral("帖子不存在或正在审核")};
    QJsonObject detail = found.first().toObject();
    // This query has no condition on status or viewer, so it must stay after the check above. What
    // it reads is the raw body, and the branches below decide how much of it goes out.
    QString content = request.db.sql()
                          .scalar(QStringLiteral("SELECT content FROM posts WHERE id = ?1"), {id})
                          .toString();
    // Open posts get the plain image base in place of {{img}}. Members-only posts take the other
    // branch for every reader, members and the author included, because their media need signed
    // addresses.
    if (detail.value(QStringLiteral("is_subscribe")).toInt() != 1) {
        content.replace(QStringLiteral("{{img}}"), request.imgBase());
    } else {
        if (!PaidAccess::opensPost(request, detail)) {
            // Others read a note and see the covers of the videos kept for members, without their
            // addresses: the page offers the club there.
            static const QRegularExpression videoCover(
                QStringLiteral("<video\\b[^>]*?\\spic=(\"[^\"<>]*\"|'[^'<>]*')"), QRegularExpression::CaseInsensitiveOption);
            QString covers;
            // The captured text keeps its quotes, so pic=%1 adds none. From <video src="a.mp4"
            // pic="c.jpg"> this makes <video pic="c.jpg" src=""></video>, and the address of the
            // film is dropped.
            for (auto match = videoCover.globalMatch(content); match.hasNext();)
                covers += QStringLiteral("<video pic=%1 src=\"\"></video>").arg(match.next().captured(1));
            // Replaces the whole body, so nothing of the text is left for signedBody to pass on.
            content = QStringLiteral("<p>本帖仅对圈子成员可见，加入圈子后即可查看全文。</p>") + covers;
        }
        // A members-only post's media are guarded files: what its reader sees of them (the
        // covers shown to others included) comes signed.
        content = PaidAccess::signedBody(request, content);
    }
    detail.insert(QStringLiteral("content"), content);
    // Both values go into a single arg call, which fills the places in one pass: a title that
    // itself contains %2 is left as typed.
    detail.insert(QStringLiteral("shareText"),
                  QStringLiteral("分享一篇帖子《%1》：%2")
                      .arg(detail.value(QStringLiteral("title")).toString(), request.db.setting(QStringLiteral("office_site"))));
    // The post page's two advert tiles and its notice, each the first of its place (null when
    // the place holds none).
    const auto firstAdvert = [&request](const QString &place, const QString &record) -> QJsonValue {
        // The record's fragment uses ?1 and ?2, so the place has to be ?3. An empty object means
        // that no row was found and is turned into null.
        const QJsonObject found = request.db.object(
            QStringLiteral("SELECT %1 FROM adverts a WHERE a.place = ?3 ORDER BY a.sort, a.id LIMIT 1").arg(record),
            {request.imgBase(), request.viewer(), place});
        return found.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(found);
    };
    detail.insert(QStringLiteral("qun_ad"), firstAdvert(QStringLiteral("post_qun"), Records::advert()));
    detail.insert(QStringLiteral("redbag_ad"), firstAdvert(QStringLiteral("post_redbag"), Records::advert()));
    detail.insert(QStringLiteral("notice"), firstAdvert(QStringLiteral("post_notice"), Records::alertAdvert()));
    request.views.add(ViewCounts::Of::Post, id);
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("detail"), detail}, {QStringLiteral("banner"), banners(request)}});
}

// Guards favourites and likes. Unlike postDetail it makes no exception for the author, so a post
// under review cannot be liked or saved even by its writer.
qint64 visiblePost(ApiRequest &request, const QString &key)
{
    const qint64 id = request.id(key);
    ApiSupport::requireRow(request, QStringLiteral("posts"), id, QStringLiteral("帖子不存在或正在审核"),
                           QStringLiteral("status = 1"));
    return id;
}

ApiAnswer favorite(ApiRequest &request)
{
    // One call both sets and removes the favourite, and on tells which of the two happened. A
    // client that repeats the request therefore undoes it.
    const bool on = ApiSupport::toggle(request, QStringLiteral("post_favorites"), QStringLiteral("post_id"),
                                       visiblePost(request, QStringLiteral("id")));
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("is_favorite"), on ? 1 : 0}},
                         on ? QStringLiteral("收藏成功") : QStringLiteral("已取消收藏"));
}

ApiAnswer like(ApiRequest &request)
{
    const QString type = request.optionalText(QStringLiteral("type"), 10, QStringLiteral("post"));
    if (type != QLatin1String("post"))
        throw ApiRefusal{QStringLiteral("参数错误：type 只能是 post")};
    const qint64 id = visiblePost(request, QStringLiteral("id"));
    // Works like the favourite, but also names the counter column in posts, which has to move
    // together with the rows in post_likes.
    const bool on = ApiSupport::toggle(request, QStringLiteral("post_likes"), QStringLiteral("post_id"), id,
                                       QStringLiteral("posts"), QStringLiteral("like_num"));
    // The count is read back after the toggle, so it includes this like and those that others gave
    // meanwhile.
    return ApiAnswer::ok(
        QJsonObject{{QStringLiteral("is_like"), on ? 1 : 0},
                    {QStringLiteral("like_num"), request.db.count(QStringLiteral("SELECT like_num FROM posts WHERE id = ?1"), {id})}},
        on ? QStringLiteral("点赞成功") : QStringLiteral("已取消点赞"));
}

ApiAnswer search(ApiRequest &request)
{
    const QString word = request.requiredText(QStringLiteral("word"), 50).trimmed();
    const int pageNo = request.page();
    const int limit = request.limit(pageSize);
    // A post kept for members is found by others through its title only, which everyone may
    // read, and ranked by it alone: what its body holds never shows through the results. As
    // for articles, the page's ids come first, read beside a narrow index of what they need.
    const SearchIndex::Matches found = SearchIndex::matches(QStringLiteral("posts"), word, 3);
    // An SQL condition that holds for posts whose body the viewer may not read. It is used twice
    // below: to choose the score and to decide whether the title has to match.
    const QString closed = Records::postClosed();
    // Lower scores are better, and a title_only of 0 means that the title does not match. A closed
    // post with whole at -7 and title_only at 0 is left out; with title_only at -2 it is ranked by
    // -2. INDEXED BY makes SQLite fail the query when it cannot use posts_visible, so the index
    // and the status condition must be changed together.
    const QString pageIds =
        QStringLiteral("(SELECT p.id, CASE WHEN %3 THEN s.title_only ELSE s.whole END AS score "
                       "FROM posts p INDEXED BY posts_visible JOIN %1 s ON s.id = p.id "
                       "WHERE %2 AND (NOT %3 OR s.title_only < 0) ORDER BY score, p.id DESC LIMIT ?4 OFFSET ?5)")
            .arg(found.sql, visible, closed);
    // The inner query has already picked this page's ids, so the outer condition is 1 and the
    // outer offset 0: for page 3 with a limit of 15 the inner one skips 30 rows, and skipping
    // again would leave nothing. The order is repeated because a join does not keep that of a
    // subquery. The values are the word as ?3, the limit as ?4 and the offset as ?5.
    return ApiAnswer::ok(ApiSupport::page(posts(request, QStringLiteral("1"), {found.word, limit, (pageNo - 1) * limit},
                                                QStringLiteral("r.score, p.id DESC"), limit, 0,
                                                QStringLiteral(" JOIN %1 r ON r.id = p.id").arg(pageIds)),
                                          QStringLiteral("id")));
}

ApiAnswer listFavorite(ApiRequest &request)
{
    const qint64 me = request.me();
    // A favourite whose post is no longer visible drops out of the list, though its row stays and
    // shows again if the post returns.
    QString where = visible + QStringLiteral(" AND p.id IN (SELECT post_id FROM post_favorites WHERE user_id = ?3)");
    QVariantList params{me};
    // Sorted by the age of the posts and not by when they were saved.
    const QString order = QStringLiteral("p.id DESC");
    const int offset = ApiSupport::pageStart(request, QStringLiteral("p.id"), order, pageSize, where, params);
    return ApiAnswer::ok(ApiSupport::page(posts(request, where, params, order, pageSize, offset), QStringLiteral("id")));
}

ApiAnswer listMyNew(ApiRequest &request)
{
    // The request's cate picks one of these conditions and never becomes SQL itself. They are
    // appended to another condition, so each begins with AND.
    static const QHash<QString, QString> states = {
        {QStringLiteral("pass"), QStringLiteral(" AND p.status = 1")},
        {QStringLiteral("wait"), QStringLiteral(" AND p.status = 0")},
        {QStringLiteral("unpass"), QStringLiteral(" AND p.status = 2")},
        {QStringLiteral("wait_release"), QStringLiteral(" AND p.status = 3")},
    };
    const qint64 me = request.me();
    const QString cate = request.optionalText(QStringLiteral("cate"), 20, QStringLiteral("pass"));
    if (!states.contains(cate))
        throw ApiRefusal{QStringLiteral("参数错误：cate 无效")};
    const qint64 forMembers = request.integer(QStringLiteral("is_subscribe"), 0);
    const int pageNo = request.page();
    const int limit = request.limit(pageSize);
    // Leaves out the usual visible condition, so that the caller's posts under review or turned
    // down can be listed. Any is_subscribe other than 0 counts as 1.
    QJsonObject data = ApiSupport::page(posts(request, QStringLiteral("p.user_id = ?3 AND p.is_subscribe = ?4") + states.value(cate),
                                              {me, forMembers ? 1 : 0}, QStringLiteral("p.id DESC"), limit,
                                              (pageNo - 1) * limit),
                                        QStringLiteral("id"));
    // The first page also counts the caller's posts in every review state, for the tab titles.
    if (pageNo == 1) {
        // A comparison gives 1 or 0 in SQLite, so SUM counts the posts in that state. Over no rows
        // SUM is NULL, and COALESCE turns that into 0. This query does not go through posts(), so
        // its values start at ?1.
        const QJsonObject counts = request.db.object(
            QStringLiteral("SELECT json_object('pass_ct', COALESCE(SUM(status = 1), 0), 'wait_ct', COALESCE(SUM(status = 0), 0), "
                           "'unpass_ct', COALESCE(SUM(status = 2), 0), 'wait_release_ct', COALESCE(SUM(status = 3), 0)) "
                           "FROM posts WHERE user_id = ?1 AND is_subscribe = ?2"),
            {me, forMembers ? 1 : 0});
        // The counts are placed beside the page's own keys and not in an object of their own.
        for (auto it = counts.begin(); it != counts.end(); ++it)
            data.insert(it.key(), it.value());
    }
    return ApiAnswer::ok(data);
}

ApiAnswer listPeerPosts(ApiRequest &request)
{
    const qint64 user = Users::idForAff(request.db, request.integer(QStringLiteral("aff")));
    const QString sort = request.optionalText(QStringLiteral("sort"), 20, QStringLiteral("new"));
    const int pageNo = request.page();
    const int limit = request.limit(pageSize);
    QString where = visible + QStringLiteral(" AND p.user_id = ?3");
    // free is a filter and not an order. The list is then sorted as new, since sortOrder would
    // refuse the word.
    if (sort == QLatin1String("free"))
        where += QStringLiteral(" AND p.is_subscribe = 0");
    QJsonObject data = ApiSupport::page(posts(request, where, {user},
                                              sortOrder(sort == QLatin1String("free") ? QStringLiteral("new") : sort),
                                              limit, (pageNo - 1) * limit),
                                        QStringLiteral("id"));
    // Unlike the first-page extras of other lists, the author's details come with every page.
    data.insert(QStringLiteral("info"), Users::publicJson(request.db, user, request.viewer(), request.imgBase()));
    return ApiAnswer::ok(data);
}

ApiAnswer score(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 user = Users::idForAff(request.db, request.integer(QStringLiteral("aff")));
    const double stars = request.number(QStringLiteral("score"));
    if (stars < 0.5 || stars > 5)
        throw ApiRefusal{QStringLiteral("评分必须在 0.5 到 5 之间")};
    if (user == me)
        throw ApiRefusal{QStringLiteral("不能给自己评分")};
    // There is one rating for each pair of rater and author, and a new one replaces the old: 3
    // followed by 5 leaves 5. SQLite accepts this ON CONFLICT only with a unique index on those
    // two columns.
    request.db.sql().exec(QStringLiteral("INSERT INTO scores (user_id, target_id, score) VALUES (?1, ?2, ?3) "
                                         "ON CONFLICT(user_id, target_id) DO UPDATE SET score = excluded.score"),
                          {me, user, stars});
    // Read after the write, so the score sent back already takes the new rating into account.
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("work_score"), Users::publicJson(request.db, user, me, request.imgBase())
                                                                         .value(QStringLiteral("work_score"))}},
                         QStringLiteral("评分成功"));
}
} // namespace

void registerCommunityApi(ApiRegistry &registry)
{
    // Routes with true need an account for everything they do. list_construct goes without it,
    // although its follow and subscription feeds ask for request.me() themselves, because the
    // other feeds are open to guests.
    registry.addRead(QStringLiteral("/api/community/list_cate"), {listCate});
    registry.addRead(QStringLiteral("/api/community/list_topic"), {listTopic});
    registry.add(QStringLiteral("/api/community/create_post"), {createPost, true});
    registry.addRead(QStringLiteral("/api/community/list_construct"), {listConstruct});
    registry.addRead(QStringLiteral("/api/community/list_topic_post"), {listTopicPost});
    registry.addRead(QStringLiteral("/api/community/topic_detail"), {topicDetail});
    registry.addRead(QStringLiteral("/api/community/post_detail"), {postDetail});
    registry.add(QStringLiteral("/api/community/favorite"), {favorite, true});
    registry.add(QStringLiteral("/api/community/like"), {like, true});
    registry.addRead(QStringLiteral("/api/community/search"), {search});
    registry.addRead(QStringLiteral("/api/community/list_favorite"), {listFavorite, true});
    registry.addRead(QStringLiteral("/api/community/list_my_new"), {listMyNew, true});
    registry.addRead(QStringLiteral("/api/community/list_peer_posts"), {listPeerPosts});
    registry.add(QStringLiteral("/api/community/score"), {score, true});
}
