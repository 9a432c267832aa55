/*
 * Turns the JSON record of a content item into the values that a list row shows. fields() declares
 * the roles and ties each computed one to a reader, which calls extras(), metaLine() or route() on
 * the whole record. The functions keep no state between calls, and missing keys fall back to empty
 * text, zero or the defaults of Extras.
 */
#include "lists/feed_item.h"

#include "app/utils.h"
#include "text/formatters.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

namespace FeedItem {

Extras extras(const QJsonObject &item)
{
    Extras out;
    for (const QJsonValue &value : item.value(QStringLiteral("fields")).toArray()) {
        const QJsonObject field = value.toObject();
        const QString name = field.value(QStringLiteral("name")).toString();
        // A numeric flag of 1 becomes "1" here; read with toString() alone it would come out empty
        // and count as not hot.
        const QJsonValue raw = field.value(QStringLiteral("str_value"));
        // Servers send the hot flag as a number as often as as text.
        const QString text = raw.isDouble() ? QString::number(raw.toInteger()) : raw.toString();
        if (name == QLatin1String("banner"))
            out.cover = text;
        else if (name == QLatin1String("hotSearch"))
            out.hot = text.isEmpty() ? QStringLiteral("0") : text;
        else if (name == QLatin1String("redirect") && !text.isEmpty())
            out.redirect = text;
    }
    return out;
}

QString metaLine(const QJsonObject &item)
{
    static const QString dot = QStringLiteral("・");
    QStringList parts;
    parts.append(item.value(QStringLiteral("author")).toObject().value(QStringLiteral("screenName")).toString());
    const QString created = item.value(QStringLiteral("created")).toString();
    // Two date formats are tried in turn, and a text that fits neither is shown as it came.
    // "2024-03-05 10:00:00" gives "2024年03月05日".
    QDateTime moment = QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime::fromString(created, Qt::ISODate);
    parts.append(moment.isValid() ? moment.toString(QStringLiteral("yyyy年MM月dd日")) : created);
    QStringList categories;
    for (const QJsonValue &category : item.value(QStringLiteral("category")).toArray()) {
        const QString name = category.toObject().value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            categories.append(name);
    }
    // Skipping an empty list avoids two separators in a row between the date and the view count.
    if (!categories.isEmpty())
        parts.append(categories.join(dot));
    parts.append(Utils::renderFixedNumber(item.value(QStringLiteral("view")).toInteger()) + Utils::txt(QStringLiteral("ll")));
    return parts.join(dot);
}

QString route(const QJsonObject &item)
{
    static const QHash<QString, QString> pages = {
        {QStringLiteral("post"), QStringLiteral("/homecontentdetailpage/")},
        {QStringLiteral("skits"), QStringLiteral("/homeseriespage/")},
        {QStringLiteral("big_went"), QStringLiteral("/homeplotpage/")},
    };
    const QString page = pages.value(item.value(QStringLiteral("type")).toString());
    const qint64 cid = item.value(QStringLiteral("cid")).toInteger();
    // A "post" with cid 42 gives "/homecontentdetailpage/42". An unknown type, or a cid that is
    // missing, not a number or below 1, gives no route.
    return page.isEmpty() || cid <= 0 ? QString() : page + QString::number(cid);
}

ListFields fields()
{
    // The cover, hot and redirect readers each walk the record's "fields" again through extras().
    // The hot role becomes a boolean, true for any flag text other than "0"; an empty flag has
    // already been turned into "0" there.
    return ListFields()
        .derived("itemId", [](const QJsonObject &r) { return QVariant(r.value(QStringLiteral("cid")).toInteger()); })
        .derived("itemType", [](const QJsonObject &r) { return QVariant(r.value(QStringLiteral("type")).toString()); })
        .key("title", QString())
        .derived("cover", [](const QJsonObject &r) { return QVariant(extras(r).cover); })
        .derived("hot", [](const QJsonObject &r) { return QVariant(extras(r).hot != QLatin1String("0")); })
        .derived("redirect", [](const QJsonObject &r) { return QVariant(extras(r).redirect); })
        .derived("meta", [](const QJsonObject &r) { return QVariant(metaLine(r)); })
        .derived("route", [](const QJsonObject &r) { return QVariant(route(r)); });
}
} // namespace FeedItem
