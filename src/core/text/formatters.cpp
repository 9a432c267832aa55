/*
 * Turns ages, counts, sizes and strings into short display text. The number functions pick a unit
 * by range, and scaled counts and sizes go through formatNum(), which cuts extra decimals.
 */
#include "text/formatters.h"

#include "app/utils.h"

#include <QTextBoundaryFinder>

#include <cmath>

QString Utils::format(const QDateTime &moment, const QDateTime &now)
{
    const qint64 a = now.toSecsSinceEpoch() - moment.toSecsSinceEpoch();
    // A moment less than a second old, or in the future, shows as 1.
    if (a < 60)
        return QString::number(std::max<qint64>(a, 1)) + txt(QStringLiteral("mq"));
    // The bound is inclusive: 3600 seconds gives 60 minutes, 3601 gives 1 hour.
    if (a <= 3600)
        return QString::number(a / 60) + txt(QStringLiteral("fq"));
    if (a <= 43200)
        return QString::number(a / 3600) + txt(QStringLiteral("sq"));
    const QDate date = moment.toLocalTime().date();
    return QStringLiteral("%1月/%2日").arg(date.month()).arg(date.day());
}

QString Utils::formatNum(double x)
{
    // The small nudge keeps values such as 2.3 (22.999… tenths in binary) from losing a tenth.
    const double tenths = std::trunc(x * 10.0 + (x >= 0 ? 1e-9 : -1e-9));
    return QString::number(tenths / 10.0, 'f', 1);
}

QString Utils::renderFixedNumber(qint64 n)
{
    // 9999 falls through to the thousands and gives 9.9, while 10000 gives 1.0 here; negative
    // counts are printed whole.
    if (n > 9999)
        return formatNum(double(n) / 10000.0) + txt(QStringLiteral("w"));
    if (n >= 1000)
        return formatNum(double(n) / 1000.0) + txt(QStringLiteral("qa"));
    return QString::number(n);
}

QString Utils::renderByteNumber(qint64 n)
{
    if (n > 1048575)
        return formatNum(double(n) / 1048576.0) + QLatin1Char('M');
    if (n >= 1024)
        return formatNum(double(n) / 1024.0) + QLatin1Char('K');
    return QString::number(n);
}

QString Utils::subStringFour(const QString &text)
{
    QString out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        out += text.mid(start, end - start);
        start = end;
        // Eight characters give two groups, each followed by a blank, so the result then ends in
        // one.
        if (++count % 4 == 0)
            out += QLatin1Char(' ');
    }
    return out;
}
