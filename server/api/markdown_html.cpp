#include "api/markdown_html.h"

#include "media/media_paths.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <md4c-html.h>

namespace {
const QStringList allowedSchemes = {QStringLiteral("http"), QStringLiteral("https")};

// The address attributes the renderer writes, on the only tags that carry them. With raw HTML
// off every tag in the output is the renderer's own, and attribute values never hold a quote
// (addresses are percent-encoded), so these patterns see all of them.
const QRegularExpression linkTag(QStringLiteral("^<a href=\"([^\"]*)\""));
const QRegularExpression pictureTag(QStringLiteral("^<img src=\"([^\"]*)\""));

const QRegularExpression videoMarker(QStringLiteral("\\[dplayer\\s+url=\"([^\"\\n]*)\"\\s+pic=\"([^\"\\n]*)\"\\s*/\\]"));

struct Marker
{
    QString source; // as written
    QString url;
    QString pic;
};

// Markers are swapped for tokens the markdown leaves alone (letters and digits); the per-call
// nonce keeps a writer from typing a token of their own.
class MarkerTokens
{
public:
    QString take(const QString &markdown)
    {
        m_prefix = QStringLiteral("vexavideo%1n").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        m_pattern = QRegularExpression(m_prefix + QStringLiteral("(\\d+)z"));
        QString out;
        qsizetype from = 0;
        auto it = videoMarker.globalMatch(markdown);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(markdown).mid(from, m.capturedStart() - from);
            out += m_prefix + QString::number(m_markers.size()) + QLatin1Char('z');
            m_markers.append({m.captured(0), m.captured(1).trimmed(), m.captured(2).trimmed()});
            from = m.capturedEnd();
        }
        out += QStringView(markdown).mid(from);
        return out;
    }

    // Every token in text replaced by what make() gives for its marker.
    template<class Make>
    QString put(const QString &text, Make make) const
    {
        if (m_markers.isEmpty() || !text.contains(m_prefix))
            return text;
        QString out;
        qsizetype from = 0;
        auto it = m_pattern.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const qsizetype index = m.captured(1).toLongLong();
            out += QStringView(text).mid(from, m.capturedStart() - from);
            out += index < m_markers.size() ? make(m_markers.at(index)) : m.captured(0);
            from = m.capturedEnd();
        }
        out += QStringView(text).mid(from);
        return out;
    }

private:
    QString m_prefix;
    QRegularExpression m_pattern;
    QList<Marker> m_markers;
};

QString escaped(const QString &text)
{
    return text.toHtmlEscaped(); // quotes too: the result may stand in an attribute
}

QString videoElement(const Marker &marker)
{
    if (!MarkdownHtml::isAllowedAddress(marker.url) || !MarkdownHtml::isAllowedAddress(marker.pic))
        return {};
    return QStringLiteral("<video src=\"%1\" pic=\"%2\"></video>").arg(escaped(marker.url), escaped(marker.pic));
}

// One tag of the renderer's output with a refused address taken out: a link loses its address
// and keeps its text, a picture goes altogether.
QString checkedTag(const QString &tag)
{
    const auto address = [](const QRegularExpressionMatch &m) {
        return QString(m.captured(1)).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    };
    if (const QRegularExpressionMatch m = linkTag.match(tag); m.hasMatch()) {
        if (!MarkdownHtml::isAllowedAddress(address(m)))
            return QString(tag).remove(m.capturedStart(1) - 7, m.capturedLength(1) + 8); // ` href="…"`
    } else if (const QRegularExpressionMatch m = pictureTag.match(tag); m.hasMatch()) {
        if (!MarkdownHtml::isAllowedAddress(address(m)))
            return {};
    }
    return tag;
}

QByteArray render(const QByteArray &markdown)
{
    QByteArray html;
    const auto append = [](const MD_CHAR *text, MD_SIZE size, void *out) {
        static_cast<QByteArray *>(out)->append(text, qsizetype(size));
    };
    md_html(markdown.constData(), MD_SIZE(markdown.size()), append, &html, MD_DIALECT_GITHUB | MD_FLAG_NOHTML, 0);
    return html;
}
} // namespace

bool MarkdownHtml::isAllowedAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (MediaPaths::isUpload(trimmed.startsWith(QLatin1Char('/')) ? trimmed.mid(1) : trimmed))
        return true;
    const QUrl url(trimmed, QUrl::StrictMode);
    return url.isValid() && allowedSchemes.contains(url.scheme().toLower()) && !url.host().isEmpty();
}

QString MarkdownHtml::toHtml(const QString &markdown)
{
    MarkerTokens markers;
    const QString html = QString::fromUtf8(render(markers.take(markdown).toUtf8()));
    const auto asWritten = [](const Marker &m) { return escaped(m.source); };

    // Raw HTML is off, so every '<' in the output opens one of the renderer's tags and every
    // '>' closes it: text and tags can be told apart without parsing.
    QString out;
    out.reserve(html.size());
    int inCode = 0;
    qsizetype pos = 0;
    while (pos < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), pos);
        const qsizetype textEnd = open < 0 ? html.size() : open;
        const QString text = html.mid(pos, textEnd - pos);
        out += inCode > 0 ? markers.put(text, asWritten) : markers.put(text, videoElement);
        if (open < 0)
            break;
        qsizetype close = html.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            close = html.size() - 1;
        const QString tag = html.mid(open, close - open + 1);
        if (tag.startsWith(QLatin1String("<code")))
            ++inCode;
        else if (tag.startsWith(QLatin1String("</code")))
            inCode = std::max(0, inCode - 1);
        out += markers.put(checkedTag(tag), asWritten);
        pos = close + 1;
    }
    return out;
}
