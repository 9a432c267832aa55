/*
 * Collects views in a map in memory and adds them to the stored rows in batches from a background
 * thread. add() raises a counter and wakes run() when the map was empty; run() waits out the delay
 * and calls flush(), which swaps the map out and writes it in one transaction. flush() takes
 * m_flushLock before m_lock and lets go of m_lock while it writes, so add() does not wait for the
 * database.
 */
#include "db/view_counts.h"

#include <QDebug>

#include <chrono>

namespace {
// Table names come from this list only, never from a request.
QString updateOf(ViewCounts::Of what)
{
    switch (what) {
    case ViewCounts::Of::Content:
        return QStringLiteral("UPDATE contents SET view_num = view_num + ?2 WHERE id = ?1");
    case ViewCounts::Of::Post:
        return QStringLiteral("UPDATE posts SET view_num = view_num + ?2 WHERE id = ?1");
    case ViewCounts::Of::Topic:
        return QStringLiteral("UPDATE topics SET view_num = view_num + ?2 WHERE id = ?1");
    }
    return {};
}
} // namespace

// The thread starts in this list, so m_thread has to stay the last member: run() uses the locks,
// the map and the flag at once.
ViewCounts::ViewCounts(QString dbPath, int flushDelayMs)
    : m_dbPath(std::move(dbPath))
    , m_flushDelayMs(qMax(1, flushDelayMs))
    , m_thread([this] { run(); })
{
}

ViewCounts::~ViewCounts()
{
    stop();
}

void ViewCounts::add(Of what, qint64 id)
{
    bool first = false;
    {
        const std::lock_guard lock(m_lock);
        first = m_pending.isEmpty();
        ++m_pending[Key(int(what), id)];
    }
    if (first)
        m_wake.notify_one();
}

bool ViewCounts::flush()
{
    const std::lock_guard flushing(m_flushLock);
    QHash<Key, qint64> batch;
    {
        const std::lock_guard lock(m_lock);
        batch.swap(m_pending);
    }
    if (batch.isEmpty())
        return true;
    // Opened at the first batch that has something to write; a failed open is tried again at the
    // next one.
    if (!m_opened)
        m_opened = m_db.open(m_dbPath);
    const bool written = m_opened && m_db.sql().transaction([&] {
        for (auto it = batch.cbegin(); it != batch.cend(); ++it) {
            if (!m_db.sql().exec(updateOf(Of(it.key().first)), {it.key().second, it.value()}))
                return false;
        }
        return true;
    });
    if (written)
        return true;
    // Kept for the next flush rather than lost: the views did happen.
    qWarning("view counts not written yet: %s", qPrintable(m_db.lastError()));
    const std::lock_guard lock(m_lock);
    // Added, not assigned: with 5 views in the batch and 2 more counted meanwhile, the entry
    // becomes 7.
    for (auto it = batch.cbegin(); it != batch.cend(); ++it)
        m_pending[it.key()] += it.value();
    return false;
}

void ViewCounts::stop()
{
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    flush();
}

void ViewCounts::run()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_pending.isEmpty(); });
        // The first view of a batch waits at most the delay; the views after it join it.
        m_wake.wait_for(lock, std::chrono::milliseconds(m_flushDelayMs), [this] { return m_stopping; });
        // Leaves without writing; stop() flushes what is left after the join.
        if (m_stopping)
            return;
        lock.unlock();
        flush();
        lock.lock();
    }
}
