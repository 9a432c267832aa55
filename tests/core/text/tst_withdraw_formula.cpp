/*
 * Checks the calculator for the withdrawal deduction in two stages. calcFormula() turns a formula
 * and an amount into a double or nothing, and deduction() gives a whole number of units or
 * nothing. The tables fix the grammar and its precedence, the inputs that must be refused, and the
 * rounding with its upper limit. Helpers build formulas that sit exactly at the length and nesting
 * limits.
 */
#include "text/withdraw_formula.h"

#include <QTest>

#include <optional>

using WithdrawFormula::calcFormula;
using WithdrawFormula::deduction;
using WithdrawFormula::maxLength;
using WithdrawFormula::maxNesting;

namespace {
template <typename T>
char *optionalText(const std::optional<T> &value)
{
    // The test framework frees such strings with delete[], so the fixed text has to be copied with
    // qstrdup().
    return value ? QTest::toString(*value) : qstrdup("nothing");
}
} // namespace

// Failures name the values compared.
namespace QTest {
// These specialisations must be visible before the first QCOMPARE on such optionals.
template <>
char *toString(const std::optional<double> &value)
{
    return optionalText(value);
}
template <>
char *toString(const std::optional<qint64> &value)
{
    return optionalText(value);
}
} // namespace QTest

namespace {
// The depth counts parentheses pairs: nested(2) is "((1))", and the value stays 1.
QString nested(int depth)
{
    return QString(depth, u'(') + u'1' + QString(depth, u')');
}

// "1+1+…+1" padded with spaces to the given length; its value is the count of ones.
QString sumOfOnes(qsizetype length, int *ones)
{
    // The sum always has an odd length, so padding is needed to hit an even one. For length 6 it
    // is "1+1+1" plus a space, and 5 / 2 + 1 gives 3 ones.
    QString text = QStringLiteral("1");
    while (text.size() + 2 <= length)
        text += QStringLiteral("+1");
    *ones = int(text.size() / 2 + 1);
    return text.leftJustified(length, u' ');
}
} // namespace

