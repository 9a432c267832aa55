#pragma once

#include <QList>
#include <QString>

#include <optional>

// The editor's toolbar actions, in toolbar order.
enum class MarkdownType {
    bold,
    italic,
    strikethrough,
    link,
    title1,
    title2,
    title3,
    title4,
    title5,
    title6,
    listnum,
    list,
    code,
    blockquote,
    separator,
    image,
    video,
};

struct ResultMarkdown
{
    QString data;           // the whole new text
    int insertedLength = 0; // UTF-16 code units of the inserted markdown
    int cursorBackoff = 0;  // how far the cursor steps back into the markers after an empty selection
};

// What a toolbar action leaves in the body field: its new text and a collapsed cursor.
struct MarkdownEdit
{
    QString text;
    int cursor = 0;
    bool changed = false; // false: the action had nothing to insert and the field stays as it was
};

// Markdown toolbar actions as pure text transformations. Offsets are UTF-16 code units, as the
// text field counts them.
class MarkdownFormat
{
public:
    static const QList<MarkdownType> &toolbar();
    // The toolbar cell's identifier ("bold_button", "title1_button", "quote_button" ...).
    static QString buttonKey(MarkdownType type);
    static std::optional<MarkdownType> fromButtonKey(const QString &key);

    // The text with the action applied between from and to (in either order). title is the
    // link's or picture's text, or the video's cover; link the address, the title when empty.
    // A link without an address inserts nothing.
    static ResultMarkdown convertToMarkdown(MarkdownType type, const QString &text, int from, int to,
                                            const QString &title = QString(), const QString &link = QString());

    // A toolbar tap on the body field whose last real selection ran from base to extent. alt
    // defaults to the selected text. The cursor lands after the inserted markdown, or between
    // its markers when nothing was selected.
    static MarkdownEdit applyAtSelection(MarkdownType type, const QString &text, int base, int extent,
                                         const std::optional<QString> &alt = std::nullopt,
                                         const QString &link = QString());

    // offset kept inside the text and off the second half of a surrogate pair: a selection
    // remembered before the text was replaced by a shorter one must not reach past its end, and
    // an action must never split a character outside the basic plane.
    static int clampOffset(const QString &text, int offset);
};
