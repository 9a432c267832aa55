#include "upload/selected_file.h"

#include <QFileInfo>

SelectedFile SelectedFile::fromPath(const QString &path)
{
    const QFileInfo info(path);
    return {path, info.fileName(), info.exists() ? info.size() : 0};
}
