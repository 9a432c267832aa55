#pragma once

#include "net/param_map.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// One parameter of an operation, as the catalogue declares it: its JSON key, how the caller's
// value becomes the value sent, its fallback when the caller gives none, and whether the
// operation refuses to run without it.
struct ApiParam
{
    enum class Kind {
        Number,    // a whole JSON number
        Real,      // any JSON number
        Text,      // a JSON string; numbers become their decimal text
        Held,      // sent as the caller holds it; nothing given is sent as null
        Fixed,     // the operation's own value; the caller gives nothing
        CallerMap, // a ready map from the caller, sent entry by entry in its order
        Path,      // the path to post to; not sent
    };

    Kind kind = Kind::Held;
    QString key;         // the JSON key, or the argument's name for Path
    QVariant value;      // Fixed: the value sent; otherwise the fallback for a missing value
    bool required = false;
    QStringList mapKeys; // CallerMap: the keys the caller puts in, in their order

    bool takesArgument() const { return kind != Kind::Fixed; }
    ApiParam orElse(const QVariant &fallback) const;
    ApiParam mandatory() const;

    // The value to send for what the caller gave: nothing when it cannot be sent as declared.
    std::optional<QVariant> convert(const QVariant &given) const;
};

namespace ApiParams {
ApiParam number(const char *key);
ApiParam real(const char *key);
ApiParam text(const char *key);
ApiParam held(const char *key);
ApiParam fixed(const char *key, const QVariant &value);
ApiParam callerMap(const QStringList &keys, const char *name = "");
ApiParam path(const char *name);

// A caller's value in the form the catalogue reads: an empty optional is a value not given.
template<class T>
QVariant from(const T &value)
{
    return QVariant::fromValue(value);
}
template<class T>
QVariant from(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
inline QVariant from(const QVariant &value) { return value; }
} // namespace ApiParams
