#include "records/coin_price.h"

namespace {
// n ≥ 0 tenths written with one decimal.
QString tenths(qint64 n)
{
    return QStringLiteral("%1.%2").arg(n / 10).arg(n % 10);
}
} // namespace

qint64 CoinPrice::coinsOf(const QVariant &value)
{
    bool ok = false;
    const bool real = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
    if (!real) {
        const qint64 coins = value.toLongLong(&ok);
        if (ok)
            return qMax<qint64>(0, coins);
    }
    // A price written with a fraction ("15.0") is a whole number of coins; 15.5 is no price.
    const double number = value.toDouble(&ok);
    return ok && number >= 0 && number < 1e15 && number == double(qint64(number)) ? qint64(number) : 0;
}

qint64 CoinPrice::charge(qint64 price, qint64 discountPercent)
{
    price = qMax<qint64>(0, price);
    if (discountPercent <= 0)
        return price;
    return (price * discountPercent + 99) / 100;
}

QString CoinPrice::discountText(qint64 discountPercent)
{
    return tenths(qMax<qint64>(0, discountPercent));
}

QString CoinPrice::discountedPriceText(qint64 price, qint64 discountPercent)
{
    price = qMax<qint64>(0, price);
    if (discountPercent <= 0)
        return QString::number(price);
    // price × d ÷ 100 coins are price × d ÷ 10 tenths.
    return tenths((price * discountPercent + 9) / 10);
}
