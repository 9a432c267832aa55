#include "api/markdown_html.h"

#include "media/media_paths.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <md4c-html.h>

#include <optional>

namespace {
const QStringList webSchemes = {QStringLiteral("http"), QStringLiteral("https")};

// Where answers put the picture base; stored bodies carry it in place of any base, so that what
// they name keeps working whichever line or base serves it later.
const QString pictureBase = QStringLiteral("{{img}}");

// The address attributes the renderer writes, on the only tags that carry them. With raw HTML
// off every tag in the output is the renderer's own, and attribute values never hold a quote
// (addresses are percent-encoded, texts escaped), so these patterns see all of them.
const QRegularExpression linkTag(QStringLiteral("^<a href=\"([^\"]*)\""));
const QRegularExpression pictureTag(QStringLiteral("^<img src=\"([^\"]*)\" alt=\"([^\"]*)\""));

const QRegularExpression videoMarker(QStringLiteral("\\[dplayer\\s+url=\"([^\"\\n]*)\"\\s+pic=\"([^\"\\n]*)\"\\s*/\\]"));

struct Marker
{
    QString source; // as written
    QString url;
    QString pic;
};

QString escaped(const QString &text)
{
    return text.toHtmlEscaped(); // quotes too: the result may stand in an attribute
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && webSchemes.contains(url.scheme().toLower()) && !url.host().isEmpty();
}

// The part of an address that says which server it reaches.
QString origin(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme + QStringLiteral("://") + url.host() + QLatin1Char(':')
           + QString::number(url.port(scheme == QLatin1String("https") ? 443 : 80));
}

// Where this server's media are named: bare paths and the addresses it is reached at.
class OwnMedia
{
public:
    explicit OwnMedia(const QStringList &bases)
    {
        for (const QString &base : bases)
            m_origins.insert(origin(QUrl(base)));
    }

    // The media path (under the picture base) an address names when it is one of this server's:
    // "upload/…" or a demo path, bare, under "/media/", or in full on one of its addresses.
    // Matched by path on every one of them, so a picture stays whichever line the writer used.
    std::optional<QString> path(const QString &address) const
    {
        const QUrl url(address.trimmed(), QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        const bool bare = url.scheme().isEmpty() && url.host().isEmpty();
        if (!bare && !(isWebAddress(url) && m_origins.contains(origin(url))))
            return std::nullopt;
        QString path = url.path();
        if (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        if (path.startsWith(QLatin1String("media/")))
            path.remove(0, 6);
        if (MediaPaths::isUpload(path) || MediaPaths::picture(path) || MediaPaths::clipOf(path) > 0)
            return path;
        return std::nullopt;
    }

    std::optional<QString> picturePath(const QString &address) const
    {
        const std::optional<QString> found = path(address);
        if (found && (MediaPaths::picture(*found) || MediaPaths::isPictureExtension(found->section(QLatin1Char('.'), -1))))
            return found;
        return std::nullopt;
    }

    // What a link or a video may point at, as it is stored: this server's media on the picture
    // base, a web address as written; nothing for anything else.
    std::optional<QString> target(const QString &address) const
    {
        if (const std::optional<QString> own = path(address))
            return pictureBase + *own;
        if (isWebAddress(QUrl(address.trimmed(), QUrl::StrictMode)))
            return address;
        return std::nullopt;
    }

private:
    QSet<QString> m_origins;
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

// A video marker as an element, or nothing when one of its addresses does not pass.
QString videoElement(const Marker &marker, const OwnMedia &own)
{
    const std::optional<QString> pic = own.picturePath(marker.pic);
    const std::optional<QString> src = own.target(marker.url);
    if (!pic || !src)
        return {};
    return QStringLiteral("<video src=\"%1\" pic=\"%2\"></video>").arg(escaped(*src), escaped(pictureBase + *pic));
}

// An attribute value of the renderer's output as the text it stands for.
QString attributeText(const QString &value)
{
    return QString(value).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// One tag of the renderer's output as it is kept: a link to a refused address loses it and
// keeps its text; a picture of this server's is put on the picture base, any other becomes a
// link to its web address (its text, or the address) or only its text.
QString checkedTag(const QString &tag, const OwnMedia &own)
{
    if (const QRegularExpressionMatch m = linkTag.match(tag); m.hasMatch()) {
        const std::optional<QString> target = own.target(attributeText(m.captured(1)));
        if (!target)
            return QString(tag).remove(m.capturedStart(1) - 7, m.capturedLength(1) + 8); // ` href="…"`
        return QStringLiteral("<a href=\"%1\"").arg(escaped(*target)) + tag.mid(m.capturedEnd(0));
    }
    if (const QRegularExpressionMatch m = pictureTag.match(tag); m.hasMatch()) {
        const QString address = attributeText(m.captured(1));
        if (const std::optional<QString> path = own.picturePath(address))
            return QStringLiteral("<img src=\"%1\"").arg(escaped(pictureBase + *path)) + tag.mid(m.capturedEnd(1) + 1);
        const QString text = m.captured(2); // escaped already, as element text needs it
        if (!isWebAddress(QUrl(address.trimmed(), QUrl::StrictMode)))
            return text;
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(m.captured(1), text.isEmpty() ? m.captured(1) : text);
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

QString MarkdownHtml::toHtml(const QString &markdown, const QStringList &ownBases)
{
    const OwnMedia own(ownBases);
    const auto video = [&own](const Marker &m) { return videoElement(m, own); };
    MarkerTokens markers;
    // A writer's own "{{img}}" is written with its first brace as a character reference, so that
    // answers put the picture base only where the lines below did.
    const QString html = QString::fromUtf8(render(markers.take(markdown).toUtf8()))
                             .replace(pictureBase, QStringLiteral("&#123;") + pictureBase.mid(1));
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
        out += inCode > 0 ? markers.put(text, asWritten) : markers.put(text, video);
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
        out += markers.put(checkedTag(tag, own), asWritten);
        pos = close + 1;
    }
    return out;
}
