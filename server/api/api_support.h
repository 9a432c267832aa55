#pragma once

#include "api/api_request.h"

#include <QJsonArray>

// What many operations share: paged answers, existence checks and like/favourite toggles.
namespace ApiSupport {
// One page of records: "SELECT <recordFrom> WHERE <where> ORDER BY <order>" with ?1 bound to
// the picture base, ?2 to the viewer, ?3... to params, then the page's limit and offset.
QJsonArray select(ApiRequest &request, const QString &recordFrom, const QString &where, const QVariantList &params,
                  const QString &order, int limit, int offset);
// Where a page of a list ordered by order starts. When order is idColumn DESC and the caller
// sends the cursor of the previous page ("last_ix", or "lastIx" where the client names it so)
// with a page after the first, the page is read after that cursor on the index (appending
// "idColumn < cursor" to where and params) and the offset is 0, so a deep page costs what the
// first does; otherwise the offset of the page number, for callers that send only that.
int pageStart(const ApiRequest &request, const QString &idColumn, const QString &order, int limit, QString &where,
              QVariantList &params);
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
// What a caller hears when a statement of a money transaction failed: the transaction was
// rolled back, so nothing was charged and a retry is safe.
QString storeFailed();
// A write inside a transaction that moves money: when the statement fails it throws the
// refusal above, so the whole transaction rolls back instead of going on half-written.
void mustWrite(SqliteDb &sql, const QString &statement, const QVariantList &params = {});
// A time as the database stores and the client shows it.
QString nowText();
// Text from a client made safe to show: trimmed, control characters removed.
QString cleanText(const QString &text);
// Escapes LIKE wildcards so a search word matches itself only.
QString likePattern(const QString &word);
} // namespace ApiSupport
