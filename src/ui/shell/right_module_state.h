#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

// The desktop side column: the compose block and the contact groups.
class RightModuleState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(bool communityTab READ communityTab WRITE setCommunityTab NOTIFY changed)
    Q_PROPERTY(int redraws READ redraws NOTIFY changed)
public:
    explicit RightModuleState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QVariantList groups() const { return m_groups; }
    bool communityTab() const { return m_communityTab; }
    void setCommunityTab(bool community);
    int redraws() const { return m_redraws; }

    // What a tap on the compose block does for the current user: "login" (the login prompt),
    // "communitypostpage", "homeeditorpage", or "notice" (the user's posting-permission message).
    Q_INVOKABLE QString composeOutcome() const;
    Q_INVOKABLE void compose();

public slots:
    // Subscribes to "rightBanner" and fetches the contact groups.
    void start();

signals:
    void changed();

private:
    bool m_loading = true;
    bool m_communityTab = false;
    QVariantList m_groups;
    int m_redraws = 0;
};
