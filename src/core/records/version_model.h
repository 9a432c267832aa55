#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The newest release and the announcement, as the configuration carries them.
struct VersionModel
{
    qint64 id = 0;
    QString version, type, apk, tips;
    qint64 must = 0; // 1: the update cannot be skipped
    QString createdAt;
    qint64 status = 0;
    QString message;
    qint64 mstatus = 0; // 1: show the announcement
    QString channel;

    static std::optional<VersionModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const VersionModel &) const = default;
};
