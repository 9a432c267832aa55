#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>
#include <QVariantMap>

// The launch screen: line selection (under way, failed with a retry, or done), then the stored
// launch advert with its countdown, then the shell. It also tells of a main box that the start
// found damaged and made anew.
class StartupState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(QString currentLine READ currentLine NOTIFY changed)
    Q_PROPERTY(QString officialSite READ officialSite CONSTANT)
    Q_PROPERTY(QVariantMap advert READ advert NOTIFY changed)
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    Q_PROPERTY(bool showShell READ showShell NOTIFY changed)
    // One countdown step; a second, unless a test wants it shorter.
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval NOTIFY changed)
public:
    explicit StartupState(QObject *parent = nullptr);

    bool checking() const { return m_checking; }
    QString currentLine() const;
    QString officialSite() const { return m_officialSite; }
    QVariantMap advert() const { return m_advert; }
    int countdown() const { return m_countdown; }
    bool showShell() const { return !currentLine().isEmpty() && m_advert.isEmpty(); }
    int tickInterval() const { return m_timer.interval(); }
    void setTickInterval(int ms);

    // Runs line selection; the failure view's tap calls it again.
    Q_INVOKABLE void checkLine();
    // The countdown pill: once the countdown is over, drops the advert so the shell shows.
    Q_INVOKABLE void skipAdvert();
    // The advert's picture: reports the click and opens its address, when it has one.
    Q_INVOKABLE void tapAdvert();

signals:
    void changed();

private:
    void startCountdown();

    bool m_checking = true;
    bool m_countdownStarted = false;
    int m_countdown = 6;
    QString m_officialSite;
    QVariantMap m_advert;
    QTimer m_timer;
};
