/*
 * Sorts the media of one post comment by type and turns them into what a row can draw or open: a
 * picture list, a video, an advert and route strings. An advert rules out pictures, and either
 * rules out the video, so a row shows one kind at most. Nothing is cached; each call reads the
 * comment record again.
 */
#include "community/post/post_comment_row_state.h"

#include "api/request_api.h"
#include "common/ui_utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
// Compared with a media's "type"; a missing type reads as 0 and matches none of these.
enum MediaType { Picture = 1, Video = 2, Advert = 3 };

// Encodes slashes too, so an address stays within one segment of a route: "a/b" becomes "a%2Fb".
QString encoded(const QString &text)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(text));
}
} // namespace

PostCommentRowState::PostCommentRowState(QObject *parent)
    : CommentRowState(parent)
{
}

// A match holds at least its "type" key, so an empty map can only mean that nothing was found.
QVariantMap PostCommentRowState::firstMedia(int type) const
{
    for (const QVariant &value : comment().value(QStringLiteral("medias")).toList()) {
        const QVariantMap media = value.toMap();
        if (media.value(QStringLiteral("type")).toInt() == type)
            return media;
    }
    return {};
}

QVariantMap PostCommentRowState::advert() const
{
    return firstMedia(Advert);
}

QStringList PostCommentRowState::pictures() const
{
    QStringList out;
    if (!advert().isEmpty())
        return out;
    for (const QVariant &value : comment().value(QStringLiteral("medias")).toList()) {
        const QVariantMap media = value.toMap();
        if (media.value(QStringLiteral("type")).toInt() != Picture)
            continue;
        const QString url = media.value(QStringLiteral("media_url")).toString();
        // A picture without "media_url" falls back to its "cover".
        out.append(url.isEmpty() ? media.value(QStringLiteral("cover")).toString() : url);
    }
    return out;
}

QVariantMap PostCommentRowState::video() const
{
    if (!advert().isEmpty() || !pictures().isEmpty())
        return {};
    return firstMedia(Video);
}

QSizeF PostCommentRowState::advertSize(const QVariantMap &media, qreal available)
{
    const auto side = [&media](const char *key) {
        const qreal value = media.value(QLatin1String(key)).toDouble();
        // The fallback also keeps the width above 0 for the division below.
        return value > 0 ? value : 100.0;
    };
    const qreal width = side("thumb_width");
    const qreal height = side("thumb_height");
    // A 400 by 200 thumb in a column of 300 becomes 300 by 150; a negative column width counts as
    // 0.
    const qreal shown = qMax<qreal>(0, qMin(width, available));
    return {shown, shown * height / width};
}

QVariantMap PostCommentRowState::advertRoute() const
{
    const QVariantMap media = advert();
    return {{QStringLiteral("url_str"), media.value(QStringLiteral("ads_url"))},
            {QStringLiteral("redirect_type"), media.value(QStringLiteral("redirect_type"))}};
}

QString PostCommentRowState::previewRoute(int index) const
{
    const QJsonObject record{{QStringLiteral("resources"), QJsonArray::fromStringList(pictures())},
                             {QStringLiteral("index"), index}};
    return QStringLiteral("/homepreviewviewpage/")
           + UiUtils::instance()->encry(QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
}

QString PostCommentRowState::videoRoute() const
{
    const QVariantMap media = video();
    // Segment order is cover, media address, then a constant whose # signs must be encoded like
    // the rest.
    return QStringLiteral("/homeplayerpage/") + encoded(media.value(QStringLiteral("cover")).toString()) + QLatin1Char('/')
           + encoded(media.value(QStringLiteral("media_url")).toString()) + QLatin1Char('/') + encoded(QStringLiteral("0###0"));
}

void PostCommentRowState::sendLike(qint64 id, ApiCallback done)
{
    reqPostLikeComment(id, this, std::move(done));
}
