#pragma once

#include <QString>
#include <QVariant>

// What a series or episode purchase costs, in whole gold coins. Everything is integer
// arithmetic: a price times a percentage divided in floating point lands a hair above a whole
// number for many pairs (14 ÷ 100 × 50 is 7.000000000000001) and rounding that up would charge
// one coin more than the backend takes.
namespace CoinPrice {
// A "coins" value as the backend writes it: a number or numeric text; absent, unreadable or
// negative counts as 0.
qint64 coinsOf(const QVariant &value);

// The coins taken: the price when there is no discount (0 or less), else price × discount ÷ 100
// rounded up to a whole coin.
qint64 charge(qint64 price, qint64 discountPercent);

// The discount as the purchase dialog names it, in tenths of the price: 80 → "8.0", 85 → "8.5".
QString discountText(qint64 discountPercent);

// The price the dialog names: without a discount the price itself ("15"); else the discounted
// price with one decimal, from price × discount ÷ 100 counted in tenths: 15 at 80 → "12.0",
// 10 at 85 → "8.5". A second decimal (13 at 85 is 11.05) rounds up, as the charge
// does, so the price shown never reads below the coins taken rounded to tenths.
QString discountedPriceText(qint64 price, qint64 discountPercent);
} // namespace CoinPrice
