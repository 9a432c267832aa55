/*
 * Derives from a post's JSON record the values a list row shows: picture cells, excerpt, review
 * state, counters and routes. The small readers at the top absorb differences in how values are
 * sent, and the functions after them build on those readers without keeping state. fields() binds
 * the functions to the names a row reads, so a row's value and a direct call give the same result.
 */
#include "community/feed/post_item.h"

#include "app/utils.h"
#include "text/formatters.h"
#include "text/rich_text.h"

#include <QDateTime>
#include <QJsonArray>

namespace PostItem {
namespace {
// Servers send counters and flags as numbers as often as as texts.
qint64 integer(const QJsonObject &record, const QString &key)
{
    // Going through QVariant reads both 3 and "3" as 3; an absent or unreadable value becomes 0,
    // which the callers below rely on.
    return record.value(key).toVariant().toLongLong();
}

QString text(const QJsonObject &record, const QString &key)
{
    const QJsonValue value = record.value(key);
    // toString() alone would give an empty text for a JSON number, so numbers are formatted here
    // first. toInteger() yields 0 for a number with a fraction.
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

QString compact(const QJsonObject &post, const QString &key)
{
    return Utils::renderFixedNumber(integer(post, key));
}

QString relativeTime(const QString &created)
{
    // Tries the plain date and time form first, then ISO; a text that fits neither is shown as it
    // came.
    QDateTime moment = QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime::fromString(created, Qt::ISODate);
    return moment.isValid() ? Utils::format(moment) : created;
}
} // namespace

QVariantList cells(const QJsonObject &post)
{
    const QJsonArray medias = post.value(QStringLiteral("medias")).toArray();
    // Four or more show the first three, the third one marked with how many more there are.
    const qsizetype shown = medias.size() >= 4 ? 3 : medias.size();
    QVariantList out;
    for (qsizetype i = 0; i < shown; ++i) {
        const QJsonObject media = medias.at(i).toObject();
        // A video has its cover as the cell's address, any other type its own media_url.
        const bool video = integer(media, QStringLiteral("type")) == 2;
        // With five medias, three cells are made and the one at index 2 carries "+2"; with exactly
        // three, that cell stays unmarked.
        const bool last = i == 2 && medias.size() > 3;
        out.append(QVariantMap{
            {QStringLiteral("address"), text(media, video ? QStringLiteral("cover") : QStringLiteral("media_url"))},
            {QStringLiteral("video"), video},
            {QStringLiteral("more"), last ? QStringLiteral("+%1").arg(medias.size() - 3) : QString()},
        });
    }
    return out;
}

QString excerpt(const QJsonObject &post)
{
    const QString word = text(post, QStringLiteral("content_word"));
    // A body that only repeats the title gives no excerpt. Both are compared as sent, before
    // fields() decodes the title.
    return word == text(post, QStringLiteral("title")) ? QString() : word;
}

bool featured(const QJsonObject &post)
{
    // The mark also needs an excerpt: a post with is_best 1 whose words equal its title is not
    // featured.
    return integer(post, QStringLiteral("is_best")) == 1 && !excerpt(post).isEmpty();
}

bool hasClub(const QJsonObject &post)
{
    // A post without a user record reads as id 0 and so has no club.
    return integer(post.value(QStringLiteral("user")).toObject(), QStringLiteral("post_club_id")) > 0;
}

Review review(const QJsonObject &post)
{
    // Status 2 pairs a label with the post's own refusal reason, status 0 pairs one with a fixed
    // text. An absent status also reads as 0; all others, such as 1, leave label and mark empty.
    switch (integer(post, QStringLiteral("status"))) {
    case 2:
        return {Utils::txt(QStringLiteral("bjyy")) + QStringLiteral("："), text(post, QStringLiteral("refuse_reason"))};
    case 0:
        return {Utils::txt(QStringLiteral("dqshjd")), Utils::txt(QStringLiteral("dsh"))};
    default:
        return {};
    }
}

QString route(const QJsonObject &post, bool dated)
{
    const qint64 id = integer(post, QStringLiteral("id"));
    // An empty route stands for a post that cannot be opened, here one with a missing or
    // non-positive id.
    if (id <= 0)
        return {};
    // The dated form also demands status 1 and is_finished 1: with status 1 and is_finished 0 it
    // is empty, while the undated route for the same post is still given.
    if (dated && (integer(post, QStringLiteral("status")) != 1 || integer(post, QStringLiteral("is_finished")) != 1))
        return {};
    return QStringLiteral("/hometopicdetailpage/") + QString::number(id);
}

QString topicText(const QJsonObject &post)
{
    // Without a topic this is a bare "#"; topicRoute() is empty in that case, so the route tells
    // whether there is a topic to open.
    return QStringLiteral("#") + text(post.value(QStringLiteral("topic")).toObject(), QStringLiteral("name"));
}

QString topicRoute(const QJsonObject &post)
{
    const qint64 id = integer(post.value(QStringLiteral("topic")).toObject(), QStringLiteral("id"));
    return id > 0 ? QStringLiteral("/communitytopicdetailpage/") + QString::number(id) : QString();
}

QString countsLine(const QJsonObject &post)
{
    static const QString bar = QStringLiteral(" ｜ ");
    return compact(post, QStringLiteral("comment_num")) + Utils::txt(QStringLiteral("tpl")) + bar
           + compact(post, QStringLiteral("view_num")) + Utils::txt(QStringLiteral("yulan")) + bar
           + compact(post, QStringLiteral("like_num")) + Utils::txt(QStringLiteral("danzan"));
}

// Each entry pairs a name with a function that computes its value from the record alone. isFans is
// narrowed to 1 or 0 whatever was sent, and route and datedRoute are the same function with the
// dated condition off and on.
ListFields fields()
{
    using R = const QJsonObject &;
    return ListFields()
        .derived("postId", [](R r) { return QVariant(integer(r, QStringLiteral("id"))); })
        .derived("title", [](R r) { return QVariant(Utils::convertEmojiAndHtml(text(r, QStringLiteral("title")))); })
        .derived("excerpt", [](R r) { return QVariant(excerpt(r)); })
        .derived("featured", [](R r) { return QVariant(featured(r)); })
        .derived("createdAt", [](R r) { return QVariant(relativeTime(text(r, QStringLiteral("created_at")))); })
        .derived("commentNum", [](R r) { return QVariant(compact(r, QStringLiteral("comment_num"))); })
        .derived("viewNum", [](R r) { return QVariant(compact(r, QStringLiteral("view_num"))); })
        .derived("likeNum", [](R r) { return QVariant(compact(r, QStringLiteral("like_num"))); })
        .derived("countsLine", [](R r) { return QVariant(countsLine(r)); })
        .derived("topicText", [](R r) { return QVariant(topicText(r)); })
        .derived("topicRoute", [](R r) { return QVariant(topicRoute(r)); })
        .derived("user", [](R r) { return QVariant(r.value(QStringLiteral("user")).toObject().toVariantMap()); })
        .derived("clubs", [](R r) { return QVariant(r.value(QStringLiteral("clubs")).toObject().toVariantMap()); })
        .derived("hasClub", [](R r) { return QVariant(hasClub(r)); })
        .derived("isFans", [](R r) { return QVariant(integer(r, QStringLiteral("is_fans")) == 1 ? 1 : 0); })
        .derived("cells", [](R r) { return QVariant(cells(r)); })
        .derived("reviewLabel", [](R r) { return QVariant(review(r).label); })
        .derived("reviewMark", [](R r) { return QVariant(review(r).mark); })
        .derived("route", [](R r) { return QVariant(route(r, false)); })
        .derived("datedRoute", [](R r) { return QVariant(route(r, true)); });
}
} // namespace PostItem
