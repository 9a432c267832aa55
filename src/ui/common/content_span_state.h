#pragma once

#include "text/rich_text.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>

#include <optional>

// The state behind ContentSpan: a stored text cut into plain and web-address runs in the
// caller's styles, as rich text that keeps the text as stored, and the one place where a tap
// on it is decided. Styles are a style name ("font_black_31_17") or a map with "units",
// "color" and "weight" (what StyleTheme.textStyle gives).
class ContentSpanState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVariant style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(QVariant lightStyle READ lightStyle WRITE setLightStyle NOTIFY lightStyleChanged)
    // {"text", "style"}: a run drawn before the text; a tap on it is extraSpanActivated.
    Q_PROPERTY(QVariant extraSpan READ extraSpan WRITE setExtraSpan NOTIFY extraSpanChanged)
    Q_PROPERTY(bool isCopy READ isCopy WRITE setIsCopy NOTIFY isCopyChanged)
    // Logical pixels left free at the start of the first line, for a picture drawn there.
    Q_PROPERTY(qreal firstLineIndent READ firstLineIndent WRITE setFirstLineIndent NOTIFY firstLineIndentChanged)
    Q_PROPERTY(QString html READ html NOTIFY htmlChanged)
    // Every line's height in logical pixels.
    Q_PROPERTY(qreal lineHeight READ lineHeight NOTIFY htmlChanged)
public:
    explicit ContentSpanState(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QVariant style() const { return m_style; }
    void setStyle(const QVariant &style);
    QVariant lightStyle() const { return m_lightStyle; }
    void setLightStyle(const QVariant &style);
    QVariant extraSpan() const { return m_extraSpan; }
    void setExtraSpan(const QVariant &extraSpan);
    bool isCopy() const { return m_isCopy; }
    void setIsCopy(bool isCopy);
    qreal firstLineIndent() const { return m_firstLineIndent; }
    void setFirstLineIndent(qreal indent);

    QString html() const;
    qreal lineHeight() const;

    void classBegin() override;
    void componentComplete() override;

    // A tapped anchor: one of the text's own web addresses goes to Utils.openURL, the extra
    // run to extraSpanActivated; anything else does nothing. True when something happened.
    Q_INVOKABLE bool activate(const QString &link);

signals:
    void textChanged();
    void styleChanged();
    void lightStyleChanged();
    void extraSpanChanged();
    void isCopyChanged();
    void firstLineIndentChanged();
    void htmlChanged();
    void extraSpanActivated();

private:
    Utils::TextStyle textStyle() const;
    const Utils::ContentSpan &span() const;
    void invalidate();

    QString m_text;
    QVariant m_style;
    QVariant m_lightStyle;
    QVariant m_extraSpan;
    bool m_isCopy = false;
    qreal m_firstLineIndent = 0;
    // QML sets the inputs one by one, and a text item lays its rich text out again on every
    // change: nothing is made until all of them are in.
    bool m_complete = true;
    // Made again on the first read after a change.
    mutable std::optional<Utils::ContentSpan> m_span;
};
