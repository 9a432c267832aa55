/*
 * Builds the toolbar's cells and applies a tapped cell to the text the view passes in. The text
 * itself is not stored here, only the two selection offsets, so they are clamped whenever a text
 * comes with them. A tap resolves its key, lets MarkdownFormat edit the text, moves the remembered
 * selection to the new cursor and returns the result for the view to apply.
 */
#include "markdown_tool_state.h"

#include "text/markdown_format.h"

#include <algorithm>

namespace {
// The cells that show a picture; the headings show their level as text.
QString iconFor(MarkdownType type)
{
    switch (type) {
    case MarkdownType::bold: return QStringLiteral("ko_md_bold");
    case MarkdownType::italic: return QStringLiteral("ko_md_italic");
    case MarkdownType::strikethrough: return QStringLiteral("ko_md_strikethrough");
    case MarkdownType::link: return QStringLiteral("ko_md_link");
    case MarkdownType::listnum: return QStringLiteral("ko_md_listnum");
    case MarkdownType::list: return QStringLiteral("ko_md_list");
    case MarkdownType::code: return QStringLiteral("ko_md_code");
    case MarkdownType::blockquote: return QStringLiteral("ko_md_quote");
    case MarkdownType::separator: return QStringLiteral("ko_md_separator");
    case MarkdownType::image: return QStringLiteral("ko_md_image");
    case MarkdownType::video: return QStringLiteral("ko_md_video");
    default: return {};
    }
}

QString labelFor(MarkdownType type)
{
    if (type < MarkdownType::title1 || type > MarkdownType::title6)
        return {};
    // Relies on title1 to title6 being consecutive enum values: title3 is 2 above title1 and gives
    // "H3".
    return QStringLiteral("H%1").arg(int(type) - int(MarkdownType::title1) + 1);
}
} // namespace

MarkDownToolState::MarkDownToolState(QObject *parent)
    : QObject(parent)
{
}

QVariantList MarkDownToolState::actions() const
{
    QVariantList list;
    for (const MarkdownType type : MarkdownFormat::toolbar())
        list.append(QVariantMap{{QStringLiteral("key"), MarkdownFormat::buttonKey(type)},
                                {QStringLiteral("label"), labelFor(type)},
                                {QStringLiteral("icon"), iconFor(type)}});
    return list;
}

void MarkDownToolState::keepSelection(int base, int extent)
{
    // A base of -1 must not overwrite the stored offsets, since the next tap still needs them; an
    // unchanged selection emits no signal.
    if (base == -1 || (base == m_base && extent == m_extent))
        return;
    m_base = base;
    m_extent = extent;
    emit selectionChanged();
}

QVariantMap MarkDownToolState::onTap(const QString &key, const QString &text, const QVariant &alt, const QString &link)
{
    const std::optional<MarkdownType> type = MarkdownFormat::fromButtonKey(key);
    // Read before keepSelection() below collapses the selection, after which the two ends would
    // always be equal.
    const bool empty = m_base == m_extent;
    // The answer for an unknown key: the text as it came, with the cursor at the later end of the
    // selection.
    MarkdownEdit edit{text, MarkdownFormat::clampOffset(text, std::max(m_base, m_extent)), false};
    if (type) {
        // An undefined or null alt from QML becomes nullopt, which is different from passing a
        // text.
        const bool given = alt.isValid() && !alt.isNull();
        edit = MarkdownFormat::applyAtSelection(*type, text, m_base, m_extent,
                                                given ? std::optional<QString>(alt.toString()) : std::nullopt, link);
    }
    // The old offsets belong to the old text, so the next tap must start from the new cursor.
    if (edit.changed)
        keepSelection(edit.cursor, edit.cursor);
    return {{QStringLiteral("changed"), edit.changed},
            {QStringLiteral("text"), edit.text},
            {QStringLiteral("cursor"), edit.cursor},
            {QStringLiteral("focus"), edit.changed && empty}};
}

QString MarkDownToolState::selectedText(const QString &text) const
{
    // The selection may run backwards and the text may have shrunk since. Base 7 and extent 3 in a
    // long enough text read 4 characters from offset 3.
    const int a = MarkdownFormat::clampOffset(text, m_base);
    const int b = MarkdownFormat::clampOffset(text, m_extent);
    return text.mid(std::min(a, b), std::abs(a - b));
}
