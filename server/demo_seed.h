#pragma once

class ServerDb;

// Demo content for a new database: deterministic, fast, no network.
namespace DemoSeed {
bool seedIfEmpty(ServerDb &db);
}
