#pragma once

#include <QDateTime>
#include <QString>

// Number and time texts shown all over the interface.
namespace Utils {
// Relative age of a moment: seconds, minutes, hours, then month and day.
QString format(const QDateTime &moment, const QDateTime &now = QDateTime::currentDateTime());
// Decimal text cut (not rounded) after the first decimal digit: 2.56 → "2.5", 3 → "3.0".
QString formatNum(double x);
// 12345 → "1.2万"-style, 1234 → "1.2千"-style, 999 → "999" (units from the text table).
QString renderFixedNumber(qint64 n);
// Byte counts: "1.0M", "1.5K", "1023".
QString renderByteNumber(qint64 n);
// A blank after every fourth user-perceived character.
QString subStringFour(const QString &text);
} // namespace Utils
