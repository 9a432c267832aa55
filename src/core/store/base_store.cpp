/*
 * Holds the user and the configuration as optionals; each change is made before the one signal
 * changed() goes out, so listeners reading back see the new state.
 */
#include "store/base_store.h"

BaseStore &BaseStore::instance()
{
    // Never deleted, so no destructor runs at exit, when other objects it relies on may be gone.
    static BaseStore *store = new BaseStore();
    return *store;
}

QVariantMap BaseStore::userMap() const
{
    return m_user ? m_user->toJson().toVariantMap() : QVariantMap();
}

QVariantMap BaseStore::configMap() const
{
    return m_config ? m_config->toJson().toVariantMap() : QVariantMap();
}

void BaseStore::setConfig(const ConfigModel &config)
{
    m_config = config;
    emit changed();
}

void BaseStore::setUser(const UserModel &user)
{
    m_user = user;
    emit changed();
}

void BaseStore::setMoney(qint64 money)
{
    if (m_user)
        m_user->money = money;
    emit changed();
}

void BaseStore::setNotice()
{
    emit changed();
}

void BaseStore::setUnread()
{
    if (m_user)
        m_user->unreadReply = 0;
    emit changed();
}

void BaseStore::reset()
{
    m_user.reset();
    m_config.reset();
    emit changed();
}
