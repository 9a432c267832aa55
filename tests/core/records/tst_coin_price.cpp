/*
 * Checks coin arithmetic in which a discount is the percentage still to be paid: the charge is
 * rounded up to whole coins, the shown price up to a tenth. One table pins chosen pairs with their
 * texts, a sweep checks the charge against integer bounds, and a last table covers how a raw value
 * becomes a coin count.
 */
#include "records/coin_price.h"

#include <QTest>

#include <cmath>

// Purchase prices of series and episodes: the coins taken and the figures the dialog shows.
class TestCoinPrice : public QObject
{
    Q_OBJECT
private slots:
    // Each row: price, discount, coins taken, discount shown, price shown. The rows marked
    // "float" are pairs where ⌈price ÷ 100 × discount⌉ in doubles takes one coin too many.
    void prices_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<qint64>("charge");
        QTest::addColumn<QString>("discountShown");
        QTest::addColumn<QString>("priceShown");
        QTest::newRow("15 at 80") << qint64(15) << qint64(80) << qint64(12) << "8.0" << "12.0";
        QTest::newRow("10 at 85 rounds up") << qint64(10) << qint64(85) << qint64(9) << "8.5" << "8.5";
        QTest::newRow("13 at 80 rounds up") << qint64(13) << qint64(80) << qint64(11) << "8.0" << "10.4";
        // Zero does not mean free: zero and negative values switch the discount off, and the price
        // is then shown without a decimal.
        QTest::newRow("no discount: full price") << qint64(15) << qint64(0) << qint64(15) << "0.0" << "15";
        QTest::newRow("a negative discount is none") << qint64(15) << qint64(-20) << qint64(15) << "0.0" << "15";
        QTest::newRow("free stays free") << qint64(0) << qint64(85) << qint64(0) << "8.5" << "0.0";
        QTest::newRow("one coin at 1 %") << qint64(1) << qint64(1) << qint64(1) << "0.1" << "0.1";
        // 13 × 85 = 1105 hundredths, or 11.05 coins: the charge goes up to 12 and the shown price
        // up to 11.1.
        QTest::newRow("second decimal rounds up") << qint64(13) << qint64(85) << qint64(12) << "8.5" << "11.1";
        QTest::newRow("whole at 100") << qint64(99) << qint64(100) << qint64(99) << "10.0" << "99.0";
        QTest::newRow("float: 14 at 50") << qint64(14) << qint64(50) << qint64(7) << "5.0" << "7.0";
        QTest::newRow("float: 28 at 50") << qint64(28) << qint64(50) << qint64(14) << "5.0" << "14.0";
        QTest::newRow("float: 56 at 50") << qint64(56) << qint64(50) << qint64(28) << "5.0" << "28.0";
        QTest::newRow("float: 110 at 90") << qint64(110) << qint64(90) << qint64(99) << "9.0" << "99.0";
        QTest::newRow("float: 112 at 50") << qint64(112) << qint64(50) << qint64(56) << "5.0" << "56.0";
        QTest::newRow("large price") << qint64(1000000007) << qint64(85) << qint64(850000006) << "8.5" << "850000006.0";
    }
    void prices()
    {
        QFETCH(qint64, price);
        QFETCH(qint64, discount);
        QFETCH(qint64, charge);
        QFETCH(QString, discountShown);
        QFETCH(QString, priceShown);
        QCOMPARE(CoinPrice::charge(price, discount), charge);
        QCOMPARE(CoinPrice::discountText(discount), discountShown);
        QCOMPARE(CoinPrice::discountedPriceText(price, discount), priceShown);
        // Shows that these rows need exact arithmetic: for 14 at 50 the double formula lands just
        // above 7, so ceil gives 8 against the right charge of 7.
        if (QByteArray(QTest::currentDataTag()).startsWith("float"))
            QCOMPARE(qint64(std::ceil(double(price) / 100 * double(discount))), charge + 1);
    }

    // Every pair up to 1000 coins: never below the exact value, less than one coin above it.
    void chargeIsTheExactCeiling()
    {
        // Discounts begin at 1 because 0 means full price, which the ceiling formula does not
        // describe.
        for (qint64 price = 0; price <= 1000; ++price)
            for (qint64 discount = 1; discount <= 100; ++discount) {
                const qint64 c = CoinPrice::charge(price, discount);
                // Scaling by 100 keeps the check in integers. For 13 at 85 the target is 1105: a
                // charge of 12 passes because 1200 reaches it and 1100 does not, while 13 fails
                // because 1200 already did. At price 0 only a charge of 0 passes.
                if (c * 100 < price * discount || (c - 1) * 100 >= price * discount)
                    QFAIL(qPrintable(QStringLiteral("%1 at %2 charged %3").arg(price).arg(discount).arg(c)));
            }
    }

    // "coins" as the backend may write it.
    void coinsRead_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("coins");
        QTest::newRow("number") << QVariant(15) << qint64(15);
        QTest::newRow("numeric text") << QVariant("15") << qint64(15);
        QTest::newRow("whole real") << QVariant(15.0) << qint64(15);
        QTest::newRow("whole real text") << QVariant("15.0") << qint64(15);
        // A fraction is not cut down to 15: it reads as 0, just as an absent, negative or
        // non-numeric value does.
        QTest::newRow("fraction") << QVariant(15.5) << qint64(0);
        QTest::newRow("absent") << QVariant() << qint64(0);
        QTest::newRow("words") << QVariant("free") << qint64(0);
        QTest::newRow("negative") << QVariant(-3) << qint64(0);
    }
    void coinsRead()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, coins);
        QCOMPARE(CoinPrice::coinsOf(value), coins);
    }
};

QTEST_GUILESS_MAIN(TestCoinPrice)
#include "tst_coin_price.moc"
