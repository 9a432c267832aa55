#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The home tab's categories. A failed request, an answer without data and an empty list all
// show the network-error view, whose tap asks again: an empty tab bar would leave the user
// nothing to do.
class HomeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // [{"mid", "name", "type", "show_first"}] in the server's order.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
    Q_PROPERTY(QStringList names READ names NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
    // The desktop's first tab: the first category marked "show_first", else the first one.
    Q_PROPERTY(int initialIndex READ initialIndex NOTIFY changed)
public:
    explicit HomeState(QObject *parent = nullptr);

    QVariantList categories() const { return m_categories; }
    QStringList names() const;
    bool loading() const { return m_loading; }
    bool error() const { return m_error; }
    int initialIndex() const { return m_initialIndex; }

public slots:
    // Asks for the categories; also the error view's retry.
    void start();

signals:
    void changed();

private:
    QVariantList m_categories;
    bool m_loading = true;
    bool m_error = false;
    int m_initialIndex = 0;
    // Only the answer to the latest request is applied.
    quint64 m_generation = 0;
};
