/*
 * Collects field declarations in call order, each a role name with a function that reads its value
 * from a record. key() and keys() both end in derived(), the one place that appends, and each call
 * returns the same object so that declarations can be chained.
 */
#include "lists/list_fields.h"

#include <QJsonValue>

ListFields &ListFields::key(const char *key, const QVariant &fallback)
{
    const QString name = QString::fromLatin1(key);
    return derived(key, [name, fallback](const QJsonObject &record) {
        const QJsonValue value = record.value(name);
        // Only an absent or null value takes the fallback; a stored 0, false or empty text is
        // kept.
        return value.isUndefined() || value.isNull() ? fallback : value.toVariant();
    });
}

ListFields &ListFields::keys(std::initializer_list<const char *> keys)
{
    // Fields declared this way have no fallback, so a missing key reads as an invalid QVariant.
    for (const char *k : keys)
        key(k);
    return *this;
}

ListFields &ListFields::derived(const char *role, Reader read)
{
    // Two fields of one name would leave one of them unreachable from QML.
    Q_ASSERT(indexOf(role) < 0);
    m_fields.append({QByteArray(role), std::move(read)});
    return *this;
}

qsizetype ListFields::indexOf(QByteArrayView role) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).role == role)
            return i;
    }
    return -1;
}
