#pragma once

#include <QString>

// What the account pages share around a login and log-out.
namespace AccountSession {
// Tells the pages that the account changed: the user center redraws, the side column reloads
// its banner. name is "login" or "logout".
void announce(const QString &name);
} // namespace AccountSession
