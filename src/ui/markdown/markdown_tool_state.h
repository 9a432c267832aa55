#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

// The body editor's toolbar logic. It remembers the body field's last real selection, so that
// a toolbar tap acts where the writer was even after the field lost its selection, and turns a
// tap into the field's new text and cursor; the view only applies them.
class MarkDownToolState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The toolbar cells in order: {"key", "label" (H1..H6, else ""), "icon" (else "")}.
    Q_PROPERTY(QVariantList actions READ actions CONSTANT)
    Q_PROPERTY(int selectionBase READ selectionBase NOTIFY selectionChanged)
    Q_PROPERTY(int selectionExtent READ selectionExtent NOTIFY selectionChanged)
public:
    explicit MarkDownToolState(QObject *parent = nullptr);

    QVariantList actions() const;
    int selectionBase() const { return m_base; }
    int selectionExtent() const { return m_extent; }

    // The field's selection changed while the field held it; base -1 means it has none.
    Q_INVOKABLE void keepSelection(int base, int extent);
    // The toolbar cell key applied to text at the remembered selection. alt (undefined: the
    // selected text) is the link's or picture's text, or the video's cover; link the address.
    // Answers {"changed", "text", "cursor", "focus"}; nothing changes for an unknown key or a
    // link without an address.
    Q_INVOKABLE QVariantMap onTap(const QString &key, const QString &text, const QVariant &alt = QVariant(),
                                  const QString &link = QString());
    // The remembered selection's text in text ("" when it is empty or outside it).
    Q_INVOKABLE QString selectedText(const QString &text) const;

signals:
    void selectionChanged();

private:
    int m_base = 0;
    int m_extent = 0;
};
