#include "http/byte_ranges.h"

std::optional<ByteRange> ByteRange::parse(const QByteArray &header, qint64 size)
{
    const QByteArray value = header.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    const ByteRange unsatisfiable{1, 0};
    // One range only; several ranges would need a multipart answer.
    if (!value.startsWith("bytes=") || value.contains(','))
        return unsatisfiable;
    const QByteArray bounds = value.mid(6);
    const qsizetype dash = bounds.indexOf('-');
    if (dash < 0 || size <= 0)
        return unsatisfiable;
    bool okFirst = false;
    bool okLast = false;
    const QByteArray firstText = bounds.left(dash).trimmed();
    const QByteArray lastText = bounds.mid(dash + 1).trimmed();
    if (firstText.isEmpty()) {
        // "bytes=-N": the last N bytes.
        const qint64 suffix = lastText.toLongLong(&okLast);
        if (!okLast || suffix <= 0)
            return unsatisfiable;
        return ByteRange{qMax<qint64>(0, size - suffix), size - 1};
    }
    const qint64 first = firstText.toLongLong(&okFirst);
    const qint64 last = lastText.isEmpty() ? size - 1 : lastText.toLongLong(&okLast);
    if (!okFirst || (!lastText.isEmpty() && !okLast) || first < 0 || first >= size || last < first)
        return unsatisfiable;
    return ByteRange{first, qMin(last, size - 1)};
}

QByteArray ByteRange::contentRange(qint64 size) const
{
    if (!satisfiable())
        return "bytes */" + QByteArray::number(size);
    return "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' + QByteArray::number(size);
}
