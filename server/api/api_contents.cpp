/*
 * Serves contents to readers: category feeds, tag lists, daily archives, rankings, search,
 * favorites and the detail page, plus the like and favorite switches. The list handlers build a
 * condition, its values and an order and pass them to items, so their entries have the same form.
 * Readers get rows of status 2, while the detail page also shows authors their own unpublished
 * ones. That page is made in two steps: contentRecord decides on access and loads the content,
 * then detailAround adds adverts and the next post. contentDetailFor offers the same two steps to
 * other files.
 */
#include "api/api_support.h"
#include "api/records.h"
#include "api/search_index.h"
#include "db/users.h"

#include <QDate>
#include <QJsonArray>

namespace {
using ApiSupport::page;

// Published contents only: drafts, pending and refused contributions stay with their author.
const QString published = QStringLiteral(" c.status = 2 ");

// Conditions passed here number their values from ?3 and name the contents row c, the alias that
// published and the orders also use.
QJsonArray items(ApiRequest &request, const QString &where, const QVariantList &params, const QString &order,
                 int limit, int offset)
{
    return ApiSupport::select(request, Records::contentItem() + Records::contentFrom, where, params, order, limit, offset);
}

// record is the SQL expression that builds one advert, placed in the query as text. It may use ?1
// for the image base and ?2 for the viewer, which is why both are bound although the condition
// itself needs just ?3.
QJsonArray adverts(ApiRequest &request, const QString &place, const QString &record = Records::advert())
{
    return request.db.objects(QStringLiteral("SELECT %1 FROM adverts a WHERE a.place = ?3 ORDER BY a.sort, a.id").arg(record),
                              {request.imgBase(), request.viewer(), place});
}

// With no advert for the place the result is JSON null, so the key stays in the answer; an
// undefined value would drop it from a QJsonObject.
QJsonValue firstAdvert(ApiRequest &request, const QString &place, const QString &record = Records::advert())
{
    const QJsonArray list = adverts(request, place, record);
    return list.isEmpty() ? QJsonValue(QJsonValue::Null) : list.first();
}

ApiAnswer listCategory(ApiRequest &request)
{
    return ApiAnswer::ok(QJsonObject{
        {QStringLiteral("list"),
         request.db.objects(QStringLiteral("SELECT json_object('mid', id, 'name', name, 'type', type, 'show_first', "
                                           "show_first) FROM categories ORDER BY sort, id"))}});
}

// How long a feed's first page is kept while only its counts of views move.
constexpr qint64 firstPageMaxAgeMs = 5000;

QJsonObject contentsPage(ApiRequest &request, qint64 mid, int pageNo)
{
    const QJsonObject category = request.db.object(
        QStringLiteral("SELECT json_object('id', id, 'show_first', show_first) FROM categories WHERE id = ?1"), {mid});
    if (category.isEmpty())
        throw ApiRefusal{QStringLiteral("分类不存在")};
    const int limit = 15;
    // The first category is the front page: everything, newest first.
    const bool front = category.value(QStringLiteral("show_first")).toInt() == 1;
    // The placeholder and its value go together: the front page has neither, other categories have
    // ?3 bound to mid. Changing one without the other breaks the query.
    QString where = published + (front ? QString() : QStringLiteral(" AND c.category_id = ?3"));
    QVariantList params = front ? QVariantList() : QVariantList{mid};
    const QString order = QStringLiteral("c.id DESC");
    // pageStart gets the condition and its values as well as the order, so it has to run before
    // items, which uses the returned offset together with where and params as they stand by then.
    const int offset = ApiSupport::pageStart(request, QStringLiteral("c.id"), order, limit, where, params);
    QJsonObject data = page(items(request, where, params, order, limit, offset), QStringLiteral("cid"));
    // The banner belongs to the top of the feed, so later pages leave the key out.
    if (pageNo == 1)
        data.insert(QStringLiteral("banner"), adverts(request, QStringLiteral("home")));
    return data;
}

ApiAnswer listContents(ApiRequest &request)
{
    const qint64 mid = request.id(QStringLiteral("mid"));
    const int pageNo = request.page();
    // Every client opens the first page of a feed, and it is the same for everyone (nothing of
    // it depends on the caller): it is kept rather than built from the rows each time.
    if (pageNo == 1)
        return ApiAnswer::ok(request.db.kept(QStringLiteral("contents"), QStringLiteral("list_contents/%1").arg(mid),
                                             firstPageMaxAgeMs, [&] { return contentsPage(request, mid, pageNo); }));
    return ApiAnswer::ok(contentsPage(request, mid, pageNo));
}

// Loads one content with its access checks and counts the view. It throws ApiRefusal when the
// content is absent, hidden from the caller or reserved for members, so callers can use the result
// without testing it.
QJsonObject contentRecord(ApiRequest &request, qint64 cid)
{
    // Both texts go in through one arg call: %1 is the cover expression, %2 the joined tables. The
    // body keeps {{img}} in place of the image base, which is filled in here on reading. 'aff' is
    // the user id plus 10000, so user 5 shows as 10005. The json() around the tags subquery makes
    // them a nested array instead of a quoted string.
    const QJsonObject cur = request.db.object(
        QStringLiteral("SELECT json_object('cid', c.id, 'type', c.type, 'title', c.title, "
                       "'author', json_object('screenName', u.nickname, 'aff', u.id + 10000), "
                       "'created', c.created_at, 'view', c.view_num, 'commentsNum', c.comment_num, "
                       "'like_num', c.like_num, 'content', replace(c.body, '{{img}}', ?1), 'cover', %1, "
                       "'secret', cat.type = 'secret', 'status', c.status, 'author_id', c.author_id, "
                       "'tags', json((SELECT json_group_array(json_object('mid', t.id, 'name', t.name)) "
                       "FROM content_tags ct JOIN tags t ON t.id = ct.tag_id WHERE ct.content_id = c.id)), "
                       "'category', CASE WHEN cat.id IS NULL THEN json_array() "
                       "ELSE json_array(json_object('mid', cat.id, 'name', cat.name)) END, "
                       "'is_like', EXISTS (SELECT 1 FROM content_likes l WHERE l.content_id = c.id AND l.user_id = ?2), "
                       "'is_favorite', EXISTS (SELECT 1 FROM content_favorites f WHERE f.content_id = c.id AND f.user_id = ?2)) "
                       "%2 WHERE c.id = ?3")
            .arg(Records::media(QStringLiteral("c.cover")), Records::contentFrom),
        {request.imgBase(), request.viewer(), cid});
    // A missing row must be tested first, since an empty object has no status or author to
    // compare. Status 2 is open to everyone, any other status just to the author. Missing and
    // hidden contents get the same refusal text, so the answer does not tell them apart.
    const bool visible = !cur.isEmpty()
                         && (cur.value(QStringLiteral("status")).toInt() == 2
                             || cur.value(QStringLiteral("author_id")).toInteger() == request.viewer());
    if (!visible)
        throw ApiRefusal{QStringLiteral("内容不存在或已下架")};
    // Without a category the SQL comparison gives null, which toInt() reads as 0, so such content
    // is open. In a secret category a caller whose level is 0 is refused, and this holds for the
    // author too.
    if (cur.value(QStringLiteral("secret")).toInt() == 1
        && request.db.count(QStringLiteral("SELECT %1 FROM users u WHERE u.id = ?1").arg(Users::vipLevelSql(QStringLiteral("u"))),
                            {request.viewer()})
               == 0)
        throw ApiRefusal{QStringLiteral("该内容为会员专享，开通会员即可阅读")};
    // Counted after both refusals, so a refused request adds no view. The record was read earlier,
    // so the 'view' number in this answer does not include the present visit.
    request.views.add(ViewCounts::Of::Content, cid);
    QJsonObject out = cur;
    // These two fields were selected for the checks above and are not part of the answer; status
    // stays in it.
    out.remove(QStringLiteral("secret"));
    out.remove(QStringLiteral("author_id"));
    return out;
}

// What the article and the series pages share around the content itself.
QJsonObject detailAround(ApiRequest &request, const QJsonObject &cur)
{
    const qint64 cid = cur.value(QStringLiteral("cid")).toInteger();
    // The next post is the published one with the highest id below this one, whatever its
    // category. From content 12, with post 9 unpublished and post 7 published, it is 7.
    const QJsonArray next = items(request, published + QStringLiteral(" AND c.id < ?3 AND c.type = 'post'"), {cid},
                                  QStringLiteral("c.id DESC"), 1, 0);
    // The title and the site address are filled in by a single arg call, so a title that itself
    // contains "%2" is kept as written. Chained calls would replace it with the address.
    QJsonObject data{
        {QStringLiteral("cur"), cur},
        {QStringLiteral("share_text"),
         QStringLiteral("我在 Vexa 看到《%1》，一起来看看：%2")
             .arg(cur.value(QStringLiteral("title")).toString(), request.db.setting(QStringLiteral("office_site")))},
        {QStringLiteral("banner"), adverts(request, QStringLiteral("detail"))},
        {QStringLiteral("qun_ad"), firstAdvert(request, QStringLiteral("qun"))},
        {QStringLiteral("redbag_ad"), firstAdvert(request, QStringLiteral("redbag"))},
        {QStringLiteral("notice"), firstAdvert(request, QStringLiteral("notice"), Records::alertAdvert())},
        {QStringLiteral("hot_search"), QJsonObject{{QStringLiteral("title"), QStringLiteral("大家都在搜：短剧上新")},
                                                   {QStringLiteral("url_str"), QStringLiteral("homesearchpage")}}},
        {QStringLiteral("is_subscribe"),
         request.db.count(QStringLiteral("SELECT email_subscribed FROM users WHERE id = ?1"), {request.viewer()})},
    };
    // The oldest post has no successor, and then the key is absent rather than null.
    if (!next.isEmpty())
        data.insert(QStringLiteral("next"), next.first());
    return data;
}

ApiAnswer detailContent(ApiRequest &request)
{
    // The record comes first, so a refusal ends the request before the adverts and the next post
    // are looked up.
    return ApiAnswer::ok(detailAround(request, contentRecord(request, request.id(QStringLiteral("cid")))));
}

// Stricter than contentRecord: authors can open their own unpublished content, but cannot like it
// or add it to favorites.
qint64 visibleContent(ApiRequest &request)
{
    const qint64 cid = request.id(QStringLiteral("cid"));
    ApiSupport::requireRow(request, QStringLiteral("contents"), cid, QStringLiteral("内容不存在或已下架"),
                           QStringLiteral("status = 2"));
    return cid;
}

ApiAnswer triggerFavorite(ApiRequest &request)
{
    const qint64 cid = visibleContent(request);
    // The same request switches the favorite on and off; toggle reports the state after the call,
    // which picks the flag and the message.
    const bool on = ApiSupport::toggle(request, QStringLiteral("content_favorites"), QStringLiteral("content_id"), cid,
                                       QStringLiteral("contents"), QStringLiteral("favorite_num"));
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("is_favorite"), on ? 1 : 0}},
                         on ? QStringLiteral("收藏成功") : QStringLiteral("已取消收藏"));
}

