/*
 * Looks a path up in the episodes and the members-only posts, and asks for a valid signature only
 * when one of them holds it.
 */
#include "media/paid_media.h"

#include "media/media_signing.h"

bool PaidMedia::isPaid(ServerDb &db, const QString &path)
{
    // The path is bound once as ?1 and compared with three columns.
    return db.count(QStringLiteral("SELECT EXISTS (SELECT 1 FROM episodes WHERE video = ?1 AND (coins > 0 OR is_pre = 1)) "
                                   "OR EXISTS (SELECT 1 FROM post_medias m JOIN posts p ON p.id = m.post_id "
                                   "WHERE p.is_subscribe = 1 AND (m.media_url = ?1 OR m.cover = ?1))"),
                    {path})
           > 0;
}

bool PaidMedia::mayServe(ServerDb &db, const QString &path, const QString &query, qint64 nowSeconds)
{
    return !isPaid(db, path) || MediaSigning::verify(db, MediaSigning::mediaSecret, path, query, nowSeconds);
}
