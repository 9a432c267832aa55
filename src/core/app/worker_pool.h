#pragma once

#include <QThreadPool>

// The background workers that download and decipher pictures: one fewer than the machine's
// processors, at least one.
namespace WorkerPool {
int sizeFor(int processors);
QThreadPool *instance();
// Starts every worker and returns once all of them are running.
void start();
} // namespace WorkerPool
