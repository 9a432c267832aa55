#pragma once

#include <QByteArray>

#include <optional>

// One "Range: bytes=..." request header against a body of a known size: the player seeks in a
// video by asking for the part it needs.
struct ByteRange
{
    qint64 first = 0;
    qint64 last = 0; // inclusive

    // Nothing when the whole body is to be sent: no header, a unit other than bytes (in any
    // case), several ranges (answering them whole is allowed and spares a multipart answer)
    // or a malformed one, all of which a server ignores. An empty range (first > last) when a
    // well-formed range lies wholly past the end.
    static std::optional<ByteRange> parse(const QByteArray &header, qint64 size);
    bool satisfiable() const { return first <= last; }
    qint64 length() const { return last - first + 1; }
    QByteArray contentRange(qint64 size) const;
};
