/*
 * Checks how Utils turns counts, byte sizes, ages and long texts into short display text. Each
 * _data method fills a table of named rows, and Qt Test runs the method of the same name without
 * the suffix once per row, which fetches its columns by name. Unit marks come from Utils::txt
 * instead of being written out here. The age test passes in its own current time, so its results
 * do not depend on the clock.
 */
#include "text/formatters.h"
#include "text/text_table.h"
#include "app/utils.h"

#include <QTest>

class TestFormatters : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the data methods, two of which ask Utils::txt for unit marks while building
    // their rows; if loading fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(TextTable::load()); }

    void numbers_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("bytes");
        const QString w = Utils::txt("w"), qa = Utils::txt("qa");
        // Values are cut, not rounded: 9999 / 1000 = 9.999 shows 9.9, and 9999 / 1024 = 9.76 shows
        // 9.7K.
        QTest::newRow("9999") << qint64(9999) << "9.9" + qa << "9.7K";
        QTest::newRow("10000") << qint64(10000) << "1.0" + w << "9.7K";
        QTest::newRow("999") << qint64(999) << "999" << "999";
        QTest::newRow("1000") << qint64(1000) << "1.0" + qa << "1000";
        QTest::newRow("1023") << qint64(1023) << "1.0" + qa << "1023";
        QTest::newRow("1536") << qint64(1536) << "1.5" + qa << "1.5K";
        QTest::newRow("1048575") << qint64(1048575) << "104.8" + w << "1023.9K";
        QTest::newRow("1048576") << qint64(1048576) << "104.8" + w << "1.0M";
        // Binary floating point stores 2.3 slightly below its value, so cutting the exact digits
        // would show 2.2.
        QTest::newRow("23000 (binary 2.3)") << qint64(23000) << "2.3" + w << "22.4K";
        QTest::newRow("0") << qint64(0) << "0" << "0";
    }
    void numbers()
    {
        QFETCH(qint64, n);
        QFETCH(QString, fixed);
        QFETCH(QString, bytes);
        QCOMPARE(Utils::renderFixedNumber(n), fixed);
        QCOMPARE(Utils::renderByteNumber(n), bytes);
    }

    void formatNumCutsNotRounds()
    {
        QCOMPARE(Utils::formatNum(2.56), QStringLiteral("2.5"));
        QCOMPARE(Utils::formatNum(3), QStringLiteral("3.0"));
        QCOMPARE(Utils::formatNum(2.3), QStringLiteral("2.3"));
        QCOMPARE(Utils::formatNum(0.99), QStringLiteral("0.9"));
    }

    void relativeAge_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected"); // "" means month and day
        QTest::newRow("now") << qint64(0) << "1" + Utils::txt("mq");
        QTest::newRow("30 s") << qint64(30) << "30" + Utils::txt("mq");
        QTest::newRow("59 s") << qint64(59) << "59" + Utils::txt("mq");
        QTest::newRow("60 s") << qint64(60) << "1" + Utils::txt("fq");
        QTest::newRow("1 h") << qint64(3600) << "60" + Utils::txt("fq");
        // The larger unit starts one second after the full hour: 3600 s is still 60 of the smaller
        // one, 3601 s is 1 of the next.
        QTest::newRow("1 h 1 s") << qint64(3601) << "1" + Utils::txt("sq");
        QTest::newRow("12 h") << qint64(43200) << "12" + Utils::txt("sq");
        // 13 h before the fixed 20:00 is 07:00 on the same day, so the age alone selects the month
        // and day form.
        QTest::newRow("13 h") << qint64(13 * 3600) << QString();
        // A moment after now reads like age 0.
        QTest::newRow("in the future") << qint64(-90) << "1" + Utils::txt("mq");
    }
    void relativeAge()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        const QDateTime now = QDateTime::fromString("2026-03-05T20:00:00", Qt::ISODate);
        const QDateTime moment = now.addSecs(-secondsAgo);
        if (expected.isEmpty())
            expected = QStringLiteral("%1月/%2日").arg(moment.date().month()).arg(moment.date().day());
        QCOMPARE(Utils::format(moment, now), expected);
    }

    void groupsOfFour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("eight ends in a blank") << "abcdefgh" << "abcd efgh ";
        QTest::newRow("six") << "abcdef" << "abcd ef";
        QTest::newRow("chinese") << "邀请码一二三四五" << "邀请码一 二三四五 ";
        // A family emoji and a flag are one character each to the reader.
        QTest::newRow("emoji") << QString::fromUtf8("a\U0001F468\u200D\U0001F469\u200D\U0001F467b\U0001F1E8\U0001F1F3c")
                               << QString::fromUtf8("a\U0001F468\u200D\U0001F469\u200D\U0001F467b\U0001F1E8\U0001F1F3 c");
        QTest::newRow("empty") << "" << "";
    }
    void groupsOfFour()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Utils::subStringFour(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormatters)
#include "tst_formatters.moc"
