#pragma once

#include <QString>

class ServerDb;

// Demo content for a new database: deterministic, fast, no network. The demo account's
// password is made at random for each database and kept in a private file beside it, so no
// installation shares a known password.
namespace DemoSeed {
inline constexpr auto demoUsername = "demo";
// Seeds a database without users or content; false only when seeding failed.
bool seedIfEmpty(ServerDb &db, const QString &dataDir);
// The file that tells the demo account's password.
QString accountFile(const QString &dataDir);
} // namespace DemoSeed
