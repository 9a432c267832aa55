#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// The withdrawal form previews the deduction with a formula the server sends, such as
// "$amount*1.05" or "$amount/(1-0.1)". The formula comes from outside, so it is parsed here and
// never handed to a script engine; text outside this small grammar is no formula at all.
//
//   sum     := product (("+" | "-") product)*
//   product := power (("*" | "/" | "%") power)*
//   power   := operand ("^" operand)*
//   operand := number | "$amount" | "(" sum ")"
//   number  := unsigned decimal: digits with at most one point ("2", "0.15", ".5", "5.")
//
// Spaces carry no meaning and are dropped before parsing. Operators of one level go left to
// right; "%" is the floating remainder (the sign of the left operand), "^" the power.
namespace WithdrawFormula {
// Formulas are a few operators long; these bounds only keep hostile text cheap and the parser's
// recursion shallow.
inline constexpr qsizetype maxLength = 1000;
inline constexpr int maxNesting = 32;

// The formula's value with amount standing for "$amount"; nothing when the text is not a formula
// of the grammar or when any step leaves the finite numbers (division by zero, overflow).
std::optional<double> calcFormula(QStringView formula, qint64 amount) noexcept;

// The deduction figure in whole units: calcFormula's value rounded to the 15 significant digits
// a double holds of any decimal and to 9 decimals, then up. Nothing when there is no value or
// when it reaches ±10^15, where those 15 digits no longer reach the unit.
std::optional<qint64> deduction(QStringView formula, qint64 amount) noexcept;
} // namespace WithdrawFormula
