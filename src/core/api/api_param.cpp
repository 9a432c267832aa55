/*
 * Turns what a caller passes for a parameter into the value that is sent. The ApiParams functions
 * build a declaration, orElse and mandatory refine copies of it, and convert applies it: it
 * unwraps JSON values, settles a missing value by refusal or fallback, and hands the rest to the
 * conversion for the declared kind. An empty optional means the value cannot be sent, while an
 * optional holding an invalid QVariant is a value to send.
 */
#include "api/api_param.h"

#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {
// Values taken from answers may still be wrapped as JSON values.
QVariant plain(const QVariant &value)
{
    // A JSON null becomes a null variant, so convert must unwrap before it tests for a missing
    // value.
    if (value.typeId() == QMetaType::QJsonValue)
        return value.value<QJsonValue>().toVariant();
    if (value.typeId() == QMetaType::QJsonObject)
        return value.value<QJsonObject>().toVariantMap();
    return value;
}

// An empty string is a value, not a missing one, so it brings in no fallback.
bool isMissing(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool isIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

std::optional<QVariant> toNumber(const QVariant &value)
{
    if (isIntegral(value))
        return QVariant(value.toLongLong());
    if (isFloating(value)) {
        const double d = value.toDouble();
        // 3.0 gives 3, while 2.5 is refused rather than rounded.
        if (std::isfinite(d) && std::trunc(d) == d)
            return QVariant(qlonglong(d));
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return QVariant(n);
    }
    return std::nullopt;
}

std::optional<QVariant> toReal(const QVariant &value)
{
    if (isIntegral(value) || isFloating(value))
        return QVariant(value.toDouble());
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return QVariant(d);
    }
    return std::nullopt;
}

std::optional<QVariant> toText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value;
    if (isIntegral(value) || isFloating(value)) {
        // Whole values go through toNumber because QString::number keeps six significant digits of
        // a double: 1234567.0 would become "1.23457e+06".
        if (const auto whole = toNumber(value))
            return QVariant(QString::number(whole->toLongLong()));
        return QVariant(QString::number(value.toDouble()));
    }
    return std::nullopt;
}

// The caller's map with the keys the operation names first, in the order it names them.
std::optional<QVariant> toCallerMap(const QVariant &value, const QStringList &order)
{
    if (value.typeId() == qMetaTypeId<ParamMap>())
        return value;
    if (isMissing(value))
        return QVariant::fromValue(ParamMap());
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    ParamMap ordered;
    // A QVariantMap iterates by sorted key, limit before page; with page and limit named here,
    // page goes in first. A named key the map lacks is skipped, not sent as null.
    for (const QString &key : order) {
        if (map.contains(key))
            ordered.insert(key, map.value(key));
    }
    for (auto it = map.begin(); it != map.end(); ++it)
        ordered.insert(it.key(), it.value());
    return QVariant::fromValue(ordered);
}
} // namespace

ApiParam ApiParam::orElse(const QVariant &fallback) const
{
    ApiParam copy = *this;
    copy.value = fallback;
    return copy;
}

ApiParam ApiParam::mandatory() const
{
    ApiParam copy = *this;
    copy.required = true;
    return copy;
}

std::optional<QVariant> ApiParam::convert(const QVariant &given) const
{
    if (kind == Kind::Fixed)
        return value;
    QVariant v = plain(given);
    if (isMissing(v)) {
        // Refusal comes before the fallback, so a mandatory parameter ignores its orElse value.
        if (required)
            return std::nullopt;
        // The fallback is converted below like a given value. Without one, an invalid value or a
        // JSON null makes Number, Real, Text and Path refuse, gives CallerMap an empty map and
        // leaves Held null.
        if (value.isValid())
            v = value;
    }
    switch (kind) {
    case Kind::Number:
        return toNumber(v);
    case Kind::Real:
        return toReal(v);
    case Kind::Text:
    case Kind::Path:
        return toText(v);
    case Kind::CallerMap:
        return toCallerMap(v, mapKeys);
    case Kind::Held:
    case Kind::Fixed:
        break;
    }
    return v;
}

namespace ApiParams {
namespace {
ApiParam make(ApiParam::Kind kind, const char *key)
{
    ApiParam param;
    param.kind = kind;
    param.key = QString::fromUtf8(key);
    return param;
}
} // namespace

ApiParam number(const char *key) { return make(ApiParam::Kind::Number, key); }
ApiParam real(const char *key) { return make(ApiParam::Kind::Real, key); }
ApiParam text(const char *key) { return make(ApiParam::Kind::Text, key); }
ApiParam held(const char *key) { return make(ApiParam::Kind::Held, key); }
ApiParam path(const char *name) { return make(ApiParam::Kind::Path, name); }

ApiParam fixed(const char *key, const QVariant &value)
{
    ApiParam param = make(ApiParam::Kind::Fixed, key);
    param.value = value;
    return param;
}

ApiParam callerMap(const QStringList &keys, const char *name)
{
    ApiParam param = make(ApiParam::Kind::CallerMap, name);
    param.mapKeys = keys;
    return param;
}
} // namespace ApiParams