ApiAnswer triggerLike(ApiRequest &request)
{
    const qint64 cid = visibleContent(request);
    const bool on = ApiSupport::toggle(request, QStringLiteral("content_likes"), QStringLiteral("content_id"), cid,
                                       QStringLiteral("contents"), QStringLiteral("like_num"));
    // like_num is read after the toggle, so it already reflects this click.
    return ApiAnswer::ok(
        QJsonObject{{QStringLiteral("is_like"), on ? 1 : 0},
                    {QStringLiteral("like_num"),
                     request.db.count(QStringLiteral("SELECT like_num FROM contents WHERE id = ?1"), {cid})}},
        on ? QStringLiteral("点赞成功") : QStringLiteral("已取消点赞"));
}

ApiAnswer listContentsTag(ApiRequest &request)
{
    const qint64 mid = request.id(QStringLiteral("mid"));
    // A subquery rather than a join, so a content appears once however many tags it has.
    QString where = published + QStringLiteral(" AND c.id IN (SELECT content_id FROM content_tags WHERE tag_id = ?3)");
    QVariantList params{mid};
    const QString order = QStringLiteral("c.id DESC");
    const int offset = ApiSupport::pageStart(request, QStringLiteral("c.id"), order, 15, where, params);
    return ApiAnswer::ok(page(items(request, where, params, order, 15, offset), QStringLiteral("cid")));
}

