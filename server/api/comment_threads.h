#pragma once

#include "api/api_request.h"

#include <QJsonArray>

// Comments on articles and on posts work alike: a reply joins the thread of the comment it
// answers, the object's counter follows, the answered writer gets an unread reply. The two
// kinds differ only in their table and column names, fixed here in code.
struct CommentKind
{
    QString table;
    QString objectColumn;
    QString textColumn;
    QString objectTable;
    QString objectAuthorColumn;
};

namespace CommentThreads {
const CommentKind &onContents();
const CommentKind &onPosts();
// Stores a comment on objectId, or a reply to the comment answered (0 for none); its id.
// medias is stored only for kinds that keep attachments.
qint64 add(ApiRequest &request, const CommentKind &kind, qint64 objectId, qint64 answered, const QString &text,
           const QString &medias = {});
// Comments that answer the caller, or that others wrote on the caller's objects, newest first.
QJsonArray repliesToMe(ApiRequest &request, const CommentKind &kind, int page);
} // namespace CommentThreads
