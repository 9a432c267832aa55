/*
 * Posted jobs wait in one queue under m_lock until a thread sitting in run() takes the front one;
 * stop() raises m_stopping under the same lock, wakes the threads and joins them, and the
 * destructor goes through stop() too.
 */
#include "http/worker_lane.h"

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

WorkerLane::WorkerLane(int threads, int queueDepth, int niceness)
    : m_queueDepth(size_t(qMax(1, queueDepth)))
{
    for (int i = 0; i < qMax(1, threads); ++i)
        m_threads.emplace_back([this, niceness] { run(niceness); });
}

WorkerLane::~WorkerLane()
{
    stop();
}

bool WorkerLane::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_lock);
        if (m_stopping || m_jobs.size() >= m_queueDepth)
            return false;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    return true;
}

void WorkerLane::stop()
{
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    // A second stop(), such as the destructor's after an explicit one, finds the threads already
    // joined and skips them.
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void WorkerLane::run(int niceness)
{
#ifdef Q_OS_LINUX
    // A thread is a task of its own on Linux, so its priority can be set apart from the others.
    if (niceness > 0)
        setpriority(PRIO_PROCESS, id_t(gettid()), niceness);
#endif
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The lock is released by now, so a long job holds up neither post() nor the other
        // threads.
        job();
    }
}
