#pragma once

#include "lists/paged_list_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantList>

// The topic chooser's state: the categories, the selected one, and its topics as a paged list.
// A category's topics are asked for with the category as the list's input, so the answer of a
// category the user has already left is dropped, never shown under the new one.
class CommunityClassSelectState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The topic chosen on the new post page ("0" when none), marked with the check-circle.
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectedIdChanged)
    // Each {"id", "name"}.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    // The categories are awaited.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The categories or the topics failed: the chooser shows the network-error view.
    Q_PROPERTY(bool error READ error NOTIFY errorChanged)
    Q_PROPERTY(PagedListModel *topics READ topics CONSTANT)
public:
    explicit CommunityClassSelectState(QObject *parent = nullptr);
    ~CommunityClassSelectState() override;

    QString selectedId() const { return m_selectedId; }
    void setSelectedId(const QString &id);
    QVariantList categories() const { return m_categories; }
    int selectedIndex() const { return m_selectedIndex; }
    bool loading() const { return m_loading; }
    bool error() const { return m_categoriesFailed || m_topics.error(); }
    PagedListModel *topics() { return &m_topics; }

    void classBegin() override {}
    void componentComplete() override;

    // A tap on a category: its topics from page 1, under the loading toast.
    Q_INVOKABLE void selectCategory(int index);
    // The error view's tap: what failed is asked for again.
    Q_INVOKABLE void retry();
    // A tap on a topic (its row): the new post pages hear of it ("selectag").
    Q_INVOKABLE void choose(int row);

signals:
    void selectedIdChanged();
    void categoriesChanged();
    void selectedIndexChanged();
    void loadingChanged();
    void errorChanged();

private:
    void loadCategories();
    void setLoading(bool loading);
    void setCategoriesFailed(bool failed);
    void closeToast();

    PagedListModel m_topics;
    QString m_selectedId = QStringLiteral("0");
    QVariantList m_categories;
    int m_selectedIndex = 0;
    bool m_loading = true;
    bool m_categoriesFailed = false;
    // The loading toast of a category tap is open until that category's topics answer.
    bool m_toastOpen = false;
};
