#pragma once

#include "records/config_model.h"
#include "records/user_model.h"

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

#include <optional>

// The one observable application store: the configuration and the current user. Every change
// notifies all listeners at once (changed()); QML binds to user and config as maps.
class BaseStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap user READ userMap NOTIFY changed)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(QVariantMap config READ configMap NOTIFY changed)
    Q_PROPERTY(bool hasConfig READ hasConfig NOTIFY changed)
public:
    static BaseStore &instance();

    const std::optional<UserModel> &user() const { return m_user; }
    bool hasUser() const { return m_user.has_value(); }
    // The user record is a guest's: what needs an account asks to log in first. Without a
    // record (not loaded yet, or its request failed) nobody is taken for a guest: the token
    // held, if any, is the account, and the server decides.
    bool isGuest() const { return m_user && m_user->isGuest(); }
    QVariantMap userMap() const;

    const std::optional<ConfigModel> &config() const { return m_config; }
    bool hasConfig() const { return m_config.has_value(); }
    QVariantMap configMap() const;

    void setUser(const UserModel &user);
    void setConfig(const ConfigModel &config);
    // Sets the held user's coin balance; notifies even without a user.
    void setMoney(qint64 money);
    // Notifies only; the counts are not kept.
    void setNotice();
    // Marks the held user's replies as read; notifies even without a user.
    void setUnread();
    // Forgets everything (tests and a fresh start).
    void reset();

signals:
    void changed();

private:
    using QObject::QObject;
    std::optional<UserModel> m_user;
    std::optional<ConfigModel> m_config;
};
