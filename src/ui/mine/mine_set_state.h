#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The personal settings: the avatar (picked, uploaded, then set), the rows that open the
// nickname and e-mail edits, clearing the picture cache (its size shown on the row), the
// version check and logging out. The user shown is the store's; the page follows it.
class MineSetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The picture cache's size on disk, as the clear-cache row shows it.
    Q_PROPERTY(QString cacheSize READ cacheSize NOTIFY cacheSizeChanged)
    Q_PROPERTY(bool clearing READ clearing NOTIFY cacheSizeChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    // A token is held: the log-out button shows.
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY loggedInChanged)
public:
    explicit MineSetState(QObject *parent = nullptr);

    QString cacheSize() const { return m_cacheSize; }
    bool clearing() const { return m_clearing; }
    QString version() const;
    bool loggedIn() const { return m_loggedIn; }

    // Whether the settings' update check offers the update: versions compare part by part as
    // numbers; nothing (std::nullopt) when either is no version at all.
    static std::optional<bool> updateDue(const QString &latest, const QString &own);

    // The avatar's tap: the file picker, or the login prompt for a guest.
    Q_INVOKABLE void chooseAvatar();
    // A picked picture (a file address or path; empty when the pick was cancelled).
    Q_INVOKABLE void changeAvatar(const QString &picked);
    Q_INVOKABLE void openNickname();
    Q_INVOKABLE void openEmail();
    Q_INVOKABLE void clearCache();
    Q_INVOKABLE void checkVersion();
    Q_INVOKABLE void logout();

signals:
    void cacheSizeChanged();
    void loggedInChanged();
    void finishRequested();
    void pickRequested();

private:
    void measureCache();
    void updateLoggedIn();
    void showUpdateAlert();

    QString m_cacheSize;
    bool m_clearing = false;
    bool m_loggedIn = false;
    bool m_loggingOut = false;
};
