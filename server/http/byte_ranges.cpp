/*
 * Turns a Range header into inclusive byte positions within a body, and such positions into a
 * Content-Range value. Parsing has three outcomes that callers must tell apart: no value, an empty
 * range and a usable one.
 */
#include "http/byte_ranges.h"

namespace {
// Decimal digits only: no sign, no spaces inside, nothing a number parser would forgive.
std::optional<qint64> position(const QByteArray &text)
{
    // Eighteen digits stay below the qint64 maximum of about 9.2e18, so the conversion cannot
    // overflow.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return text.toLongLong();
}
} // namespace

std::optional<ByteRange> ByteRange::parse(const QByteArray &header, qint64 size)
{
    const QByteArray value = header.trimmed();
    const qsizetype equals = value.indexOf('=');
    if (equals < 0 || value.left(equals).trimmed().compare("bytes", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QByteArray spec = value.mid(equals + 1).trimmed();
    if (spec.contains(','))
        return std::nullopt;
    const qsizetype dash = spec.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    const QByteArray firstText = spec.left(dash).trimmed();
    const QByteArray lastText = spec.mid(dash + 1).trimmed();
    const ByteRange unsatisfiable{1, 0};
    if (firstText.isEmpty()) {
        // "bytes=-N": the last N bytes.
        const auto suffix = position(lastText);
        if (!suffix)
            return std::nullopt;
        if (*suffix == 0 || size <= 0)
            return unsatisfiable;
        // With size 1000, "-300" gives 700 to 999, and "-5000" is cut to 0 to 999.
        return ByteRange{qMax<qint64>(0, size - *suffix), size - 1};
    }
    const auto first = position(firstText);
    const auto last = lastText.isEmpty() ? std::optional<qint64>(size - 1) : position(lastText);
    // Only a written end can be malformed: "500-" with size 100 gets last = 99 and must reach the
    // check below as unsatisfiable.
    if (!first || !last || (!lastText.isEmpty() && *last < *first))
        return std::nullopt;
    if (*first >= size)
        return unsatisfiable;
    return ByteRange{*first, qMin(*last, size - 1)};
}

QByteArray ByteRange::contentRange(qint64 size) const
{
    if (!satisfiable())
        return "bytes */" + QByteArray::number(size);
    return "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(size);
}
