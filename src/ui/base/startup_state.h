#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The launch screen's state: line selection under way, failed (with a retry), or done.
class StartupState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(QString currentLine READ currentLine NOTIFY changed)
    Q_PROPERTY(QString officialSite READ officialSite CONSTANT)
public:
    explicit StartupState(QObject *parent = nullptr);

    bool checking() const { return m_checking; }
    QString currentLine() const;
    QString officialSite() const { return m_officialSite; }

    // Runs line selection; the failure view's tap calls it again.
    Q_INVOKABLE void checkLine();

signals:
    void changed();

private:
    bool m_checking = true;
    QString m_officialSite;
};
