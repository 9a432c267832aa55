#pragma once

#include "db/server_db.h"

#include <QString>

#include <optional>

// Gold-coin balances and what they buy. Every movement is written to the coin log in the same transaction as
// the balance change, so the log always adds up to the balance.
//
// "money" is everything an account can spend. Part of it, "gift_money", entered without a
// payment (invitation rewards, redeem codes, demo grants): it buys like any coin but never
// turns into a creator's withdrawable income, or free accounts could mint money.
//
// Call these inside a transaction together with whatever the coins buy. A statement that fails
// throws the store failure (ApiSupport::mustWrite), which rolls the whole transaction back.
namespace Wallet {
enum class Origin { Paid, Gift };

// Takes amount coins when the balance covers them, given coins first; how many of them were
// paid for, or nothing (and nothing changed) when the balance is short.
std::optional<qint64> spend(ServerDb &db, qint64 userId, qint64 amount, const QString &source, const QString &description);
void credit(ServerDb &db, qint64 userId, qint64 amount, Origin origin, const QString &source, const QString &description);
qint64 balance(ServerDb &db, qint64 userId);
// Raises the membership to at least level and extends it by days from its end (or today).
void extendMembership(ServerDb &db, qint64 userId, int level, qint64 days);
// The price after the user's series discount (a percentage to pay; 0 means none), rounded up.
qint64 discounted(qint64 price, qint64 discountPercent);
} // namespace Wallet
