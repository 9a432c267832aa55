#include "api/search_index.h"

#include "api/api_support.h"
#include "api/html_text.h"

namespace {
// Where each table keeps its HTML body.
QString bodyColumn(const QString &table)
{
    return table == QLatin1String("posts") ? QStringLiteral("content") : QStringLiteral("body");
}
} // namespace

SearchIndex::Matches SearchIndex::matches(const QString &table, const QString &word, int param)
{
    const QString p = QStringLiteral("?%1").arg(param);
    if (word.toUcs4().size() >= shortestIndexed) {
        // One quoted phrase: trigrams in a row, so the word is found inside longer runs of
        // characters, in any case. Quotes inside are doubled, so no word is ever read as an
        // expression of the index's query language.
        QString phrase = word;
        phrase.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return {QStringLiteral("(SELECT rowid AS id, bm25(%1_search, 10.0, 1.0) AS whole, "
                               "bm25(%1_search, 10.0, 0.0) AS title_only FROM %1_search WHERE %1_search MATCH %2)")
                    .arg(table, p),
                QLatin1Char('"') + phrase + QLatin1Char('"')};
    }
    // One or two characters have no trigram: the table's title and text are read row by row.
    const QString inTitle = QStringLiteral("(title LIKE %1 ESCAPE '\\')").arg(p);
    const QString inText = QStringLiteral("(COALESCE(body_text, '') LIKE %1 ESCAPE '\\')").arg(p);
    return {QStringLiteral("(SELECT id, -10.0 * %2 - %3 AS whole, -10.0 * %2 AS title_only FROM %1 WHERE %2 OR %3)")
                .arg(table, inTitle, inText),
            ApiSupport::likePattern(word)};
}

void SearchIndex::fillMissing(ServerDb &db)
{
    SqliteDb &sql = db.sql();
    for (const QString &table : {QStringLiteral("contents"), QStringLiteral("posts")}) {
        // In batches, so that a large database is never held in memory at once.
        qint64 after = 0;
        for (;;) {
            const QList<SqliteDb::Row> missing = sql.query(
                QStringLiteral("SELECT id, %2 FROM %1 WHERE body_text IS NULL AND id > ?1 ORDER BY id LIMIT 500")
                    .arg(table, bodyColumn(table)),
                {after});
            if (missing.isEmpty())
                break;
            sql.transaction([&] {
                for (const SqliteDb::Row &row : missing)
                    sql.exec(QStringLiteral("UPDATE %1 SET body_text = ?2 WHERE id = ?1").arg(table),
                             {row.value(0), HtmlText::of(row.value(1).toString())});
                return true;
            });
            after = missing.last().value(0).toLongLong();
        }
    }
}

void SearchIndex::countSearch(ServerDb &db, const QString &word)
{
    db.sql().exec(QStringLiteral("INSERT INTO search_words (word, searches) VALUES (?1, 1) "
                                 "ON CONFLICT (word) DO UPDATE SET searches = searches + 1"),
                  {word});
}
