#pragma once

#include "db/server_db.h"

#include <QString>

// Gold-coin balances and what they buy. Every movement is written to the coin log in the same transaction as
// the balance change, so the log always adds up to the balance.
namespace Wallet {
// Takes amount coins when the balance covers them; false (nothing changed) otherwise.
// Call inside a transaction together with whatever the coins buy.
bool spend(ServerDb &db, qint64 userId, qint64 amount, const QString &source, const QString &description);
void credit(ServerDb &db, qint64 userId, qint64 amount, const QString &source, const QString &description);
qint64 balance(ServerDb &db, qint64 userId);
// Raises the membership to at least level and extends it by days from its end (or today).
void extendMembership(ServerDb &db, qint64 userId, int level, qint64 days);
// The price after the user's series discount (a percentage to pay; 0 means none), rounded up.
qint64 discounted(qint64 price, qint64 discountPercent);
} // namespace Wallet
