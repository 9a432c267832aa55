#pragma once

#include <QString>

class ServerDb;

// Demo content for a new database: deterministic, fast, no network. The demo account's
// password is made at random for each database and kept in a private file beside it, so no
// installation shares a known password. Its name and password keep to the client's account
// rules (6 to 20 letters and digits), so that what the server prints logs in as it is typed.
namespace DemoSeed {
inline constexpr auto demoUsername = "demouser";
// Seeds a database without users or content; false only when seeding failed. A database seeded
// when the demo account was named "demo", which the login page refuses, has it renamed.
bool seedIfEmpty(ServerDb &db, const QString &dataDir);
// The file that tells the demo account's password.
QString accountFile(const QString &dataDir);
} // namespace DemoSeed
