#include "text/withdraw_formula.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Any bytes, read as UTF-8, as the formula the server sends, with the largest amount the form
// takes. Besides not crashing, a value is finite and the deduction lies within a unit of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString formula = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qint64 amount = 99999999;
    const auto value = WithdrawFormula::calcFormula(formula, amount);
    const auto fee = WithdrawFormula::deduction(formula, amount);
    if (value && !std::isfinite(*value))
        std::abort();
    if (fee && (!value || std::fabs(double(*fee) - *value) > 1 + std::fabs(*value) * 1e-12))
        std::abort();
    return 0;
}
