#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads that run jobs in the order they were posted, with a bounded queue so
// that a flood is refused instead of growing without end.
class WorkerLane
{
public:
    // niceness > 0 lowers the threads' share of the processor against other threads (Linux).
    WorkerLane(int threads, int queueDepth, int niceness = 0);
    ~WorkerLane();
    WorkerLane(const WorkerLane &) = delete;
    WorkerLane &operator=(const WorkerLane &) = delete;

    // False when the queue is full or the lane has stopped; the job is then not run.
    bool post(std::function<void()> job);
    // Drops the jobs not yet started, waits for the running ones and ends the threads.
    void stop();

private:
    void run(int niceness);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    const size_t m_queueDepth;
    bool m_stopping = false;
};
