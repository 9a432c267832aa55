#pragma once

#include "lists/list_fields.h"

#include <QJsonObject>
#include <QString>

// A content item (article, series, plot page) as every content list shows it: the home feed,
// search, labels, related grids, collections and the archive. The record's "fields" carry the
// cover, the hot flag and an outside address that replaces the detail page.
namespace FeedItem {
struct Extras
{
    QString cover;
    // "0" when the record has none; anything else shows the hot badge.
    QString hot = QStringLiteral("0");
    // Empty when the item opens its own detail page.
    QString redirect;
};

// Later records of one name override earlier ones, but an empty "redirect" overrides nothing:
// a record that clears it must not hide an address an earlier one gave.
Extras extras(const QJsonObject &item);
// Author, date, categories, view count and the "ll" text, one "・" between each part present.
QString metaLine(const QJsonObject &item);
// The in-app route of the item's detail page; empty for a type that has none.
QString route(const QJsonObject &item);

// The roles a content list row carries: itemId, itemType, title, cover, hot, redirect, meta,
// route.
ListFields fields();
} // namespace FeedItem
