/*
 * Turns a text and its style inputs into rich text, lazily and with a cache. Each setter ignores
 * an equal value; the ones that affect the runs drop the cached span through invalidate(), and the
 * next read of html() or a tap builds it again in span(). Scale and first-line indent are applied
 * only when the HTML is written, so they leave the cache alone. Between classBegin() and
 * componentComplete() html() stays empty.
 */
#include "common/content_span_state.h"

#include "common/style_theme.h"
#include "common/ui_utils.h"

#include <QColor>

namespace {
// Reads a style given as a name or as a map. An unknown name yields the whole fallback, while a
// map replaces only the parts it holds: {"units": 20} changes the size to 20 and keeps the
// fallback's colour and weight. An unset style converts to an empty map and so gives the fallback.
Utils::TextStyle resolved(const QVariant &style, Utils::TextStyle fallback)
{
    if (style.typeId() == QMetaType::QString) {
        const auto named = StyleTheme::namedStyle(style.toString());
        return named ? Utils::TextStyle{double(named->size), named->color.rgba(), named->weight} : fallback;
    }
    const QVariantMap map = style.toMap();
    Utils::TextStyle out = fallback;
    if (map.contains(QStringLiteral("units")))
        out.fontSize = map.value(QStringLiteral("units")).toDouble();
    // A missing colour comes out as an invalid QColor, which leaves the fallback's colour in
    // place.
    const QColor color = map.value(QStringLiteral("color")).value<QColor>();
    if (color.isValid())
        out.color = color.rgba();
    if (map.contains(QStringLiteral("weight")))
        out.weight = map.value(QStringLiteral("weight")).toInt();
    return out;
}
} // namespace

ContentSpanState::ContentSpanState(QObject *parent)
    : QObject(parent)
{
    connect(StyleTheme::instance(), &StyleTheme::scaleChanged, this, &ContentSpanState::htmlChanged);
}

void ContentSpanState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    invalidate();
}

void ContentSpanState::setStyle(const QVariant &style)
{
    if (style == m_style)
        return;
    m_style = style;
    emit styleChanged();
    invalidate();
}

void ContentSpanState::setLightStyle(const QVariant &style)
{
    if (style == m_lightStyle)
        return;
    m_lightStyle = style;
    emit lightStyleChanged();
    invalidate();
}

void ContentSpanState::setExtraSpan(const QVariant &extraSpan)
{
    if (extraSpan == m_extraSpan)
        return;
    m_extraSpan = extraSpan;
    emit extraSpanChanged();
    invalidate();
}

void ContentSpanState::setIsCopy(bool isCopy)
{
    if (isCopy == m_isCopy)
        return;
    m_isCopy = isCopy;
    emit isCopyChanged();
    invalidate();
}

void ContentSpanState::setFirstLineIndent(qreal indent)
{
    // qFuzzyCompare is unreliable when one side is 0, the default indent, so both sides are
    // shifted by 1.
    if (qFuzzyCompare(indent + 1, m_firstLineIndent + 1))
        return;
    m_firstLineIndent = indent;
    emit firstLineIndentChanged();
    if (m_complete)
        emit htmlChanged();
}

void ContentSpanState::invalidate()
{
    m_span.reset();
    if (m_complete)
        emit htmlChanged();
}

void ContentSpanState::classBegin()
{
    m_complete = false;
}

void ContentSpanState::componentComplete()
{
    m_complete = true;
    emit htmlChanged();
}

Utils::TextStyle ContentSpanState::textStyle() const
{
    return resolved(m_style, Utils::ContentSpanOptions().style);
}

const Utils::ContentSpan &ContentSpanState::span() const
{
    // The style is resolved first because the extra run falls back to it; the light style falls
    // back to its own default instead. The returned reference holds only until the next
    // invalidate().
    if (!m_span) {
        Utils::ContentSpanOptions options;
        options.style = textStyle();
        options.lightStyle = resolved(m_lightStyle, options.lightStyle);
        const QVariantMap extra = m_extraSpan.toMap();
        const QString extraText = extra.value(QStringLiteral("text")).toString();
        if (!extraText.isEmpty())
            options.extraSpan = Utils::ContentRun{extraText, {}, resolved(extra.value(QStringLiteral("style")), options.style)};
        options.isCopy = m_isCopy;
        m_span = Utils::getContentSpan(m_text, options);
    }
    return *m_span;
}

QString ContentSpanState::html() const
{
    if (!m_complete)
        return {};
    return span().toHtml(StyleTheme::instance()->scale(), m_firstLineIndent);
}

qreal ContentSpanState::lineHeight() const
{
    return Utils::ContentSpan::lineHeight(textStyle(), StyleTheme::instance()->scale());
}

bool ContentSpanState::activate(const QString &link)
{
    // The extra run's anchor is tested first, and counts only while that run has text. Other links
    // are left to the span, which gets openURL as the way to open an address.
    if (link == QLatin1String(Utils::ContentSpan::extraAnchor)) {
        if (span().extra.text.isEmpty())
            return false;
        emit extraSpanActivated();
        return true;
    }
    return span().activate(link, [](const QString &address) { UiUtils::instance()->openURL(address); });
}
