#pragma once

#include <QDir>
#include <QFile>

// The media core's threads in this process (the core names them "mpv/..."); none may be left
// once a player is closed.
inline int mediaThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("mpv/"))
            ++count;
    }
    return count;
}
