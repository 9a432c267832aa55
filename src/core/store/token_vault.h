#pragma once

#include <QObject>
#include <QString>

class KvBox;
namespace QKeychain {
class Job;
}

// The login token at rest. It lives in the system keyring when one answers, and otherwise (a
// headless machine, a session without a keyring) under "vexa_token" in the main box, whose file
// only its owner can read. A token that an older start left in the box moves to the keyring as
// soon as the keyring answers, and then leaves the box.
//
// Reads are served from memory, so no request ever waits on the keyring; writes go to the
// keyring in the background, in the order they were made. A write the keyring refuses keeps the
// token in the box instead, so a login is never lost. The token is never logged.
class TokenVault : public QObject
{
    Q_OBJECT
public:
    enum class Place { Box, Keyring };
    struct Options
    {
        bool keyring = true;  // false: the box only, without asking the keyring
        int waitMs = 2000;    // how long the start waits for the keyring's first answer
    };

    // box must outlive the vault. entry names the keyring entry; one per data folder, so that
    // two folders never share a login.
    TokenVault(KvBox *box, QString entry, QObject *parent = nullptr);
    static QString entryFor(const QString &dataDir);

    // Asks the keyring for the token and settles where it lives. Runs the event loop until the
    // keyring answers, at most options.waitMs; a later answer is still taken (lateToken).
    void open(const Options &options);

    // The token at rest, "" for none.
    QString stored() const;
    // Keeps token (login, registration); an empty token is no token.
    void keep(const QString &token);
    // Removes the token wherever it is kept (log-out, an ended login).
    void forget();

    Place place() const { return m_place; }
    // Keyring writes and deletions not yet answered.
    int pendingWrites() const { return m_pending; }

signals:
    // The keyring answered only after the start's wait, with a token, and nothing was kept or
    // forgotten in the meantime: stored() now gives it.
    void lateToken();
    // Every keyring write and deletion made so far has been answered.
    void settled();

private:
    void firstAnswer(QKeychain::Job *job, bool late);
    void moveFromBox(const QString &token);
    void writeToKeyring(const QString &token);
    void startJob(QKeychain::Job *job);
    void jobDone();

    KvBox *m_box;
    QString m_entry;
    Place m_place = Place::Box;
    QString m_cached;           // the keyring's token, while the keyring holds it
    quint64 m_changes = 0;      // keeps and forgets so far
    int m_pending = 0;
};