ApiAnswer bigEvent(ApiRequest &request)
{
    const qint64 cid = request.id(QStringLiteral("cid"));
    // The type condition keeps ordinary contents from being opened as an event by their id.
    const QJsonObject plot = request.db.object(
        QStringLiteral("SELECT json_object('title', title, 'desc', plot_desc) FROM contents WHERE id = ?1 "
                       "AND type = 'big_went' AND status = 2"),
        {cid});
    if (plot.isEmpty())
        throw ApiRefusal{QStringLiteral("专题不存在")};
    QJsonObject event = plot;
    // Entries are filtered by published as well, so an unpublished one drops out of the event
    // while the event itself stays. The list is a single block of at most 100, newest first,
    // without further pages.
    event.insert(QStringLiteral("list"),
                 items(request, published + QStringLiteral(" AND c.id IN (SELECT content_id FROM plot_items WHERE plot_id = ?3)"),
                       {cid}, QStringLiteral("c.created_at DESC"), 100, 0));
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("big_event"), event}});
}

ApiAnswer search(ApiRequest &request)
{
    const QString word = request.requiredText(QStringLiteral("kwy"), 50).trimmed();
    const int pageNo = request.page();
    const int limit = request.limit(15);
    // Pages by their number alone: a ranking has no cursor, so one sent with a page (the
    // previous answer's, on a refresh) changes nothing. The page's ids are found first and
    // only its records are built. Whether a match is published is read from a narrow index:
    // a row's status lies beyond its long body.
    const SearchIndex::Matches found = SearchIndex::matches(QStringLiteral("contents"), word, 3);
    // INDEXED BY makes SQLite reject the query if contents_published is missing or cannot be used,
    // so changes to that index or to the published condition have to be made together with this
    // text.
    const QString pageIds = QStringLiteral("(SELECT c.id, s.whole FROM contents c INDEXED BY contents_published JOIN %1 s "
                                           "ON s.id = c.id WHERE %2 ORDER BY s.whole, c.id DESC LIMIT ?4 OFFSET ?5)")
                                .arg(found.sql, published);
    // The subquery has already filtered and cut out the page, hence the condition "1" and offset
    // 0; passing the offset here too would skip rows twice. The order is repeated because a join
    // does not promise to keep the order of a subquery.
    const QJsonArray list = ApiSupport::select(
        request, Records::contentItem() + Records::contentFrom + QStringLiteral(" JOIN %1 r ON r.id = c.id").arg(pageIds),
        QStringLiteral("1"), {found.word, limit, (pageNo - 1) * limit}, QStringLiteral("r.whole, c.id DESC"), limit, 0);
    // One search is counted once (its first page), and only when it found something, so that
    // the ranking everyone sees holds words that lead somewhere.
    if (pageNo == 1 && !list.isEmpty())
        SearchIndex::countSearch(request.db, word);
    return ApiAnswer::ok(page(list, QStringLiteral("cid")));
}

