#pragma once

#include "db/server_db.h"

// The demo posts list their pictures and videos in post_medias, which the feed's items draw; the
// post page draws the body. Their bodies are given those media, in the same order, as a post
// written in the editor holds its own, so that opening a post shows what its item showed.
namespace DemoPostBodies {
// Appends its media to the body of every post that lists some and whose body shows none yet:
// the demo content just written, and databases seeded before bodies held them.
bool fill(ServerDb &db);
} // namespace DemoPostBodies
