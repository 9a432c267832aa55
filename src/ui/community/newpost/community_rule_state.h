#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The community rules page: the configured rules, and the confirmation that records they were
// read, which takes the rule notice off the feeds.
class CommunityRuleState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The configuration's "post_rule" ("" when absent).
    Q_PROPERTY(QString rule READ rule NOTIFY ruleChanged)
public:
    explicit CommunityRuleState(QObject *parent = nullptr);

    QString rule() const;

    // Stores "readrule" = 1 and tells the open feeds ("readrule").
    Q_INVOKABLE void confirm();

signals:
    void ruleChanged();
};
