/*
 * Rewrites finished JSON records and stored HTML before they leave the server, so that media
 * appear only at signed addresses and members-only parts reach only those who may open them. Both
 * array functions edit their elements in place. Every signature is made by address(), which takes
 * a path without the picture base.
 */
#include "api/paid_access.h"

#include "media/media_signing.h"

#include <QRegularExpression>

QString PaidAccess::address(const ApiRequest &request, const QString &path)
{
    return MediaSigning::address(request.db, request.imgBase(), path, request.now);
}

QString PaidAccess::signedUrl(const ApiRequest &request, const QString &url)
{
    const QString base = request.imgBase();
    // An address outside the picture base, an empty one, or the bare base with no path after it
    // comes back unchanged.
    if (!url.startsWith(base) || url.size() == base.size())
        return url;
    return address(request, url.mid(base.size()));
}

bool PaidAccess::opensPost(const ApiRequest &request, const QJsonObject &post)
{
    return post.value(QStringLiteral("is_fans")).toInt() == 1
           || post.value(QStringLiteral("user")).toObject().value(QStringLiteral("uid")).toInteger() == request.viewer();
}

void PaidAccess::signPlayUrls(const ApiRequest &request, QJsonArray &episodes)
{
    for (auto entry = episodes.begin(); entry != episodes.end(); ++entry) {
        QJsonObject episode = entry->toObject();
        episode.insert(QStringLiteral("play_url"), signedUrl(request, episode.value(QStringLiteral("play_url")).toString()));
        *entry = episode;
    }
}

void PaidAccess::guardPosts(const ApiRequest &request, QJsonArray &posts)
{
    for (auto entry = posts.begin(); entry != posts.end(); ++entry) {
        QJsonObject post = entry->toObject();
        if (post.value(QStringLiteral("is_subscribe")).toInt() != 1)
            continue;
        // Stays empty for a viewer who may not open the post, so the insert below wipes the plain
        // addresses.
        QJsonArray medias;
        if (opensPost(request, post)) {
            for (const QJsonValue &value : post.value(QStringLiteral("medias")).toArray()) {
                QJsonObject media = value.toObject();
                for (const QString key : {QStringLiteral("media_url"), QStringLiteral("cover")})
                    media.insert(key, signedUrl(request, media.value(key).toString()));
                medias.append(media);
            }
        } else {
            post.insert(QStringLiteral("content_word"), QString());
        }
        post.insert(QStringLiteral("medias"), medias);
        *entry = post;
    }
}

QString PaidAccess::signedBody(const ApiRequest &request, const QString &html)
{
    // Addresses in the stored body are written by the server (the editor's renderer, the demo
    // content) and end at the attribute's quote.
    static const QRegularExpression stored(QStringLiteral("\\{\\{img\\}\\}([^\"'<>\\s]+)"));
    QString out;
    // End of the last match in html: the text between matches is copied unchanged, and a body
    // without matches comes back whole.
    qsizetype done = 0;
    for (auto it = stored.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(html).mid(done, match.capturedStart() - done);
        // Escaped because the address lands inside an HTML attribute, where a raw & or quote would
        // be misread.
        out += address(request, match.captured(1)).toHtmlEscaped();
        done = match.capturedEnd();
    }
    return out + html.mid(done);
}
