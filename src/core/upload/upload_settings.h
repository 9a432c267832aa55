#pragma once

#include <QObject>

#include <functional>

// The upload addresses and keys arrive with the configuration, and the server hands the keys
// to a login only. A configuration fetched before a login (at a guest's start) holds no keys;
// one fetched before a log-out holds the old login's. So the uploads ask for the settings of
// the login in use as they start, and fetch the configuration again when the settings held
// came with another login: one place that follows every login, registration, log-out and
// ended login, and no upload can start between a login and a refetch.
namespace UploadSettings {
// The settings held came with the configuration of the login in use (a guest's: no keys).
bool heldForLogin();
// Runs then once the settings are the login's: at once when they are, otherwise after a fresh
// configuration, whatever it answered (without one the upload fails as any failed upload).
// Nothing runs when context is destroyed first.
void whenReady(QObject *context, std::function<void()> then);
} // namespace UploadSettings
