#pragma once

#include <QString>

// The login token as the account pages change it: the one every request sends from now on,
// kept across restarts; or forgotten on log-out.
namespace AccountSession {
void keepToken(const QString &token);
void forgetToken();
// Tells the pages that the account changed: the user center redraws, the side column reloads
// its banner. name is "login" or "logout".
void announce(const QString &name);
// Actions that need an account call this first: for a guest (or before any user is known) it
// shows the login prompt and answers true, and the action does not run.
bool promptGuest();
} // namespace AccountSession
