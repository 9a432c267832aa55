#pragma once

#include <QString>

// A file the user picked for upload: where it is, the name it goes by and its size in bytes.
struct SelectedFile
{
    QString path;
    QString name;
    qint64 size = 0;

    // The file at path as the picker reports it; size 0 when it cannot be read.
    static SelectedFile fromPath(const QString &path);
    // The path of what a picker handed over: a file: address or already a path.
    static QString localPath(const QString &picked);
};
