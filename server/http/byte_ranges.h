#pragma once

#include <QByteArray>

#include <optional>

// One "Range: bytes=..." request header against a body of a known size: the player seeks in a
// video by asking for the part it needs.
struct ByteRange
{
    qint64 first = 0;
    qint64 last = 0; // inclusive

    // Nothing when header is empty (the whole body); an empty range (first > last) when the
    // header cannot be met.
    static std::optional<ByteRange> parse(const QByteArray &header, qint64 size);
    bool satisfiable() const { return first <= last; }
    QByteArray contentRange(qint64 size) const;
};
