#include "demo/demo_post_bodies.h"

bool DemoPostBodies::fill(ServerDb &db)
{
    // Only posts that list media, which only the demo content does (a post from the editor keeps
    // its media in its body), and only once: a body with a picture or a video is done.
    return db.sql().exec(QStringLiteral(
        "UPDATE posts SET content = content || (SELECT group_concat(piece, '') FROM ("
        "  SELECT CASE m.type WHEN 2"
        "    THEN '<p><video src=\"{{img}}' || m.media_url || '\" pic=\"{{img}}' || COALESCE(m.cover, '') || '\"></video></p>'"
        "    ELSE '<p><img src=\"{{img}}' || m.media_url || '\" width=\"' || m.thumb_width || '\" height=\"' || m.thumb_height || '\"></p>'"
        "  END AS piece FROM post_medias m WHERE m.post_id = posts.id ORDER BY m.id)) "
        "WHERE EXISTS (SELECT 1 FROM post_medias m WHERE m.post_id = posts.id) "
        "AND instr(content, '<img') = 0 AND instr(content, '<video') = 0"));
}
