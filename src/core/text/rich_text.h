#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// Stored texts from the backend (titles, comments, post texts, release notes) made ready to show.
namespace Utils {
// Decodes HTML character references (named, decimal, hexadecimal), then every "\\uXXXX" written
// with two backslashes into its UTF-16 code unit.
QString convertEmojiAndHtml(const QString &text);

struct TextStyle
{
    double fontSize = 14;   // design units
    quint32 color = 0xFF1F1F1F; // 0xAARRGGBB
    int weight = 400;       // 100 to 900, as in CSS
};

// One piece of a shown text; a piece with a link is drawn in the link style and opens it on a tap.
struct ContentRun
{
    QString text;
    QString link;
    TextStyle style;

    bool isLink() const { return !link.isEmpty(); }
};

struct ContentSpanOptions
{
    TextStyle style;
    TextStyle lightStyle{14, 0xFF1967D2};
    std::optional<ContentRun> extraSpan;
    bool isCopy = false;
};

// A text cut into plain runs and web-address runs, as the interface draws it: selectable with
// the copy menu, or else plain rich text led by the caller's extra run. Lines take a forced
// strut of height 1.0 with leading 0.5 of the text's font size.
struct ContentSpan
{
    ContentRun extra;          // drawn first unless selectable; empty when the caller gave none
    QList<ContentRun> runs;
    TextStyle style;           // the plain runs' style, which sets the line height
    bool selectable = false;

    static constexpr double strutHeight = 1.0;
    static constexpr double strutLeading = 0.5;
    // The extra run's anchor: a tap on it is the caller's to handle, never an address to open.
    static constexpr char extraAnchor[] = "#extra";

    // Every line's height in logical pixels, whatever the runs' sizes: the strut is forced.
    double lineHeight(double unit = 1.0) const { return lineHeight(style, unit); }
    static double lineHeight(const TextStyle &style, double unit);

    // The span as rich text for the interface's text item: every character of the text is
    // escaped and shown as stored (runs of blanks, tabs, leading blanks, line breaks), and the
    // only anchors are the web-address runs and the extra run. unit scales the design font
    // sizes; firstLineIndent (logical pixels) leaves room for a picture before the first line.
    QString toHtml(double unit = 1.0, double firstLineIndent = 0) const;

    // A tapped anchor opens only when it is one of this text's own addresses; openUrl is the
    // interface's address opener. False when nothing was opened.
    bool activate(const QString &href, const std::function<void(const QString &)> &openUrl) const;
};

ContentSpan getContentSpan(const QString &text, const ContentSpanOptions &options = {});
} // namespace Utils
