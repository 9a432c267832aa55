#pragma once

#include "api/api_request.h"

#include <QJsonArray>
#include <QJsonObject>

// What answers hand out of paid episodes and members-only posts, and to whom: their media only
// as addresses signed for a while (PaidMedia refuses the plain ones), and only to those entitled.
namespace PaidAccess {
// The signed address of a media path (under the picture base), for a caller entitled to it.
QString address(const ApiRequest &request, const QString &path);
// The same for a full address under the picture base as the answer records carry it ("" stays "").
QString signedUrl(const ApiRequest &request, const QString &url);
// Whether the viewer may open the members-only parts of a post record: a member of its
// author's club whose membership runs, or the author.
bool opensPost(const ApiRequest &request, const QJsonObject &post);
// The "play_url" of each episode of a series answer (the SQL leaves it empty for episodes the
// viewer may not watch) turned into a signed address.
void signPlayUrls(const ApiRequest &request, QJsonArray &episodes);
// Members-only posts of a list: a viewer who may not open one gets neither its excerpt nor its
// media; one who may gets its media at signed addresses.
void guardPosts(const ApiRequest &request, QJsonArray &posts);
// A members-only post's stored body for a viewer entitled to what it holds: each of this
// server's media addresses in it ("{{img}}…") signed, so that its guarded pictures and videos
// open.
QString signedBody(const ApiRequest &request, const QString &html);
} // namespace PaidAccess
