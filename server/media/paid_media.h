#pragma once

#include "db/server_db.h"

#include <QString>

// Which media files are sold or kept for members: the videos of episodes that cost coins (or
// are not yet online) and the pictures and videos of members-only posts. The media front
// serves those only through an address signed for whoever was entitled to it
// (MediaSigning::address); every other file is served as it is.
namespace PaidMedia {
bool isPaid(ServerDb &db, const QString &path);
// Whether the media path (under the picture base) may be served for this query string.
bool mayServe(ServerDb &db, const QString &path, const QString &query, qint64 nowSeconds);
} // namespace PaidMedia
