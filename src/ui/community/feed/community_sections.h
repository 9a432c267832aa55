#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

// What the community tab and the topic page take from the configuration: the sections
// ("community_config") with the one to start on, and the sort orders ("community_sort_tab").
// Read once, when made; a configuration without them gives empty lists.
class CommunitySections : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // [{"name", "type", "id", "current"}] in the configuration's order.
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(QStringList names READ names CONSTANT)
    // The first section marked "current" 1; the first section when none is marked.
    Q_PROPERTY(int initialIndex READ initialIndex CONSTANT)
    // [{"name", "sort"}].
    Q_PROPERTY(QVariantList sorts READ sorts CONSTANT)
    Q_PROPERTY(QStringList sortNames READ sortNames CONSTANT)
public:
    explicit CommunitySections(QObject *parent = nullptr);

    QVariantList sections() const { return m_sections; }
    QStringList names() const { return namesOf(m_sections); }
    int initialIndex() const;
    QVariantList sorts() const { return m_sorts; }
    QStringList sortNames() const { return namesOf(m_sorts); }

    // The section page a section's "type" is shown by.
    Q_INVOKABLE static QString pageFor(const QString &type);

private:
    static QStringList namesOf(const QVariantList &entries);

    QVariantList m_sections;
    QVariantList m_sorts;
};