ApiAnswer searchOptions(ApiRequest &request)
{
    // The limit applies to the top words alone; equal counts are ordered by the word, which keeps
    // the list steady between requests.
    const int limit = request.limit(20);
    return ApiAnswer::ok(QJsonObject{
        {QStringLiteral("toplist"),
         request.db.objects(QStringLiteral("SELECT json_object('name', word, 'value', searches) FROM search_words "
                                           "ORDER BY searches DESC, word LIMIT ?1"),
                            {limit})},
        {QStringLiteral("banner"), adverts(request, QStringLiteral("search"))},
        {QStringLiteral("hot_tags"),
         request.db.objects(QStringLiteral("SELECT json_object('mid', id, 'name', name) FROM tags WHERE hot = 1 ORDER BY id"))},
    });
}

ApiAnswer archives(ApiRequest &request)
{
    const QString dateText = request.optionalText(QStringLiteral("date"), 10,
                                                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Parsing also rejects dates that do not exist, such as 2024-02-30. The text itself is what
    // gets compared with the first ten characters of created_at, so both must have the form
    // yyyy-MM-dd.
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw ApiRefusal{QStringLiteral("日期格式应为 yyyy-MM-dd")};
    // One day is one page of groups; later pages are empty and end the list.
    QJsonArray groups;
    if (request.page() == 1) {
        // Sorting by category first is what makes the grouping below work, since it closes a group
        // as soon as the name changes. At most 200 entries of a day are shown.
        const QJsonArray dayItems = items(request, published + QStringLiteral(" AND substr(c.created_at, 1, 10) = ?3"),
                                          {dateText}, QStringLiteral("c.category_id, c.created_at DESC"), 200, 0);
        QJsonObject group;
        QJsonArray groupItems;
        QString name;
        for (const QJsonValue &item : dayItems) {
            const QJsonArray cats = item.toObject().value(QStringLiteral("category")).toArray();
            const QString itemGroup = cats.isEmpty() ? QStringLiteral("其他")
                                                     : cats.first().toObject().value(QStringLiteral("name")).toString();
            // For entries of categories A, A, B the third one closes A with two items and starts
            // B. The test for an empty list keeps the very first entry from producing a group
            // without items.
            if (itemGroup != name && !groupItems.isEmpty()) {
                groups.append(QJsonObject{{QStringLiteral("group_name"), name}, {QStringLiteral("items"), groupItems}});
                groupItems = {};
            }
            name = itemGroup;
            groupItems.append(item);
        }
        // The last group has no following entry to close it, so it is added here; a day without
        // contents adds nothing.
        if (!groupItems.isEmpty())
            groups.append(QJsonObject{{QStringLiteral("group_name"), name}, {QStringLiteral("items"), groupItems}});
    }
    // An empty last_ix goes with an empty list, on later pages as on a day without contents.
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("list"), groups},
                                     {QStringLiteral("last_ix"), groups.isEmpty() ? QString() : dateText}});
}

