#pragma once

#include <QString>
#include <QStringList>

// Turns an article's or a post's markdown into the HTML the reader renders: the common dialect
// with tables, strikethrough and task lists. Raw HTML the writer typed is shown as text, never as
// markup.
//
// Opening a body must not make the reader's client fetch from an address its writer chose, so a
// picture stays a picture only when it is this server's own (an upload or a demo picture, named
// by its path bare, from the root, or in full on one of ownBases, the addresses the server is
// reached at); it is stored as "{{img}}" + its path, which answers turn into the picture base of
// the moment. Any other picture becomes a link to its web address (its text, or the address
// when it has none), or only its text when its address is no web address.
//
// Links keep web addresses and this server's media; others lose their address and keep their
// text. A video marker [dplayer url="..." pic="..." /] becomes <video src="..." pic="..."></video>
// when its cover is one of this server's pictures and its address passes the link check, and
// goes otherwise; inside code it stays as written.
namespace MarkdownHtml {
QString toHtml(const QString &markdown, const QStringList &ownBases);
} // namespace MarkdownHtml
