#pragma once

#include "store/token_vault.h"

#include <QString>
#include <QStringList>

// The start-up steps that need no window, in their fixed order: the boxes, the worker pool,
// the token, the application-info map and the text table. The view tree and the window come
// after these, in the executable.
namespace Startup {
struct Options
{
    QString dataDir;       // empty: the platform's application data folder
    QStringList lines;     // empty: the built-in lines
};

// Returns an error text, or an empty text when every step succeeded.
QString run(const Options &options, const TokenVault::Options &tokenVault = {});

QString defaultDataDir();
// --line URL (repeatable) first, then VEXA_LINES (comma-separated), else none.
QStringList linesOverride(const QStringList &cliLines);
} // namespace Startup