ApiAnswer myFavorites(ApiRequest &request)
{
    const qint64 me = request.me();
    // Favorites that are no longer published are left out. The order is by content id, not by when
    // the favorite was added.
    QString where = published + QStringLiteral(" AND c.id IN (SELECT content_id FROM content_favorites WHERE user_id = ?3)");
    QVariantList params{me};
    const QString order = QStringLiteral("c.id DESC");
    const int offset = ApiSupport::pageStart(request, QStringLiteral("c.id"), order, 15, where, params);
    return ApiAnswer::ok(page(items(request, where, params, order, 15, offset), QStringLiteral("cid")));
}

// The ranking lists of the configuration all post here with their own "type".
ApiAnswer rank(ApiRequest &request)
{
    // The caller's type serves just as a key into this table, so no text from the request reaches
    // ORDER BY. A new ranking needs an entry here.
    static const QHash<QString, QString> orders = {
        {QStringLiteral("view"), QStringLiteral("c.view_num DESC")},
        {QStringLiteral("like"), QStringLiteral("c.like_num DESC")},
        {QStringLiteral("comment"), QStringLiteral("c.comment_num DESC")},
    };
    const QString type = request.optionalText(QStringLiteral("type"), 20, QStringLiteral("view"));
    if (!orders.contains(type))
        throw ApiRefusal{QStringLiteral("未知的榜单")};
    const int pageNo = request.page();
    const int limit = request.limit(15);
    // Rankings stop at a hundred entries.
    if ((pageNo - 1) * limit >= 100)
        return ApiAnswer::ok(page({}, QStringLiteral("cid")));
    // The id breaks ties between equal counts, so that entries do not change places from one page
    // to the next.
    return ApiAnswer::ok(page(items(request, published, {}, orders.value(type) + QStringLiteral(", c.id DESC"), limit,
                                    (pageNo - 1) * limit),
                              QStringLiteral("cid")));
}
} // namespace

// Used by the series operations, which show the same page around their content.
QJsonObject contentDetailFor(ApiRequest &request, qint64 cid)
{
    return detailAround(request, contentRecord(request, cid));
}

// The two switches that change the caller's likes and favorites go through add, the rest through
// addRead, including detail and search, which also count views and searches. Handlers that work on
// the caller's own rows are registered with true.
void registerContentsApi(ApiRegistry &registry)
{
    registry.addRead(QStringLiteral("/api/contents/list_category"), {listCategory});
    registry.addRead(QStringLiteral("/api/contents/list_contents"), {listContents});
    registry.addRead(QStringLiteral("/api/contents/detail_content"), {detailContent});
    registry.add(QStringLiteral("/api/contents/trigger_favorite"), {triggerFavorite, true});
    registry.add(QStringLiteral("/api/contents/trigger_like"), {triggerLike, true});
    registry.addRead(QStringLiteral("/api/contents/list_contents_tag"), {listContentsTag});
    registry.addRead(QStringLiteral("/api/contents/bigEvent"), {bigEvent});
    registry.addRead(QStringLiteral("/api/contents/search"), {search});
    registry.addRead(QStringLiteral("/api/contents/search_options"), {searchOptions});
    registry.addRead(QStringLiteral("/api/contents/archives_v1"), {archives});
    registry.addRead(QStringLiteral("/api/contents/list_my_favorite"), {myFavorites, true});
    registry.addRead(QStringLiteral("/api/contents/rank"), {rank});
}
