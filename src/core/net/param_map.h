#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

// An insertion-ordered JSON object. Request parameters travel in a fixed key order
// (application information, token, then the operation's own keys), which QJsonObject and
// QVariantMap would sort away. Setting an existing key replaces its value in place.
//
// Values are QVariants holding a QString, an integer, a double, a bool, a null QVariant,
// a QVariantList / QStringList, a nested ParamMap, a QVariantMap or a Qt JSON value.
class ParamMap
{
public:
    ParamMap() = default;
    ParamMap(std::initializer_list<QPair<QString, QVariant>> entries);

    void insert(const QString &key, const QVariant &value);
    void insert(const ParamMap &other); // every entry of other, in its order
    void remove(const QString &key);
    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    QStringList keys() const;
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<QPair<QString, QVariant>> &entries() const { return m_entries; }

    QByteArray toJson() const;
    QJsonObject toJsonObject() const;
    static ParamMap fromJsonObject(const QJsonObject &object);

    bool operator==(const ParamMap &other) const { return m_entries == other.m_entries; }

private:
    QList<QPair<QString, QVariant>> m_entries;
};

Q_DECLARE_METATYPE(ParamMap)

namespace JsonText {
// Compact JSON text of one value, keeping the order of nested ParamMaps.
QByteArray write(const QVariant &value);
QByteArray quote(const QString &text);
QJsonValue toJsonValue(const QVariant &value);
} // namespace JsonText
