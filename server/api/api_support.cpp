/*
 * Builds the SQL that list, lookup and toggle operations share, and prepares client text for
 * storing or searching. Table, column and order fragments from the calling code are spliced in as
 * text, while values are bound by number. For a cursor list pageStart has to run before select,
 * because it may extend where and params, and its result is the offset that select expects. page
 * then wraps the rows and hands out the last_ix that pageStart reads back on the next call.
 */
#include "api/api_support.h"

#include <QDateTime>

QJsonArray ApiSupport::select(ApiRequest &request, const QString &recordFrom, const QString &where,
                              const QVariantList &params, const QString &order, int limit, int offset)
{
    QVariantList all{request.imgBase(), request.viewer()};
    all.append(params);
    all.append(limit);
    all.append(offset);
    // The limit and offset are the last two values bound: with one entry in params there are five
    // in all, giving LIMIT ?4 OFFSET ?5. The fragments must hold no place markers such as %1 of
    // their own, since the later arg calls would fill those first.
    const int n = int(all.size());
    return request.db.objects(QStringLiteral("SELECT %1 WHERE %2 ORDER BY %3 LIMIT ?%4 OFFSET ?%5")
                                  .arg(recordFrom, where, order)
                                  .arg(n - 1)
                                  .arg(n),
                              all);
}

int ApiSupport::pageStart(const ApiRequest &request, const QString &idColumn, const QString &order, int limit,
                          QString &where, QVariantList &params)
{
    const int pageNo = request.page();
    const auto cursor = [&request]() -> qint64 {
        // A cursor that is not a positive whole number means none: page numbers still work.
        for (const QString &key : {QStringLiteral("last_ix"), QStringLiteral("lastIx")}) {
            // last_ix wins when both names carry a usable value; lastIx is tried only after it
            // fails.
            const QJsonValue value = request.params.value(key);
            const double number = value.toDouble();
            // The range test stands before the cast, which is undefined for a double outside
            // qint64; NaN fails the comparisons as well.
            if (value.isDouble() && number >= 1 && number < 9.0e15 && number == double(qint64(number)))
                return qint64(number);
            bool ok = false;
            const qint64 id = value.toString().toLongLong(&ok);
            if (ok && id > 0)
                return id;
        }
        return 0;
    }();
    // The first page ignores a cursor, so a refresh that still sends an old one starts at the top.
    // The order must match this text exactly; any other spelling or sort falls back to the offset.
    if (pageNo > 1 && cursor > 0 && order == idColumn + QStringLiteral(" DESC")) {
        where += QStringLiteral(" AND %1 < ?%2").arg(idColumn).arg(params.size() + 3);
        params.append(cursor);
        return 0;
    }
    // Page 3 with a limit of 15 starts at offset 30.
    return (pageNo - 1) * limit;
}

QJsonObject ApiSupport::page(const QJsonArray &list, const QString &idKey)
{
    // The empty text of an empty page is read by pageStart as no cursor.
    QString last;
    if (!list.isEmpty())
        last = QString::number(list.last().toObject().value(idKey).toInteger());
    return QJsonObject{{QStringLiteral("list"), list}, {QStringLiteral("last_ix"), last}};
}

void ApiSupport::requireRow(ApiRequest &request, const QString &table, qint64 id, const QString &notFound,
                            const QString &condition, const QVariantList &conditionParams)
{
    // The id takes ?1, so placeholders in condition start at ?2.
    QVariantList params{id};
    params.append(conditionParams);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?1%2")
                            .arg(table, condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
    if (request.db.count(sql, params) == 0)
        throw ApiRefusal{notFound};
}

bool ApiSupport::toggle(ApiRequest &request, const QString &table, const QString &objectColumn, qint64 objectId,
                        const QString &counterTable, const QString &counterColumn)
{
    // Asked outside the transaction, so a guest is refused before one is opened.
    const qint64 user = request.me();
    bool nowOn = false;
    request.db.sql().transaction([&] {
        SqliteDb &sql = request.db.sql();
        // Read inside the transaction, so the row change and the counter step rest on the same
        // state.
        const bool wasOn = request.db.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE user_id = ?1 AND %2 = ?2")
                                                .arg(table, objectColumn),
                                            {user, objectId})
                           > 0;
        // The new row carries a time only in tables whose name ends in "favorites"; a new table
        // with that ending needs a created_at column.
        if (wasOn)
            sql.exec(QStringLiteral("DELETE FROM %1 WHERE user_id = ?1 AND %2 = ?2").arg(table, objectColumn),
                     {user, objectId});
        else if (table.endsWith(QLatin1String("favorites")))
            sql.exec(QStringLiteral("INSERT INTO %1 (user_id, %2, created_at) VALUES (?1, ?2, ?3)").arg(table, objectColumn),
                     {user, objectId, nowText()});
        else
            sql.exec(QStringLiteral("INSERT INTO %1 (user_id, %2) VALUES (?1, ?2)").arg(table, objectColumn),
                     {user, objectId});
        // max(0, ...) stops a counter that has drifted from going negative: at 0, removing a row
        // leaves it at 0.
        if (!counterTable.isEmpty())
            sql.exec(QStringLiteral("UPDATE %1 SET %2 = max(0, %2 + ?1) WHERE id = ?2").arg(counterTable, counterColumn),
                     {wasOn ? -1 : 1, objectId});
        nowOn = !wasOn;
        return true;
    });
    return nowOn;
}

QString ApiSupport::nowText()
{
    // Local time in a fixed width with the largest unit first, so ORDER BY on the stored text
    // follows the clock.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString ApiSupport::cleanText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Newline and tab are control characters too and have to be let through by name. A
        // carriage return is dropped, so "a\r\nb" becomes "a\nb".
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || (!c.isNonCharacter() && c.category() != QChar::Other_Control))
            out.append(c);
    }
    // Trimmed last, so spaces that stood behind a removed character at either end go as well.
    return out.trimmed();
}

QString ApiSupport::likePattern(const QString &word)
{
    QString escaped = word;
    // The backslash must be doubled first, or the ones added for % and _ would be doubled in turn.
    // The word 50%_a becomes %50\%\_a%. SQLite's LIKE has no escape character by default, so the
    // query has to name the backslash in an ESCAPE clause.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString ApiSupport::storeFailed()
{
    return QStringLiteral("系统繁忙，本次操作未生效，请稍后重试");
}

void ApiSupport::mustWrite(SqliteDb &sql, const QString &statement, const QVariantList &params)
{
    if (!sql.exec(statement, params))
        throw ApiRefusal{storeFailed()};
}
