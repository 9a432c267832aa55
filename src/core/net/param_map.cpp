/*
 * Keeps key and value pairs in a list so that JSON text comes out in insertion order. Lookups scan
 * the list from the front, and insert() keeps keys unique, which the other methods rely on.
 * toJson() hands the map to JsonText::write(), which calls itself for nested lists and maps and
 * leaves remaining types to Qt. The conversions to and from QJsonObject do not preserve the order,
 * so text whose key order matters has to come from toJson().
 */
#include "net/param_map.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

ParamMap::ParamMap(std::initializer_list<QPair<QString, QVariant>> entries)
{
    // Going through insert() settles duplicates: {a:1, b:2, a:3} becomes a:3, b:2.
    for (const auto &entry : entries)
        insert(entry.first, entry.second);
}

void ParamMap::insert(const QString &key, const QVariant &value)
{
    for (auto &entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({key, value});
}

void ParamMap::insert(const ParamMap &other)
{
    for (const auto &entry : other.m_entries)
        insert(entry.first, entry.second);
}

void ParamMap::remove(const QString &key)
{
    m_entries.removeIf([&](const auto &entry) { return entry.first == key; });
}

bool ParamMap::contains(const QString &key) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto &entry) { return entry.first == key; });
}

QVariant ParamMap::value(const QString &key, const QVariant &fallback) const
{
    // A key that is present with a null value returns that null, not the fallback; contains()
    // tells the two cases apart.
    for (const auto &entry : m_entries) {
        if (entry.first == key)
            return entry.second;
    }
    return fallback;
}

QStringList ParamMap::keys() const
{
    QStringList out;
    for (const auto &entry : m_entries)
        out.append(entry.first);
    return out;
}

QByteArray ParamMap::toJson() const
{
    return JsonText::write(QVariant::fromValue(*this));
}

QJsonObject ParamMap::toJsonObject() const
{
    QJsonObject object;
    for (const auto &entry : m_entries)
        object.insert(entry.first, JsonText::toJsonValue(entry.second));
    return object;
}

ParamMap ParamMap::fromJsonObject(const QJsonObject &object)
{
    ParamMap map;
    // QJsonObject iterates in sorted key order, so the map takes that order and not the one of the
    // original text.
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value().toVariant());
    return map;
}

namespace JsonText {

QByteArray quote(const QString &text)
{
    // Same escaping as Qt's own writer: quotes, backslashes and control characters only,
    // everything else as raw UTF-8. The text between escapes is encoded as a whole: a character
    // outside the basic plane (an emoji) is two UTF-16 units, and either alone encodes as "?".
    QByteArray out;
    out.reserve(text.size() + 2);
    out.append('"');
    // For a"b the loop stops at index 1, writes a and the escaped quote, and sets from to 2; the
    // append after the loop then writes b.
    qsizetype from = 0; // the first character not written yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        QByteArray escape;
        switch (c) {
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        case '\b': escape = "\\b"; break;
        case '\f': escape = "\\f"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default:
            if (c < 0x20)
                escape = "\\u00" + QByteArray::number(int(c), 16).rightJustified(2, '0');
        }
        if (escape.isEmpty())
            continue;
        out.append(QStringView(text).mid(from, i - from).toUtf8());
        out.append(escape);
        from = i + 1;
    }
    out.append(QStringView(text).mid(from).toUtf8());
    out.append('"');
    return out;
}

namespace {
QByteArray writeJsonValue(const QJsonValue &value)
{
    // Qt formats scalars and nested JSON; wrap in an array to get a document, then unwrap.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the two brackets: [1.5] has 5 bytes, so 3 bytes from index 1 give 1.5.
    return text.mid(1, text.size() - 2);
}
} // namespace

QByteArray write(const QVariant &value)
{
    // A null that is typed as a string is written as an empty string; other nulls and invalid
    // variants become null.
    if (!value.isValid() || value.isNull())
        return value.typeId() == QMetaType::QString ? QByteArray("\"\"") : QByteArray("null");
    switch (value.typeId()) {
    case QMetaType::QString:
        return quote(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return QByteArray::number(value.toLongLong());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QByteArray out("[");
        // Converting to a variant list lets string lists share this branch, and writing each item
        // through write() keeps the key order of maps inside lists.
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i)
                out.append(',');
            out.append(write(list.at(i)));
        }
        return out + "]";
    }
    default:
        break;
    }
    // A registered type gets its id at run time, so this test stands outside the switch. It must
    // come before the fallback below, which would turn the map into a QJsonObject and lose its
    // order.
    if (value.canConvert<ParamMap>() && value.typeId() == qMetaTypeId<ParamMap>()) {
        const ParamMap map = value.value<ParamMap>();
        QByteArray out("{");
        bool first = true;
        for (const auto &entry : map.entries()) {
            if (!first)
                out.append(',');
            first = false;
            out.append(quote(entry.first));
            out.append(':');
            out.append(write(entry.second));
        }
        return out + "}";
    }
    // Doubles, QVariantMaps and Qt JSON values end up here; the keys of a QVariantMap come out
    // sorted.
    return writeJsonValue(toJsonValue(value));
}

QJsonValue toJsonValue(const QVariant &value)
{
    // Qt's fromVariant() does not know ParamMap, so maps are converted here, and lists are taken
    // apart below to reach maps inside them.
    if (value.typeId() == qMetaTypeId<ParamMap>())
        return value.value<ParamMap>().toJsonObject();
    if (value.typeId() == QMetaType::QVariantList) {
        QJsonArray array;
        for (const QVariant &item : value.toList())
            array.append(toJsonValue(item));
        return array;
    }
    return QJsonValue::fromVariant(value);
}

} // namespace JsonText
