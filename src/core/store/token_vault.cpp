#include "store/token_vault.h"

#include "store/kv_box.h"

#include <qt6keychain/keychain.h>

#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {
const QString boxKey = QStringLiteral("vexa_token");
const QString service = QStringLiteral("vexa");

bool keyringAnswered(const QKeychain::Job *job)
{
    return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}
} // namespace

TokenVault::TokenVault(KvBox *box, QString entry, QObject *parent)
    : QObject(parent)
    , m_box(box)
    , m_entry(std::move(entry))
{
}

QString TokenVault::entryFor(const QString &dataDir)
{
    return boxKey + QLatin1Char('@') + QDir(dataDir).absolutePath();
}

void TokenVault::open(const Options &options)
{
    if (!options.keyring)
        return;
    // Jobs have no parent: a job is never deleted while the keyring works on it, and its answer
    // reaches the vault only while the vault exists.
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(m_entry);
    auto waiting = std::make_shared<bool>(true);
    connect(job, &QKeychain::Job::finished, this, [this, waiting](QKeychain::Job *done) { firstAnswer(done, !*waiting); });
    job->start();
    if (options.waitMs > 0) {
        QEventLoop loop;
        connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(options.waitMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    *waiting = false;
}

void TokenVault::firstAnswer(QKeychain::Job *job, bool late)
{
    if (!keyringAnswered(job))
        return; // no keyring: the box keeps the token
    const QString inKeyring = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
    m_place = Place::Keyring;
    // A token in the box is the newer one: an older start wrote it, or a login while the
    // keyring was still silent.
    const QString inBox = m_box->text(boxKey);
    if (!inBox.isEmpty())
        return moveFromBox(inBox);
    if (late && m_changes > 0) {
        // Logged out while the keyring was silent: the log-out holds there too.
        if (!inKeyring.isEmpty())
            forget();
        return;
    }
    m_cached = inKeyring;
    if (late && !m_cached.isEmpty())
        emit lateToken();
}

void TokenVault::moveFromBox(const QString &token)
{
    m_cached = token;
    writeToKeyring(token);
}

void TokenVault::writeToKeyring(const QString &token)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setKey(m_entry);
    job->setTextData(token);
    const quint64 change = m_changes;
    connect(job, &QKeychain::Job::finished, this, [this, token, change](QKeychain::Job *done) {
        if (done->error() == QKeychain::NoError) {
            // Out of the box once the keyring has it, unless the box has changed since; the
            // file is rewritten so that no free page keeps a copy.
            if (m_box->text(boxKey) == token) {
                m_box->remove(boxKey);
                m_box->compact();
            }
        } else if (change == m_changes && m_place == Place::Keyring) {
            // The keyring refused: the box keeps the login for this run and the next start.
            m_place = Place::Box;
            m_cached.clear();
            m_box->put(boxKey, token);
        }
        jobDone();
    });
    startJob(job);
}

void TokenVault::startJob(QKeychain::Job *job)
{
    ++m_pending;
    job->start();
}

void TokenVault::jobDone()
{
    if (--m_pending == 0)
        emit settled();
}

QString TokenVault::stored() const
{
    return m_place == Place::Keyring ? m_cached : m_box->text(boxKey);
}

void TokenVault::keep(const QString &token)
{
    ++m_changes;
    if (token.isEmpty())
        return forget();
    if (m_place == Place::Box) {
        m_box->put(boxKey, token);
        return;
    }
    m_cached = token;
    writeToKeyring(token);
}

void TokenVault::forget()
{
    ++m_changes;
    m_cached.clear();
    m_box->remove(boxKey);
    if (m_place != Place::Keyring)
        return;
    auto *job = new QKeychain::DeletePasswordJob(service);
    job->setKey(m_entry);
    connect(job, &QKeychain::Job::finished, this, [this] { jobDone(); });
    startJob(job);
}
