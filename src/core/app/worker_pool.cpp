#include "app/worker_pool.h"

#include <QSemaphore>
#include <QThread>

int WorkerPool::sizeFor(int processors)
{
    return processors > 1 ? processors - 1 : 1;
}

QThreadPool *WorkerPool::instance()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool();
        p->setMaxThreadCount(sizeFor(QThread::idealThreadCount()));
        p->setExpiryTimeout(-1); // workers live for the whole process
        return p;
    }();
    return pool;
}

void WorkerPool::start()
{
    QThreadPool *pool = instance();
    const int workers = pool->maxThreadCount();
    // Each worker takes one job and waits at the gate, so all of them are running when the
    // gate opens.
    QSemaphore arrived;
    QSemaphore gate;
    for (int i = 0; i < workers; ++i) {
        pool->start([&] {
            arrived.release();
            gate.acquire();
        });
    }
    arrived.acquire(workers);
    gate.release(workers);
    pool->waitForDone();
}
