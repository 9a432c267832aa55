#pragma once

#include "db/server_db.h"

#include <QString>

// A post's "content_word": the plain words a post list shows under the title. Bodies are HTML,
// and every reader's client draws the excerpt as text, so it is made of the body as its reader
// reads it, never of its markup. It is kept beside the body when the body is written: lists are
// read far more often than posts are written, and a list then reads fifteen short texts rather
// than parsing fifteen bodies.
namespace PostExcerpt {
// At most this many user-perceived characters, an ellipsis included.
constexpr int maxLength = 120;

// The text of an HTML body (HtmlText), cut between two whole characters with an ellipsis when
// longer than maxLength.
QString of(const QString &html);

// Gives every stored post without an excerpt its own: posts from before excerpts were kept, and
// those the demo content writes.
void fillMissing(ServerDb &db);
} // namespace PostExcerpt
