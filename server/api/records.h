#pragma once

#include <QString>

// SQL expressions that build the answer records the client pages read, shared by every
// operation that lists the same kind of thing. Each query binds ?1 to the picture base and
// ?2 to the viewing account (0 for a guest); other parameters start at ?3.
namespace Records {
// A stored picture or video path turned into its full address ("" stays "").
QString media(const QString &column);
// A user as lists, comments and posts show it, from the users row aliased alias.
QString user(const QString &alias);
// A content item (article, series or plot page): needs contents c, users u, categories cat.
QString contentItem();
inline const QString contentFrom = QStringLiteral(
    " FROM contents c JOIN users u ON u.id = c.author_id LEFT JOIN categories cat ON cat.id = c.category_id ");
// A community post: needs posts p, users u, topics t.
QString post();
inline const QString postFrom =
    QStringLiteral(" FROM posts p JOIN users u ON u.id = p.user_id JOIN topics t ON t.id = p.topic_id ");
// Whether the viewer is a member of the club of the user whose id is ownerColumn, with a
// membership that runs.
QString clubMember(const QString &ownerColumn);
// Whether post p is kept for members and the viewer may not open it: neither a member of its
// author's club nor its author (the rule of PaidAccess::opensPost, in SQL).
QString postClosed();
// A content comment with up to its first replies: needs content_comments k, users u.
QString contentComment(bool withReplies);
// A post comment with its replies: needs post_comments k, users u.
QString postComment(bool withReplies);
// An advert or banner: needs adverts a.
QString advert();
// An advert read as an alert (pop-ups, notices), whose "type" is the text "router" for an
// in-program route and "url" for an address: needs adverts a.
QString alertAdvert();
} // namespace Records
