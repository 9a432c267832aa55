/*
 * Builds the two-way mapping between a JSON object and a struct from a list of Field entries,
 * whose readers and writers are bound to one member. read() walks the list, pushes the key on the
 * path kept by WrittenNumbers and calls the reader; record() and recordList() call the nested
 * type's fromJson(), which can come back into read() with a longer path. That path lets
 * isWholeNumber() look up how the number at this place was written. write() walks the same list
 * and checks no types.
 */
#pragma once

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "records/written_numbers.h"

#include <functional>
#include <optional>

// Declarative reading and writing of typed records. A record lists its fields once, each with
// its JSON key, its type and its default; readRecord then applies the common rules: an absent
// or null key takes the default, a value of another JSON type fails the whole reading, an
// integer accepts only whole JSON numbers (1.0 and "1" fail), a nested record is read only
// when present.
namespace RecordFields {

// The functions below capture their key in the writer as a raw pointer, so it must outlive the
// Field; a string literal does.
template<class R>
struct Field
{
    QString key;
    // Reads a present, non-null value into the record; false when its type is wrong.
    std::function<bool(const QJsonValue &, R &)> read;
    // Writes the field back; empty for fields that are checked but not kept.
    std::function<void(const R &, QJsonObject &)> write;
};

// The parser can hold a written 1.0 as the integer 1, so the parsed value alone cannot refuse it
// and the written text decides; 1.5 already fails isInteger(). The lookup uses the path of the
// moment, so call this only while the guards for the value are in place. With no WrittenNumbers
// active the last test refuses nothing.
inline bool isWholeNumber(const QJsonValue &value)
{
    return value.isDouble() && QCborValue::fromJsonValue(value).isInteger() && !WrittenNumbers::currentIsFraction();
}

template<class R>
Field<R> integer(const char *key, qint64 R::*member)
{
    return {QString::fromLatin1(key),
            [member](const QJsonValue &v, R &r) {
                if (!isWholeNumber(v))
                    return false;
                r.*member = v.toInteger();
                return true;
            },
            [member, key](const R &r, QJsonObject &o) { o.insert(QLatin1String(key), r.*member); }};
}

// Nothing is converted: the number 5 fails where "5" is expected. A null string is written as "",
// so the difference between an absent and an empty text is lost on writing.
template<class R>
Field<R> text(const char *key, QString R::*member)
{
    return {QString::fromLatin1(key),
            [member](const QJsonValue &v, R &r) {
                if (!v.isString())
                    return false;
                r.*member = v.toString();
                return true;
            },
            [member, key](const R &r, QJsonObject &o) { o.insert(QLatin1String(key), r.*member); }};
}

// 0 and 1 are not taken for booleans; a flag that the backend sends as a number needs integer()
// instead.
template<class R>
Field<R> boolean(const char *key, bool R::*member)
{
    return {QString::fromLatin1(key),
            [member](const QJsonValue &v, R &r) {
                if (!v.isBool())
                    return false;
                r.*member = v.toBool();
                return true;
            },
            [member, key](const R &r, QJsonObject &o) { o.insert(QLatin1String(key), r.*member); }};
}

// A true/false value that is type-checked but not kept.
template<class R>
Field<R> checkedBoolean(const char *key)
{
    // The record type cannot be deduced from the key alone, so callers name it, as in
    // checkedBoolean<ResponseModel>("crypt").
    return {QString::fromLatin1(key), [](const QJsonValue &v, R &) { return v.isBool(); }, {}};
}

// Accepts whatever type arrives. read() has already skipped null, so a member that starts as
// Undefined stays so for an absent and for a null key, and the writer then leaves the key out.
template<class R>
Field<R> any(const char *key, QJsonValue R::*member)
{
    return {QString::fromLatin1(key),
            [member](const QJsonValue &v, R &r) {
                r.*member = v;
                return true;
            },
            [member, key](const R &r, QJsonObject &o) {
                if (!(r.*member).isUndefined())
                    o.insert(QLatin1String(key), r.*member);
            }};
}

// Any JSON value kept as text: a number becomes its decimal text.
template<class R>
Field<R> anyAsText(const char *key, QString R::*member)
{
    return {QString::fromLatin1(key),
            [member](const QJsonValue &v, R &r) {
                // 12 becomes "12", 1.5 becomes "1.5" and [1,2] becomes "[1,2]". Whole numbers have
                // a branch of their own because QString::number(double) keeps six significant
                // digits by default, which would cut a longer id. The writer puts out a JSON
                // string whatever type came in.
                if (v.isString())
                    r.*member = v.toString();
                else if (isWholeNumber(v))
                    r.*member = QString::number(v.toInteger());
                else if (v.isDouble())
                    r.*member = QString::number(v.toDouble());
                else if (v.isBool())
                    r.*member = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
                else
                    r.*member = QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
                return true;
            },
            [member, key](const R &r, QJsonObject &o) { o.insert(QLatin1String(key), r.*member); }};
}

template<class R>
Field<R> textList(const char *key, QStringList R::*member)
{
    return {QString::fromLatin1(key),
            [member](const QJsonValue &v, R &r) {
                if (!v.isArray())
                    return false;
                // Collected apart and assigned at the end, so a list with one element that is no
                // string leaves the member as it was.
                QStringList out;
                for (const QJsonValue &item : v.toArray()) {
                    if (!item.isString())
                        return false;
                    out.append(item.toString());
                }
                r.*member = out;
                return true;
            },
            [member, key](const R &r, QJsonObject &o) {
                o.insert(QLatin1String(key), QJsonArray::fromStringList(r.*member));
            }};
}

// Only the array itself is checked; its elements may be of mixed types and are kept as they came.
template<class R>
Field<R> anyList(const char *key, QJsonArray R::*member)
{
    return {QString::fromLatin1(key),
            [member](const QJsonValue &v, R &r) {
                if (!v.isArray())
                    return false;
                r.*member = v.toArray();
                return true;
            },
            [member, key](const R &r, QJsonObject &o) { o.insert(QLatin1String(key), r.*member); }};
}

template<class R, class N>
Field<R> record(const char *key, std::optional<N> R::*member)
{
    return {QString::fromLatin1(key),
            [member](const QJsonValue &v, R &r) {
                if (!v.isObject())
                    return false;
                // A failed nested reading returns false, which makes read() drop the outer record
                // too, and so on up to the outermost one.
                r.*member = N::fromJson(v.toObject());
                return (r.*member).has_value();
            },
            [member, key](const R &r, QJsonObject &o) {
                // An empty optional leaves the key out altogether, rather than writing null or {}.
                if (r.*member)
                    o.insert(QLatin1String(key), (r.*member)->toJson());
            }};
}

template<class R, class N>
Field<R> recordList(const char *key, QList<N> R::*member)
{
    return {QString::fromLatin1(key),
            [member](const QJsonValue &v, R &r) {
                if (!v.isArray())
                    return false;
                QList<N> out;
                const QJsonArray array = v.toArray();
                for (qsizetype i = 0; i < array.size(); ++i) {
                    const QJsonValue item = array.at(i);
                    if (!item.isObject())
                        return false;
                    // The index must join the path before the element is read: "type" in the third
                    // help group is looked up as /help/2/type. Without this step the path would be
                    // /help/type and a fraction written there would go unnoticed.
                    const WrittenNumbers::PathGuard step(i);
                    auto element = N::fromJson(item.toObject());
                    if (!element)
                        return false;
                    out.append(*element);
                }
                r.*member = out;
                return true;
            },
            [member, key](const R &r, QJsonObject &o) {
                // An empty list is written as [], so the key is there even when the answer had
                // none.
                QJsonArray array;
                for (const N &item : r.*member)
                    array.append(item.toJson());
                o.insert(QLatin1String(key), array);
            }};
}

// Reads every field of a record; nothing when any present value has the wrong type or a
// required key is missing.
template<class R>
std::optional<R> read(const QJsonObject &object, const QList<Field<R>> &fields, R record = R(),
                      const QStringList &required = {})
{
    // Required keys are tested before a single field is read, and null counts as missing.
    for (const QString &key : required) {
        const QJsonValue v = object.value(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
    }
    for (const Field<R> &field : fields) {
        const QJsonValue v = object.value(field.key);
        // Skipping keeps what the start record holds: the default from R's own declaration, such
        // as "0.0" for workScore, unless the caller passed another record.
        if (v.isUndefined() || v.isNull())
            continue;
        // The guard lasts for this pass of the loop, so it covers the reader and everything nested
        // in it, and is taken off on the early return too.
        const WrittenNumbers::PathGuard step(field.key);
        if (!field.read(v, record))
            return std::nullopt;
    }
    return record;
}

// Defaults are written as well: an integer missing from the answer comes out as 0, so the result
// can hold keys that the JSON it was read from did not have.
template<class R>
QJsonObject write(const R &record, const QList<Field<R>> &fields)
{
    QJsonObject object;
    // Fields with an empty writer must be passed over, since calling an empty std::function
    // throws.
    for (const Field<R> &field : fields) {
        if (field.write)
            field.write(record, object);
    }
    return object;
}

} // namespace RecordFields
