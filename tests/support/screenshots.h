#pragma once

#include <QDir>
#include <QQuickWindow>
#include <QString>

// Saves what a window shows when VEXA_SCREENSHOT_DIR names a folder, so that a developer can
// look at the pages a test drove; does nothing otherwise.
inline void saveScreenshot(QQuickWindow *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("VEXA_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window)
        return;
    QDir().mkpath(dir);
    window->grabWindow().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
