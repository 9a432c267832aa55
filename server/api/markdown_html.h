#pragma once

#include <QString>

// Turns an article's markdown into the HTML the reader renders. Everything the writer typed is
// escaped first, so markdown can add markup but raw HTML cannot; link and picture addresses
// must be http(s).
namespace MarkdownHtml {
QString toHtml(const QString &markdown);
}
