/*
 * Turns what a picker hands over into a local path, and a path into a name and size.
 */
#include "upload/selected_file.h"

#include <QFileInfo>
#include <QUrl>

SelectedFile SelectedFile::fromPath(const QString &path)
{
    const QFileInfo info(path);
    return {path, info.fileName(), info.exists() ? info.size() : 0};
}

QString SelectedFile::localPath(const QString &picked)
{
    return picked.startsWith(QLatin1String("file:")) ? QUrl(picked).toLocalFile() : picked;
}
