/*
 * Turns a toolbar action and a selection into new body text and a cursor position.
 * applyAtSelection puts the two ends in order, settles the title and calls convertToMarkdown,
 * which builds the markdown and splices it over the selection. The length and backoff that come
 * back decide where the cursor lands, and a length of zero means nothing was done. The button keys
 * and the toolbar order are both read from one constant array.
 */
#include "text/markdown_format.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {
// buttonKey uses the enum value as an index into the array of these, so its entries must stay in
// the declaration order of MarkdownType.
struct ActionInfo
{
    MarkdownType type;
    const char *key;
};

// In toolbar order; the quote's key is not named after its action.
constexpr std::array<ActionInfo, 17> actions = {{
    {MarkdownType::bold, "bold_button"},
    {MarkdownType::italic, "italic_button"},
    {MarkdownType::strikethrough, "strikethrough_button"},
    {MarkdownType::link, "link_button"},
    {MarkdownType::title1, "title1_button"},
    {MarkdownType::title2, "title2_button"},
    {MarkdownType::title3, "title3_button"},
    {MarkdownType::title4, "title4_button"},
    {MarkdownType::title5, "title5_button"},
    {MarkdownType::title6, "title6_button"},
    {MarkdownType::listnum, "listnum_button"},
    {MarkdownType::list, "list_button"},
    {MarkdownType::code, "code_button"},
    {MarkdownType::blockquote, "quote_button"},
    {MarkdownType::separator, "separator_button"},
    {MarkdownType::image, "image_button"},
    {MarkdownType::video, "video_button"},
}};

// Every line of the selection behind its prefix; an empty selection is one empty line, so it
// gets one prefix.
template<class Prefix>
QString eachLine(const QString &selection, Prefix prefix)
{
    // Empty parts are kept, so blank lines get a prefix too: "a\n" as a numbered list becomes "1.
    // a\n2. ".
    const QStringList lines = selection.split(QLatin1Char('\n'));
    QStringList out;
    out.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.append(prefix(i) + lines.at(i));
    return out.join(QLatin1Char('\n'));
}

QString wrapped(const QString &marker, const QString &selection)
{
    return marker + selection + marker;
}
} // namespace

const QList<MarkdownType> &MarkdownFormat::toolbar()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QList<MarkdownType> order = [] {
        QList<MarkdownType> list;
        for (const ActionInfo &a : actions)
            list.append(a.type);
        return list;
    }();
    return order;
}

QString MarkdownFormat::buttonKey(MarkdownType type)
{
    // blockquote has the value 13 and so reads entry 13, "quote_button"; at() throws for a value
    // beyond the array.
    return QLatin1String(actions.at(static_cast<size_t>(type)).key);
}

std::optional<MarkdownType> MarkdownFormat::fromButtonKey(const QString &key)
{
    for (const ActionInfo &a : actions) {
        if (key == QLatin1String(a.key))
            return a.type;
    }
    return std::nullopt;
}

int MarkdownFormat::clampOffset(const QString &text, int offset)
{
    offset = std::clamp(offset, 0, int(text.size()));
    // The bounds are tested first because at() needs a valid index. In an "a" followed by an emoji
    // (size 3), offset 2 lies inside the pair and becomes 1.
    if (offset > 0 && offset < text.size() && text.at(offset - 1).isHighSurrogate() && text.at(offset).isLowSurrogate())
        --offset;
    return offset;
}

ResultMarkdown MarkdownFormat::convertToMarkdown(MarkdownType type, const QString &text, int from, int to,
                                                 const QString &title, const QString &link)
{
    from = clampOffset(text, from);
    to = clampOffset(text, to);
    const int start = std::min(from, to);
    const int end = std::max(from, to);
    const QString selection = text.mid(start, end - start);
    // Used by image and video only; a link without an address is refused below instead.
    const QString address = link.isEmpty() ? title : link;

    QString inserted;
    int backoff = 0;
    switch (type) {
    case MarkdownType::bold:
        inserted = wrapped(QStringLiteral("**"), selection);
        backoff = 2;
        break;
    case MarkdownType::italic:
        inserted = wrapped(QStringLiteral("*"), selection);
        backoff = 1;
        break;
    case MarkdownType::strikethrough:
        inserted = wrapped(QStringLiteral("~~"), selection);
        backoff = 2;
        break;
    case MarkdownType::link:
        // The zero length tells applyAtSelection to report the field as unchanged.
        if (link.isEmpty())
            return {text, 0, 0};
        // The title replaces the selection here; the selected text survives only if the caller
        // passed it as the title.
        inserted = QLatin1Char('[') + title + QStringLiteral("](") + link + QLatin1Char(')');
        break;
    case MarkdownType::title1:
    case MarkdownType::title2:
    case MarkdownType::title3:
    case MarkdownType::title4:
    case MarkdownType::title5:
    case MarkdownType::title6: {
        // Relies on the six title values being consecutive: title3 is 6 and title1 is 4, so the
        // level is 3.
        const int level = int(type) - int(MarkdownType::title1) + 1;
        // The hashes go in once, so in a selection of several lines only the first becomes a
        // heading.
        inserted = QString(level, QLatin1Char('#')) + QLatin1Char(' ') + selection;
        break;
    }
    case MarkdownType::listnum:
        inserted = eachLine(selection, [](qsizetype i) { return QString::number(i + 1) + QStringLiteral(". "); });
        break;
    case MarkdownType::list:
        inserted = eachLine(selection, [](qsizetype) { return QStringLiteral("- "); });
        break;
    case MarkdownType::code:
        inserted = wrapped(QStringLiteral("```"), selection);
        backoff = 3;
        break;
    case MarkdownType::blockquote:
        inserted = eachLine(selection, [](qsizetype) { return QStringLiteral("> "); });
        break;
    case MarkdownType::separator:
        inserted = QStringLiteral("\n----------\n") + selection;
        break;
    case MarkdownType::image:
        inserted = QStringLiteral("![") + title + QStringLiteral("](") + address + QStringLiteral(")\n");
        break;
    case MarkdownType::video:
        // Both values go in with one arg call, so a "%2" inside the address is not taken for the
        // cover's place.
        inserted = QStringLiteral("[dplayer url=\"%1\" pic=\"%2\" /]\n").arg(address, title);
        break;
    }
    return {text.left(start) + inserted + text.mid(end), int(inserted.size()), backoff};
}

MarkdownEdit MarkdownFormat::applyAtSelection(MarkdownType type, const QString &text, int base, int extent,
                                              const std::optional<QString> &alt, const QString &link)
{
    base = clampOffset(text, base);
    extent = clampOffset(text, extent);
    const int start = std::min(base, extent);
    const int end = std::max(base, extent);
    // Only a missing alt falls back to the selection; an alt that is present but empty stays
    // empty.
    const QString title = alt.value_or(text.mid(start, end - start));
    const ResultMarkdown result = convertToMarkdown(type, text, start, end, title, link);
    if (result.insertedLength == 0)
        return {text, end, false};
    // Bold on "b" in "abc" inserts 5 units at 1, so the cursor is 6, after the closing marker.
    // With nothing selected at 1 it inserts "****", and 1 + 4 - 2 = 3 lies between the markers.
    int cursor = start + result.insertedLength;
    if (start == end)
        cursor -= result.cursorBackoff;
    return {result.data, cursor, true};
}
