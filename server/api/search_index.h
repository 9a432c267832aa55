#pragma once

#include "db/server_db.h"

#include <QString>
#include <QVariant>

// Search over the titles and body texts of articles (table "contents") and posts ("posts").
// Each table keeps the plain text of its HTML body in "body_text" beside the body, written
// with it, and a full-text index of title and text ("<table>_search", trigrams) that triggers
// keep in step with every insert, edit and delete.
namespace SearchIndex {
// Trigrams find only words of at least this many characters; shorter ones are looked for in
// the table's own title and text.
constexpr int shortestIndexed = 3;

// The rows of table that hold a word, as a subquery of one row per match with its "id",
// "whole" (its rank by title and text) and "title_only" (its rank by the title alone: 0 when
// the title does not hold the word). A lower rank goes first; the title weighs ten times the
// text. The word binds as ?param, bound to the value given: whatever it holds, it is only ever
// a word to find.
struct Matches
{
    QString sql;
    QVariant word;
};
Matches matches(const QString &table, const QString &word, int param);

// Gives every stored article and post without a body text its own: rows from before search,
// and bodies the demo content writes.
void fillMissing(ServerDb &db);

// Counts one search of word for the popular-search ranking.
void countSearch(ServerDb &db, const QString &word);
} // namespace SearchIndex
