#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

// The newest entry of a notice or feedback thread. An entry always names itself: one without
// "id" is not an entry. Its texts stay null when the answer leaves them out.
struct NoticeFeedModel
{
    qint64 id = 0;
    QString uuid, userIp, question, image1, createdAt, updatedAt;
    qint64 messageType = 0, status = 0, isRead = 0, evaluation = 0, isReplay = 0;
    QJsonValue helpType = QJsonValue::Undefined;

    static std::optional<NoticeFeedModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const NoticeFeedModel &) const = default;
};

// Unread counts of system notices and feedback replies.
struct SysNoticeModel
{
    qint64 systemNoticeCount = 0, feedCount = 0;
    std::optional<NoticeFeedModel> systemNotice;
    std::optional<NoticeFeedModel> feed;

    static std::optional<SysNoticeModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const SysNoticeModel &) const = default;
};
Q_DECLARE_METATYPE(SysNoticeModel)
