#include "api/post_excerpt.h"

#include "api/html_text.h"

#include <QTextBoundaryFinder>

QString PostExcerpt::of(const QString &html)
{
    const QString text = HtmlText::of(html);
    // Counted and cut by user-perceived characters, so that no cut splits a surrogate pair or a
    // character made of several code points (an accent, a flag, a family of faces).
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype cut = 0;
    for (int count = 1; finder.toNextBoundary() != -1; ++count) {
        if (count == maxLength - 1)
            cut = finder.position();
        else if (count > maxLength)
            return text.left(cut).trimmed() + QStringLiteral("…");
    }
    return text;
}

void PostExcerpt::fillMissing(ServerDb &db)
{
    SqliteDb &sql = db.sql();
    const QList<SqliteDb::Row> missing = sql.query(QStringLiteral("SELECT id, content FROM posts WHERE content_word IS NULL"));
    if (missing.isEmpty())
        return;
    sql.transaction([&] {
        for (const SqliteDb::Row &row : missing)
            sql.exec(QStringLiteral("UPDATE posts SET content_word = ?2 WHERE id = ?1"), {row.value(0), of(row.value(1).toString())});
        return true;
    });
}
