#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// An HTML body ("content" of articles, posts and the editor's preview) read into the flat list
// of blocks the pages draw one under the other. Nothing of a body ever runs: only the tags and
// attributes listed at the top of html_blocks.cpp are read, links keep only web addresses, and
// every text is plain text (toHtml() escapes it again for the interface's rich text).
//
// Layout rules the pages rely on:
// - A picture, a video and the topic chips break the flow of text: the text before them ends
//   its block and the text after them starts a new block of the same kind. Chips that follow
//   one another with only blanks between them share one Chips block, drawn as one flowing row.
// - Lists are flattened: every item is a ListItem block with its nesting depth; a second block
//   inside the same item is a ListItem without a marker, drawn at the same indent.
// - Block quotes are no block of their own: every block inside one carries its depth.
namespace HtmlBlocks {
enum class Kind {
    Paragraph, // runs of text
    Heading,   // runs of text, level 1-6
    ListItem,  // runs of text, level = list depth from 1, marker before the first block of an item
    Code,      // preformatted runs: blanks and line breaks kept
    Rule,      // a horizontal line
    Image,     // src, cls, router, width, height
    Chips,     // a row of topic chips
    Video,     // src and pic
};

// A piece of text with one look. Line breaks of the body are "\n" inside the text.
struct Run
{
    QString text;
    QString href;  // a http or https address when the piece is a link, else empty
    QString color; // "#rrggbb" when the body gives a colour, else empty
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool code = false;

    bool sameLook(const Run &other) const;
    bool operator==(const Run &other) const = default;
};

// A span with a class: a topic chip that opens its route.
struct Chip
{
    QString text;   // the span's text, "#" when it has none
    QString router; // the route record as JSON text, undecoded
    bool operator==(const Chip &other) const = default;
};

struct Block
{
    Kind kind = Kind::Paragraph;
    QList<Run> runs;     // Paragraph, Heading, ListItem, Code
    int level = 0;       // Heading: 1-6; ListItem: depth of its list, from 1
    int quoteLevel = 0;  // how many block quotes hold this block
    bool ordered = false;
    QString marker;      // ListItem: "•", "◦", "▪" or "3." on an item's first block; else empty
    QString src;         // Image, Video
    QString cls;         // Image: the "class" attribute
    QString router;      // Image: the route record as JSON text, undecoded
    QString pic;         // Video: the cover picture
    int width = 0;       // Image: the given size in pixels; 0 when not given
    int height = 0;
    QList<Chip> chips;   // Chips

    // The text of the runs, as the reader sees it.
    QString plainText() const;
    // The runs as rich text for the interface's text item: every character of the body text is
    // escaped; the only tags are the looks of the runs, and anchors only for web addresses.
    QString toHtml() const;
    bool operator==(const Block &other) const = default;
};

// The blocks of a body, in document order. "<br>" and "</br>" are taken out before parsing, as
// the pages do.
QList<Block> parse(const QString &content);

// The route record of a "router" attribute, as Utils.openRoute takes it; nothing when the text
// is no JSON object or leads nowhere (no "url_str").
std::optional<QVariantMap> routeRecord(const QString &routerJson);

// The kind's name as the interface's delegate chooser reads it ("paragraph", "listItem" ...).
QString kindName(Kind kind);
} // namespace HtmlBlocks
