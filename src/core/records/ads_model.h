#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The launch advert: the launch screen shows "img_url" and opens "url" on a tap.
struct AdsModel
{
    qint64 id = 0, position = 0, type = 0, status = 0, oauthType = 0, redirectType = 0, reportId = 0,
           reportType = 0;
    QString title, description, imgUrl, urlConfig, androidDownUrl, iosDownUrl, mvM3u8, channel, createdAt,
        router, urlStr, linkUrl, url, resourceUrl;

    static std::optional<AdsModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const AdsModel &) const = default;
};

// A pop-up advert shown at start. Width and height only give the picture's aspect ratio, so a
// missing size falls back to a square.
struct AlertAdsModel
{
    qint64 id = 0;
    QString url, imgUrl, title, content, router, type, urlStr;
    qint64 visibleType = 0;
    qint64 height = 100, width = 100;
    qint64 reportId = 0, reportType = 0;

    static std::optional<AlertAdsModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const AlertAdsModel &) const = default;
};
