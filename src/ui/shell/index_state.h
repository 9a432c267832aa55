#pragma once

#include <QObject>
#include <QQmlEngine>

// What the shell does as it opens: the configuration and the user, the values the next start
// needs, the picture cache's size check, the clipboard invitation and the start-up alerts.
class IndexState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool error READ error NOTIFY changed)
public:
    explicit IndexState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool error() const { return m_error; }

public slots:
    // The first fetches, and the error view's retry.
    void start();

signals:
    void changed();

private:
    void fetchConfig();
    // mayStartAsGuest: an ended login met now is forgotten and the user fetched once more.
    void fetchUser(bool mayStartAsGuest);
    void prefetchAdvert();
    bool m_loading = true;
    bool m_error = false;
};
