#pragma once

#include "db/server_db.h"

#include <QHash>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// Views of contents, posts and topics, counted in memory and added to their rows in one
// transaction at most a flush delay after the first of them, and once more when the counter
// stops. Every detail answer counts a view: written one by one, every reader of the site would
// queue on the database's single writer, while a batch costs one short transaction a second.
// A view shows in the stored counts (and so in answers) at most the flush delay late.
class ViewCounts
{
public:
    enum class Of { Content, Post, Topic };

    // Writes through a connection of its own to the database at dbPath, from a thread of its own.
    ViewCounts(QString dbPath, int flushDelayMs);
    ~ViewCounts();
    ViewCounts(const ViewCounts &) = delete;
    ViewCounts &operator=(const ViewCounts &) = delete;

    void add(Of what, qint64 id);
    // Writes every pending count now. When the database refuses, the counts stay pending for
    // the next flush and false is returned.
    bool flush();
    // A last flush, then the thread ends; to be called once no request can count a view.
    void stop();

private:
    using Key = std::pair<int, qint64>;
    void run();

    const QString m_dbPath;
    const int m_flushDelayMs;
    std::mutex m_lock;
    std::condition_variable m_wake;
    QHash<Key, qint64> m_pending;
    bool m_stopping = false;
    // Used by one flush at a time, whichever thread runs it.
    std::mutex m_flushLock;
    ServerDb m_db;
    bool m_opened = false;
    std::thread m_thread;
};
