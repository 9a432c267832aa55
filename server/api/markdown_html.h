#pragma once

#include <QString>

// Turns an article's markdown into the HTML the reader renders: the common dialect with tables,
// strikethrough and task lists. Raw HTML the writer typed is shown as text, never as markup.
// Link and picture addresses stay only when they are http(s), or an upload path this server
// serves; others are dropped (a link keeps its text, a picture goes). A video marker
// [dplayer url="..." pic="..." /] becomes <video src="..." pic="..."></video> when both its
// addresses pass the same check, and goes otherwise; inside code it stays as written.
namespace MarkdownHtml {
QString toHtml(const QString &markdown);

// Whether an address may stand in a link, a picture or a video of a rendered body.
bool isAllowedAddress(const QString &address);
} // namespace MarkdownHtml
