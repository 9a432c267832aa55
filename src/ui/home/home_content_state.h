#pragma once

#include "lists/paged_list_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>

// One category of the home tab: its paged list of content items (page 1 also brings the
// banners) and whether the members-only veil lies over it.
class HomeContentState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int mid READ mid WRITE setMid NOTIFY midChanged)
    // "secret" marks a members-only category; the phone layout passes "category" for every page.
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(PagedListModel *model READ model CONSTANT)
    // Page 1's "banner" list.
    Q_PROPERTY(QVariantList banners READ banners NOTIFY bannersChanged)
    // Desktop only: a members-only category for a user without a membership.
    Q_PROPERTY(bool veiled READ veiled NOTIFY veiledChanged)
    // The configuration's "secret_tips", one line per part between "#".
    Q_PROPERTY(QStringList veilLines READ veilLines NOTIFY veiledChanged)
public:
    explicit HomeContentState(QObject *parent = nullptr);

    int mid() const { return m_mid; }
    void setMid(int mid);
    QString type() const { return m_type; }
    void setType(const QString &type);
    PagedListModel *model() { return &m_model; }
    QVariantList banners() const;
    bool veiled() const { return m_veiled; }
    QStringList veilLines() const { return m_veilLines; }

    void classBegin() override {}
    // The first page is asked for once the view has set the category.
    void componentComplete() override;

signals:
    void midChanged();
    void typeChanged();
    void bannersChanged();
    void veiledChanged();

private:
    void startList();
    // The user record is read as the page is built, not watched: a membership bought later
    // lifts the veil when the page is built again.
    void readVeil();

    PagedListModel m_model;
    int m_mid = 0;
    QString m_type;
    bool m_complete = false;
    bool m_veiled = false;
    QStringList m_veilLines;
};
