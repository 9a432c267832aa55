#pragma once

#include "records/ads_model.h"
#include "records/help_model.h"
#include "records/version_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// The site settings of the configuration: upload targets and keys, picture base, lines and the
// texts a few pages show.
struct BconfModel
{
    QString imgUploadUrl, mp4UploadUrl, mobileMp4UploadUrl, uploadImgKey, uploadMp4Key, officeSite,
        officialGroup, foreverWww;
    QStringList linesUrl;
    QString tipsShareText, solution;
    qint64 proxyJoinNum = 0;
    QString imgBase, githubUrl;
    qint64 customCreatePrice = 0, customCustomPrice = 0, girlUnlockPrice = 0;
    QString postRule, tgUpAuth, secretTips, loginTips;

    static std::optional<BconfModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const BconfModel &) const = default;
};

// The configuration the backend hands out at every start.
struct ConfigModel
{
    qint64 timestamp = 0;
    QList<HelpModel> help;
    std::optional<BconfModel> config;
    QList<AlertAdsModel> popAds;
    std::optional<VersionModel> versionMsg;
    std::optional<AdsModel> ads;
    QJsonArray communitySortTab, communityConfig, rankConfig;

    static std::optional<ConfigModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const ConfigModel &) const = default;
};
Q_DECLARE_METATYPE(ConfigModel)
