/*
 * Holds the current user and the records nested in its answer as plain values, with fromJson() and
 * toJson() as the way in and out. fromJson() gives a record or nothing, so callers must test the
 * optional; a key missing from the answer is no failure and leaves the default set here. No
 * operator== is declared, so comparing two users takes their fields or their toJson() results.
 */
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

struct ShareModel
{
    QString affCode, shareUrl, shareText;
    static std::optional<ShareModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

// Navigation adverts of the user answer; read, never written back.
struct ActivityModel
{
    // Undefined marks a slot the answer did not fill; a default-constructed QJsonValue would be
    // null instead.
    QJsonValue adBig = QJsonValue::Undefined, ad1 = QJsonValue::Undefined, ad2 = QJsonValue::Undefined;
    static std::optional<ActivityModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct CreateContentModel
{
    qint64 allow = 0;
    QString msg;
    static std::optional<CreateContentModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

struct ImChatModel
{
    QString token, via, key, iv, imgBase, line;
    static std::optional<ImChatModel> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};

// The current user. An empty "username" is an anonymous (guest) user; "money" is the coin
// balance; "aff" the user's own number.
struct UserModel
{
    // Zero also stands for a key the answer left out, so a count or flag of 0 cannot be told from
    // a missing one.
    qint64 postClubId = 0, isFans = 0, uid = 0, roleId = 0, gender = 0, lastpost = 0, oltime = 0,
           pageviews = 0, score = 0, aff = 0, invitedNum = 0, banPost = 0, postNum = 0,
           loginCount = 0, validate = 0, coins = 0, money = 0, incomeRoyalties = 0, vipLevel = 0,
           authStatus = 0, brokerAuth = 0, girlAuth = 0, exp = 0, point = 0, freeViewCnt = 0,
           incomeMoney = 0, unreadReply = 0, incomeTotal = 0, postCount = 0, topicCount = 0,
           followCount = 0, fansCount = 0, postClubMonth = 0, postClubQuarter = 0,
           postClubYear = 0, postClubTotal = 0, postClubNumberNum = 0, isClubPop = 0,
           skitsDiscount = 0, postDiscount = 0, isScore = 0, followedCount = 0,
           fabulousCount = 0, isFollow = 0;
    QString uuid, username, nickname, createdAt, regip, regdate, lastip, expiredAt, channel,
        appVersion, thumb, proxyMoney, chatUid, phone, phonePrefix, lastactivity, tags, email,
        vipStr, thumbBg, vipBg;
    // Stays "0.0" when the answer has no "work_score", where the other texts of the user stay
    // null.
    QString workScore = QStringLiteral("0.0");
    QString invitedBy;
    bool newUser = false;
    // Each of these four is empty when the answer has no such object, so test it before use.
    std::optional<ShareModel> share;
    std::optional<ActivityModel> navigation;
    std::optional<CreateContentModel> createContent;
    std::optional<ImChatModel> chat;

    // A null name counts too, so a default-constructed user and an answer without "username" are
    // both guests.
    bool isGuest() const { return username.isEmpty(); }

    static std::optional<UserModel> fromJson(const QJsonObject &object);
    // The user as a map with the answer's keys, "navigation" left out.
    QJsonObject toJson() const;
};
Q_DECLARE_METATYPE(UserModel)
