#include "text/withdraw_formula.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {
using WithdrawFormula::maxLength;
using WithdrawFormula::maxNesting;

constexpr std::string_view placeholder = "$amount";

// The binary operators, loosest first; each level's operands are the next level's results.
constexpr std::array<std::string_view, 3> levels = {"+-", "*/%", "^"};

std::optional<double> finite(double value)
{
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

double apply(char op, double left, double right)
{
    switch (op) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return left * right;
    case '/':
        return left / right;
    case '%':
        return std::fmod(left, right);
    default:
        return std::pow(left, right);
    }
}

// Recursive descent over the formula without its spaces, which is plain ASCII.
class Parser
{
public:
    Parser(std::string_view text, double amount) : m_text(text), m_amount(amount) {}

    std::optional<double> formula()
    {
        const auto value = level(0, 0);
        return m_pos == m_text.size() ? value : std::nullopt;
    }

private:
    char next() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    std::optional<double> level(size_t index, int nesting)
    {
        if (index == levels.size())
            return operand(nesting);
        auto value = level(index + 1, nesting);
        while (value && levels[index].find(next()) != std::string_view::npos) {
            const char op = m_text[m_pos++];
            const auto right = level(index + 1, nesting);
            value = right ? finite(apply(op, *value, *right)) : std::nullopt;
        }
        return value;
    }

    std::optional<double> operand(int nesting)
    {
        if (next() == '(') {
            if (nesting == maxNesting)
                return std::nullopt;
            ++m_pos;
            const auto value = level(0, nesting + 1);
            if (!value || next() != ')')
                return std::nullopt;
            ++m_pos;
            return value;
        }
        if (m_text.substr(m_pos).starts_with(placeholder)) {
            m_pos += placeholder.size();
            return m_amount;
        }
        return number();
    }

    // The run of digits and points must read whole as one decimal: "1.2.3" and "." do not.
    std::optional<double> number()
    {
        const std::string_view rest = m_text.substr(m_pos);
        const std::string_view run = rest.substr(0, rest.find_first_not_of("0123456789."));
        double value = 0;
        const auto [stop, error] = std::from_chars(run.data(), run.data() + run.size(), value);
        if (error != std::errc() || stop != run.data() + run.size())
            return std::nullopt;
        m_pos += run.size();
        return finite(value);
    }

    std::string_view m_text;
    double m_amount;
    size_t m_pos = 0;
};

constexpr qint64 powerOfTen(int exponent)
{
    qint64 power = 1;
    while (exponent-- > 0)
        power *= 10;
    return power;
}

// A result such as 100 × 1.1 is 110.00000000000001 and 5258390 × 1.1 is 5784229.000000001:
// rounded up raw, floating-point noise would add a unit. So the value is first read as the
// decimal of 15 significant digits (all a double holds of any decimal), that decimal is rounded
// to 9 decimals, and only then is it rounded up, all in integers.
std::optional<qint64> roundUp(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // "[-]d.dddddddddddddde±xx": value = ± digits × 10^(exponent − 14).
    std::array<char, 32> text;
    const char *end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific, 14).ptr;
    const char *c = text.data();
    const bool negative = *c == '-';
    if (negative)
        ++c;
    qint64 digits = 0;
    for (; *c != 'e'; ++c) {
        if (*c != '.')
            digits = digits * 10 + (*c - '0');
    }
    c += c[1] == '+' ? 2 : 1;
    int exponent = 0;
    std::from_chars(c, end, exponent);
    if (exponent > 14) // from 10^15 on, 15 digits no longer reach the unit
        return std::nullopt;

    int decimals = 14 - exponent;
    if (decimals > 9) {
        // The 15 digits round away entirely once 16 or more are cut.
        const int cut = decimals - 9;
        digits = cut > 15 ? 0 : (digits + powerOfTen(cut) / 2) / powerOfTen(cut);
        decimals = 9;
    }
    const qint64 unit = powerOfTen(decimals);
    const qint64 whole = digits / unit;
    if (negative)
        return -whole;
    return digits % unit == 0 ? whole : whole + 1;
}
} // namespace

std::optional<double> WithdrawFormula::calcFormula(QStringView formula, qint64 amount) noexcept
{
    if (formula.size() > maxLength)
        return std::nullopt;
    std::array<char, maxLength> text;
    size_t length = 0;
    for (const QChar c : formula) {
        if (c == u' ')
            continue;
        if (c.unicode() > 0x7f) // no letter of the grammar lies beyond ASCII
            return std::nullopt;
        text[length++] = char(c.unicode());
    }
    return Parser(std::string_view(text.data(), length), double(amount)).formula();
}

std::optional<qint64> WithdrawFormula::deduction(QStringView formula, qint64 amount) noexcept
{
    const auto value = calcFormula(formula, amount);
    return value ? roundUp(*value) : std::nullopt;
}