// The deduction formula of the withdrawal form, which comes from the server.
class TestWithdrawFormula : public QObject
{
    Q_OBJECT
private slots:
    void values_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<double>("value");
        // 4^2 is 16, times 3 is 48, plus 2 is 50.
        QTest::newRow("power, then product, then sum") << "2+3*4^2" << qint64(1) << 50.0;
        QTest::newRow("parentheses first") << "(2+3)*4" << qint64(1) << 20.0;
        // (2^3)^2 is 64; grouping from the right, as is usual in mathematics, would give 2^9 =
        // 512.
        QTest::newRow("powers left to right") << "2^3^2" << qint64(1) << 64.0;
        QTest::newRow("quotients left to right") << "8/2/2" << qint64(1) << 2.0;
        QTest::newRow("differences left to right") << "10-4-3" << qint64(1) << 3.0;
        // 7.5 % 2 is 1.5, times 2 is 3, plus 1 is 4. The remainder works on fractions and takes
        // its turn from left to right with products.
        QTest::newRow("remainder binds like a product") << "1+7.5%2*2" << qint64(1) << 4.0;
        QTest::newRow("every placeholder is the amount")
            << "$amount*0.1+$amount*0.15" << qint64(100) << 25.0;
        QTest::newRow("negative on the way") << "(1-3)-2" << qint64(1) << -4.0;
        QTest::newRow("negative base, whole power") << "(0-2)^3" << qint64(1) << -8.0;
        // Spaces vanish even inside a number, so "1 0" reads as 10 and the result is 7 * 10.
        QTest::newRow("spaces are dropped anywhere") << " $amount * 1 0 " << qint64(7) << 70.0;
        QTest::newRow("decimals with a bare point") << ".5+5.+0.25" << qint64(1) << 5.75;
        QTest::newRow("leading zeros") << "007" << qint64(1) << 7.0;
        QTest::newRow("largest amount typed") << "$amount" << qint64(99999999) << 99999999.0;
        QTest::newRow("nested as deep as allowed") << nested(maxNesting) << qint64(1) << 1.0;
        int ones = 0;
        const QString longest = sumOfOnes(maxLength, &ones);
        QTest::newRow("as long as allowed") << longest << qint64(1) << double(ones);
    }
    void values()
    {
        QFETCH(QString, formula);
        QFETCH(qint64, amount);
        QFETCH(double, value);
        // Optionals are compared with exact equality, without the tolerance QCOMPARE grants to
        // bare doubles, so a new row needs a value the arithmetic hits exactly.
        QCOMPARE(calcFormula(formula, amount), std::optional(value));
    }

    // Each of these leaves the figure as it was: no value and no deduction.
    void malformed_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("empty") << "";
        QTest::newRow("only spaces") << "   ";
        QTest::newRow("letters") << "abc";
        QTest::newRow("a word among operands") << "$amount*rate";
        QTest::newRow("script text") << "Math.pow($amount,2)";
        QTest::newRow("placeholder in capitals") << "$Amount*2";
        QTest::newRow("placeholder cut short") << "$amoun*2";
        // Operands side by side are refused and not read as a product; the next rows cover the
        // other combinations.
        QTest::newRow("number against placeholder") << "2$amount";
        QTest::newRow("placeholder against number") << "$amount5";
        QTest::newRow("placeholder against placeholder") << "$amount$amount";
        QTest::newRow("parentheses against each other") << "(2)(3)";
        // There is no sign in the grammar, so a negative value has to be written as a difference,
        // as in "(0-2)^3".
        QTest::newRow("leading minus") << "-5+10";
        QTest::newRow("leading plus") << "+5";
        QTest::newRow("signed operand") << "5*-1";
        QTest::newRow("exponent notation") << "1e5";
        QTest::newRow("hexadecimal") << "0x10";
        QTest::newRow("decimal comma") << "1,5";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("lone point") << ".";
        QTest::newRow("infinity") << "inf";
        QTest::newRow("not a number") << "nan";
        QTest::newRow("unclosed") << "(1+2";
        QTest::newRow("unopened") << "1+2)";
        QTest::newRow("empty parentheses") << "2*()";
        QTest::newRow("dangling operator") << "1+";
        QTest::newRow("leading operator") << "*1";
        QTest::newRow("doubled operator") << "1**2";
        QTest::newRow("multiplication sign") << "$amount×2";
        QTest::newRow("division sign") << "$amount÷2";
        QTest::newRow("minus sign") << "$amount−2";
        // Digits outside ASCII do not count as digits, although Unicode classes them as such.
        QTest::newRow("full-width digits") << "１２";
        // Dropping blanks covers the space character alone; a tab makes the formula malformed.
        QTest::newRow("tab") << "1\t+2";
        // QString stores its length, so the nul sits inside the formula and must not cut it off at
        // "1+".
        QTest::newRow("nul character") << QStringLiteral("1+") + QChar(0) + QStringLiteral("2");
        QTest::newRow("division by zero") << "$amount/0";
        QTest::newRow("division by a zero difference") << "$amount/(1-1)";
        QTest::newRow("zero by zero") << "0/0";
        QTest::newRow("remainder by zero") << "5%0";
        // The formula is well formed but its result exceeds the range of a double; a result that
        // is not finite counts as no value.
        QTest::newRow("power overflows") << "10^400";
        QTest::newRow("zero to a negative power") << "0^(0-1)";
        QTest::newRow("root of a negative") << "(0-8)^0.5";
        QTest::newRow("huge number") << QString(400, u'9');
        // Each factor of 200 digits fits a double, but the product, near 10^400, does not.
        QTest::newRow("product overflows") << QString(200, u'9') + u'*' + QString(200, u'9');
        QTest::newRow("nested one too deep") << nested(maxNesting + 1);
        // Must come back as no value and not exhaust the stack.
        QTest::newRow("nested far too deep") << nested(100000);
        int ones = 0;
        QTest::newRow("one character too long") << sumOfOnes(maxLength + 1, &ones);
    }
    void malformed()
    {
        QFETCH(QString, formula);
        QCOMPARE(calcFormula(formula, 100), std::nullopt);
        // A refused formula must not turn into a deduction of 0.
        QCOMPARE(deduction(formula, 100), std::nullopt);
    }

    // The figure shown: whole units, rounded up after floating-point noise is rounded away.
    void deductions_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<std::optional<qint64>>("deduction");
        QTest::newRow("a fee of 5 %") << "$amount*1.05" << qint64(100) << std::optional<qint64>(105);
        // 100 / 0.9 is 111.11..., rounded up to 112.
        QTest::newRow("grossed up by 10 %") << "$amount/(1-0.1)" << qint64(100) << std::optional<qint64>(112);
        QTest::newRow("two products of the amount")
            << "$amount*0.1+$amount*0.15" << qint64(100) << std::optional<qint64>(25);
        // 110.00000000000001 and 5784229.000000001, 4900000.000000001 as doubles.
        QTest::newRow("noise adds no unit") << "$amount*1.1" << qint64(100) << std::optional<qint64>(110);
        // Doubles of this size lie about 0.00000000093 apart, so the noise reaches the ninth
        // decimal. Plain rounding to nine decimals would keep it and charge 5784230.
        QTest::newRow("noise above the ninth decimal")
            << "$amount*1.1" << qint64(5258390) << std::optional<qint64>(5784229);
        QTest::newRow("noise on the largest amounts")
            << "$amount*0.07" << qint64(70000000) << std::optional<qint64>(4900000);
        // At small values the ninth decimal does count, so this tiny fraction is rounded up to a
        // whole unit, while 0.0000000004 in the next row rounds to 0.
        QTest::newRow("a ninth decimal is a unit") << "$amount*0.000000001" << qint64(1) << std::optional<qint64>(1);
        QTest::newRow("a tenth decimal is noise") << "$amount*0.0000000004" << qint64(1) << std::optional<qint64>(0);
        QTest::newRow("a cent is a unit") << "$amount*0.01" << qint64(1) << std::optional<qint64>(1);
        QTest::newRow("a whole value stays") << "$amount" << qint64(99999999) << std::optional<qint64>(99999999);
        // Rounding up means toward the larger number: -2.5 becomes -2, not -3.
        QTest::newRow("a negative value rounds up toward 0") << "1-3.5" << qint64(1) << std::optional<qint64>(-2);
        QTest::newRow("largest counted") << "999999999999999" << qint64(1) << std::optional<qint64>(999999999999999);
        QTest::newRow("10^15 is not") << "1000000000000000" << qint64(1) << std::optional<qint64>();
        // The value lies below 10^15 but rounds up to it, so the limit applies to the rounded
        // figure.
        QTest::newRow("nor what rounds to it") << "999999999999999.9" << qint64(1) << std::optional<qint64>();
        // The product is near 10^19, more than a qint64 can hold, so the limit has to be checked
        // before the conversion.
        QTest::newRow("nor far beyond") << "$amount*99999999999" << qint64(99999999) << std::optional<qint64>();
    }
    void deductions()
    {
        QFETCH(QString, formula);
        QFETCH(qint64, amount);
        // This local variable hides the function of the same name, which is why the call below is
        // qualified.
        QFETCH(std::optional<qint64>, deduction);
        QCOMPARE(WithdrawFormula::deduction(formula, amount), deduction);
        // The formula has a value even in the rows without a deduction, so the limit belongs to
        // deduction() and not to calcFormula().
        QVERIFY(calcFormula(formula, amount).has_value());
    }
};

QTEST_GUILESS_MAIN(TestWithdrawFormula)
#include "tst_withdraw_formula.moc"
