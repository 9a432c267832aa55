#pragma once

#include "lists/list_fields.h"

#include <QJsonObject>
#include <QString>
#include <QVariantList>

// A community post as every post list shows it (the feeds, a topic's lists, one's own posts,
// search results, collections): what the item draws, worked out once from the post record.
// A key the record lacks counts as empty text, zero or an empty list.
namespace PostItem {
// The media cells: at most 3, each {"address", "video" (bool), "more" ("+N" on the third cell
// of a post with more than 3 media, else "")}.
QVariantList cells(const QJsonObject &post);
// "content_word", or "" when it only repeats the title.
QString excerpt(const QJsonObject &post);
// The featured badge: "is_best" 1 with an excerpt to stand beside.
bool featured(const QJsonObject &post);
// The author runs a subscription club ("post_club_id" above 0): the subscribe button's
// condition, in the lists that show one.
bool hasClub(const QJsonObject &post);
// The review line of one's own posts: the grey label and the red mark after it; both empty for
// a post that passed.
struct Review
{
    QString label;
    QString mark;
};
Review review(const QJsonObject &post);
// Where a tap on the item leads: the post page in the feed layout; in the dated layout only
// for a passed post that is ready ("status" 1, "is_finished" 1), else nowhere ("").
QString route(const QJsonObject &post, bool dated);
// "#" and the topic's name, and the topic page it opens ("" without a topic id).
QString topicText(const QJsonObject &post);
QString topicRoute(const QJsonObject &post);
// The dated layout's counter line: "N条评论 ｜ N预览 ｜ N点赞".
QString countsLine(const QJsonObject &post);

// The roles a post list row carries: postId, title, excerpt, featured, createdAt, commentNum,
// viewNum, likeNum, countsLine, topicText, topicRoute, user, clubs, hasClub, isFans, cells,
// reviewLabel, reviewMark, route, datedRoute.
ListFields fields();
} // namespace PostItem
