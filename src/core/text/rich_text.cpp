/*
 * Prepares stored text for display in separate stages. convertEmojiAndHtml decodes references and
 * escaped units, getContentSpan cuts a text into plain and address runs, and toHtml turns those
 * runs into escaped, styled markup. activate then matches a tapped anchor against the same runs.
 * getContentSpan does no decoding, so text holding references has to be decoded before it is cut.
 */
#include "text/rich_text.h"

#include "text/html_entities.h"

#include <QRegularExpression>

namespace {
// Numeric references that name no character stand for the replacement character, as HTML reads them.
QString fromCodePoint(uint cp)
{
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    const char32_t c = cp;
    // A code point above 0xFFFF becomes two UTF-16 units here.
    return QString::fromUcs4(&c, 1);
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The limit to ASCII ends a reference name at the first letter of another script.
bool isAsciiAlnum(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// Reads the reference that starts at text[at] == '&'. Gives the decoded text and how many
// characters it replaced, or nothing when text[at] starts no reference.
std::optional<std::pair<QString, qsizetype>> readReference(const QString &text, qsizetype at)
{
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == QLatin1Char('#')) {
        ++i;
        const bool hex = i < text.size() && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'));
        if (hex)
            ++i;
        const qsizetype digitsFrom = i;
        uint cp = 0;
        // The cap also prevents wrap-around: 0x110000 * 16 + 15 still fits in 32 bits, so a long
        // run cannot come back round to a valid character.
        for (int digit; i < text.size() && (digit = digitValue(text[i], hex ? 16 : 10)) >= 0; ++i)
            cp = qMin<uint>(cp * (hex ? 16 : 10) + uint(digit), 0x110000); // capped: long runs name no character
        // "&#;" and "&#x" have no digits, so the caller keeps them as written.
        if (i == digitsFrom)
            return std::nullopt;
        // The semicolon is optional for numbers: "&#65" replaces 4 characters and "&#65;" replaces
        // 5, both giving "A".
        if (i < text.size() && text[i] == QLatin1Char(';'))
            ++i;
        return std::pair{fromCodePoint(cp), i - at};
    }
    while (i < text.size() && isAsciiAlnum(text[i]))
        ++i;
    const QHash<QString, QString> &table = HtmlEntities::table();
    if (i < text.size() && text[i] == QLatin1Char(';')) {
        // The key looked up includes the ";", as the table's full names do.
        const auto found = table.constFind(text.mid(at + 1, i - at));
        if (found != table.constEnd())
            return std::pair{*found, i + 1 - at};
    }
    // Without the ";" only the legacy names count, the longest one that fits.
    for (qsizetype end = i; end > at + 1; --end) {
        // Shortens the name from the right: "&ltx" tries "ltx", then finds "lt", replaces 3
        // characters and leaves the "x".
        const auto found = table.constFind(text.mid(at + 1, end - at - 1));
        if (found != table.constEnd())
            return std::pair{*found, end - at};
    }
    return std::nullopt;
}

QString decodeReferences(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == QLatin1Char('&')) {
            if (const auto ref = readReference(text, i)) {
                out += ref->first;
                // Decoded text is stepped over and not read again, so "&amp;lt;" gives "&lt;" and
                // not "<".
                i += ref->second;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// The alpha byte comes first in the number but last in CSS, as a fraction: 0xFF1967D2 gives
// rgba(25,103,210,1).
QString cssColor(quint32 argb)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg((argb >> 16) & 0xFF)
        .arg((argb >> 8) & 0xFF)
        .arg(argb & 0xFF)
        .arg(QString::number((argb >> 24) / 255.0, 'g', 3));
}

QString pixels(double value)
{
    return QString::number(value, 'f', 2) + QLatin1String("px");
}

QString runHtml(const Utils::ContentRun &run, const QString &href, double unit)
{
    // Line ends of any platform break the line; blanks and tabs are kept by the block's
    // white-space rule.
    QString escaped = run.text.toHtmlEscaped();
    // Runs after escaping, which would otherwise escape the br tags, and takes "\r\n" before the
    // lone "\r", or one line end would break twice.
    escaped.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    escaped.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // The rich-text reader drops a font size in fractions of a pixel, so scaled sizes are rounded.
    const QString span = QStringLiteral("<span style=\"color:%1;font-size:%2px;font-weight:%3\">%4</span>")
                             .arg(cssColor(run.style.color), QString::number(qMax(1, qRound(run.style.fontSize * unit))),
                                  QString::number(run.style.weight), escaped);
    if (href.isEmpty())
        return span;
    // One arg call fills both places, so a "%2F" in the address is not mistaken for the second
    // one.
    return QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>").arg(href.toHtmlEscaped(), span);
}
} // namespace

QString Utils::convertEmojiAndHtml(const QString &text)
{
    // Matches two literal backslashes before the "u"; a single one is left alone.
    static const QRegularExpression escapedUnit(QStringLiteral("\\\\\\\\u([0-9A-Fa-f]{4})"));
    // References go first, so backslashes written as references can still form an escape, while an
    // "&" made by an escape starts no reference.
    const QString decoded = decodeReferences(text);
    QString out;
    qsizetype p = 0;
    for (auto it = escapedUnit.globalMatch(decoded); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(decoded).mid(p, m.capturedStart() - p);
        // Each unit is appended as it is, so the halves D83D and DE00 written one after the other
        // join into one emoji.
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        p = m.capturedEnd();
    }
    out += QStringView(decoded).mid(p);
    return out;
}

Utils::ContentSpan Utils::getContentSpan(const QString &text, const ContentSpanOptions &options)
{
    static const QRegularExpression webAddress(QStringLiteral(
        "(http|ftp|https)://([\\w_-]+(?:(?:\\.[\\w_-]+)+))([\\w.,@?^=%&:/~+#-]*[\\w@?^=%&/~+#-])?"));
    ContentSpan span;
    span.style = options.style;
    span.selectable = options.isCopy;
    if (!options.isCopy && options.extraSpan)
        span.extra = *options.extraSpan;
    qsizetype p = 0;
    for (auto it = webAddress.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Skips the empty plain run when an address opens the text or directly follows another.
        if (p < m.capturedStart())
            span.runs.append({text.mid(p, m.capturedStart() - p), {}, options.style});
        p = m.capturedEnd();
        span.runs.append({m.captured(), m.captured(), options.lightStyle});
    }
    // An empty text still yields one empty run, so runs is never empty on return.
    if (p < text.size() || span.runs.isEmpty())
        span.runs.append({text.mid(p), {}, options.style});
    return span;
}

double Utils::ContentSpan::lineHeight(const TextStyle &style, double unit)
{
    // At the default size 14 and unit 1 this is (1.0 + 0.5) * 14 = 21 pixels.
    return (strutHeight + strutLeading) * style.fontSize * unit;
}

QString Utils::ContentSpan::toHtml(double unit, double firstLineIndent) const
{
    // pre-wrap keeps the stored blanks and still wraps long lines; a fixed line height is the
    // forced strut.
    QString html = QStringLiteral(
                       "<div style=\"white-space:pre-wrap;line-height:%1;-qt-line-height-type:fixed;text-indent:%2\">")
                       .arg(pixels(lineHeight(unit)), pixels(firstLineIndent));
    // The extra run's own link is not used; its anchor is the fixed one.
    if (!selectable && !extra.text.isEmpty())
        html += runHtml(extra, QLatin1String(extraAnchor), unit);
    for (const ContentRun &run : runs)
        html += runHtml(run, run.link, unit);
    return html + QLatin1String("</div>");
}

bool Utils::ContentSpan::activate(const QString &href, const std::function<void(const QString &)> &openUrl) const
{
    for (const ContentRun &run : runs) {
        // The comparison is exact, and openUrl must hold a function, since calling an empty one
        // throws.
        if (run.isLink() && run.link == href) {
            openUrl(run.link);
            return true;
        }
    }
    return false;
}
