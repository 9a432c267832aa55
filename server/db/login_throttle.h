#pragma once

#include "db/server_db.h"

#include <QString>

// Password guessing is slowed per account and per client address: after a few failed tries each
// further try must wait, twice as long each time, until a quiet spell forgets the failures.
// Registrations are slowed per client address the same way, every one counted: each hashes a
// password, and a flood of them would hold up every login. Nothing sleeps: a try that comes too
// early is refused at once with the wait. The counts live in the database, so every thread and
// process sharing it counts together, and a try is counted before its password is checked, so a
// burst of tries in parallel cannot slip past the limit while the slow checks run.
namespace LoginThrottle {
struct Limit
{
    int freeTries;       // failures allowed before the waits begin
    qint64 firstWait;    // seconds, doubled with every further failure
    qint64 longestWait;  // seconds
};
// One person mistyping stays well below these; an address is shared by many people.
inline constexpr Limit perAccount{5, 30, 15 * 60};
inline constexpr Limit perAddress{20, 30, 15 * 60};
// Accounts made from one address before the waits begin: a family or an office behind one
// address stays below it.
inline constexpr Limit perAddressRegistrations{30, 30, 15 * 60};
// After this long without a try, a scope's failures are forgotten.
inline constexpr qint64 quietSeconds = 30 * 60;

QString accountScope(const QString &username);
QString addressScope(const QString &address);
QString registrationScope(const QString &address);

// Counts a try in every scope; 0 when it may go ahead, otherwise the seconds to wait (and
// nothing is counted).
qint64 admit(ServerDb &db, const QStringList &scopes, qint64 nowSeconds);
// A try of admit() whose password was right: the account's count starts again, and the try is
// no longer counted against the others. An address keeps its earlier failures, or one account
// of one's own would clear the way for guessing at others.
void succeeded(ServerDb &db, const QStringList &scopes);
} // namespace LoginThrottle
