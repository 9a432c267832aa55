#pragma once

#include "api/api_request.h"

#include <QJsonArray>

// What many operations share: paged answers, existence checks and like/favourite toggles.
namespace ApiSupport {
// One page of records: "SELECT <recordFrom> WHERE <where> ORDER BY <order>" with ?1 bound to
// the picture base, ?2 to the viewer, ?3... to params, then the page's limit and offset.
QJsonArray select(ApiRequest &request, const QString &recordFrom, const QString &where, const QVariantList &params,
                  const QString &order, int limit, int offset);
// {"list": list, "last_ix": the last item's idKey as text ("" for an empty page)}.
QJsonObject page(const QJsonArray &list, const QString &idKey);
// The stored object of table with that id exists (and, where given, matches the extra
// condition); refuses with notFound otherwise.
void requireRow(ApiRequest &request, const QString &table, qint64 id, const QString &notFound,
                const QString &condition = {}, const QVariantList &conditionParams = {});
// Adds the (user, object) row of a toggle table when absent and removes it when present, and
// moves the object's counter with it. True when the row now exists. Table and column names
// are fixed by the caller's code, never by input.
bool toggle(ApiRequest &request, const QString &table, const QString &objectColumn, qint64 objectId,
            const QString &counterTable = {}, const QString &counterColumn = {});
// A time as the database stores and the client shows it.
QString nowText();
// Text from a client made safe to show: trimmed, control characters removed.
QString cleanText(const QString &text);
// Escapes LIKE wildcards so a search word matches itself only.
QString likePattern(const QString &word);
} // namespace ApiSupport
