/*
 * Turns the loosely typed JSON of a call into checked C++ values and an answer back into its JSON
 * wrapper. A reader either returns a value that keeps its rule or throws ApiRefusal, so handlers
 * carry no error branches of their own. The narrow readers rest on the general ones: id, page and
 * limit go through integer, and requiredText through optionalText, so a wrong type is refused
 * alike wherever it turns up.
 */
#include "api/api_request.h"

#include <QRegularExpression>

#include <cmath>

namespace {
// Keeps the offsets that handlers compute as (page - 1) * limit well inside int: at the largest
// limit of 50 the last page starts at 99999 * 50 = 4999950.
constexpr int maxPage = 100000;

ApiRefusal missing(const QString &key)
{
    return {QStringLiteral("缺少参数：%1").arg(key)};
}
} // namespace

QJsonObject ApiAnswer::toJson() const
{
    QJsonObject wrapper{{QStringLiteral("status"), status}, {QStringLiteral("msg"), msg}};
    // Undefined leaves the key out altogether, while a JSON null would still be sent as "data":
    // null.
    if (!data.isUndefined())
        wrapper.insert(QStringLiteral("data"), data);
    return wrapper;
}

qint64 ApiRequest::integer(const QString &key) const
{
    const QJsonValue value = params.value(key);
    if (value.isUndefined() || value.isNull())
        throw missing(key);
    const ApiRefusal wrongType{QStringLiteral("参数错误：%1 必须是整数").arg(key)};
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Beyond 2^53 a double no longer holds every whole number; the range is checked
        // before converting, which is undefined for values out of range and for NaN.
        if (!(number >= -9.0e15 && number <= 9.0e15) || number != std::trunc(number))
            throw wrongType;
        return qint64(number);
    }
    if (value.isString()) {
        // At most 15 digits, so toLongLong cannot overflow. Blank text fails here as a wrong type,
        // not as a missing parameter.
        static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,15}$"));
        const QString text = value.toString().trimmed();
        if (!digits.match(text).hasMatch())
            throw wrongType;
        return text.toLongLong();
    }
    throw wrongType;
}

qint64 ApiRequest::integer(const QString &key, qint64 fallback) const
{
    const QJsonValue value = params.value(key);
    // Blank text counts as absent here, unlike in the overload without a fallback. Text such as
    // "abc" is still refused and does not quietly become the fallback.
    if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty()))
        return fallback;
    return integer(key);
}

double ApiRequest::number(const QString &key) const
{
    const QJsonValue value = params.value(key);
    if (value.isUndefined() || value.isNull())
        throw missing(key);
    const ApiRefusal wrongType{QStringLiteral("参数错误：%1 必须是数字").arg(key)};
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        // Plain decimals only: text such as "nan", "inf" or "1e999" never becomes a number.
        static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,15}(\\.[0-9]{1,15})?$"));
        const QString text = value.toString().trimmed();
        if (!decimal.match(text).hasMatch())
            throw wrongType;
        number = text.toDouble();
    } else {
        throw wrongType;
    }
    if (!std::isfinite(number))
        throw wrongType;
    return number;
}

qint64 ApiRequest::id(const QString &key) const
{
    const qint64 value = integer(key);
    if (value <= 0)
        throw ApiRefusal{QStringLiteral("参数错误：%1 无效").arg(key)};
    return value;
}

QString ApiRequest::requiredText(const QString &key, int maxLength) const
{
    // The text is returned untrimmed, and its outer spaces count towards maxLength. An absent key
    // comes back as the empty fallback and is then reported as missing.
    const QString value = optionalText(key, maxLength);
    if (value.trimmed().isEmpty())
        throw missing(key);
    return value;
}

QString ApiRequest::optionalText(const QString &key, int maxLength, const QString &fallback) const
{
    const QJsonValue value = params.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    QString result;
    if (value.isString())
        result = value.toString();
    else if (value.isDouble() && std::isfinite(value.toDouble()))
        result = QString::number(value.toDouble(), 'g', 16);
    else
        throw ApiRefusal{QStringLiteral("参数错误：%1 必须是文本").arg(key)};
    // size() counts UTF-16 units, so an emoji outside the basic plane takes two. The fallback
    // returned above is not measured.
    if (result.size() > maxLength)
        throw ApiRefusal{QStringLiteral("%1 太长，最多 %2 个字").arg(key).arg(maxLength)};
    return result;
}

int ApiRequest::page() const
{
    const qint64 value = integer(QStringLiteral("page"), 1);
    if (value < 1 || value > maxPage)
        throw ApiRefusal{QStringLiteral("参数错误：page 超出范围")};
    return int(value);
}

int ApiRequest::limit(int fallback) const
{
    // The fallback passes through the same range check, so an operation's own page size must also
    // lie within 1 to 50.
    const qint64 value = integer(QStringLiteral("limit"), fallback);
    if (value < 1 || value > 50)
        throw ApiRefusal{QStringLiteral("参数错误：limit 必须在 1 到 50 之间")};
    return int(value);
}

qint64 ApiRequest::me() const
{
    if (!userId)
        throw ApiRefusal{QStringLiteral("token无效")};
    return *userId;
}

QString ApiRequest::imgBase() const
{
    return config.primaryBase() + QStringLiteral("/media/");
}
