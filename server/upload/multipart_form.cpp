/*
 * Splits a multipart body into parts without loading it whole. The reader hops from delimiter to
 * delimiter with find, noting where each part's data starts and how long it is; only short text
 * fields are copied into memory. The body must be seekable, and a form that breaks off before its
 * closing delimiter gives nothing.
 */
#include "upload/multipart_form.h"

#include <QIODevice>
#include <QList>

namespace {
constexpr qint64 maxPartHeadBytes = 16 * 1024;
constexpr qint64 maxTextBytes = 64 * 1024;
constexpr int maxParts = 32;
constexpr qint64 window = 1024 * 1024;

QByteArray headerParameter(const QByteArray &header, const QByteArray &name)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        // Matching from the start of the piece keeps "name" from finding "filename=".
        if (piece.startsWith(name + '=')) {
            QByteArray value = piece.mid(name.size() + 1);
            if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

QByteArray readAt(QIODevice &device, qint64 offset, qint64 length)
{
    return device.seek(offset) ? device.read(length) : QByteArray();
}

// Where needle next starts at or after from, reading one window at a time; -1 when nowhere.
qint64 find(QIODevice &device, const QByteArray &needle, qint64 from)
{
    // Windows overlap by one byte less than the needle, so a match across their border is found: a
    // 20-byte needle repeats 19 bytes. The needle must be shorter than the window, which the limit
    // on the boundary ensures.
    for (qint64 pos = from;; pos += window - needle.size() + 1) {
        const QByteArray chunk = readAt(device, pos, window);
        const qsizetype at = chunk.indexOf(needle);
        if (at >= 0)
            return pos + at;
        if (chunk.size() < window)
            return -1;
    }
}
} // namespace

std::optional<MultipartForm> MultipartForm::read(const QByteArray &contentType, QIODevice &body)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty() || boundary.size() > 200)
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    MultipartForm form;
    qint64 pos = find(body, delimiter, 0);
    if (pos < 0)
        return std::nullopt;
    // Here pos is at the start of a delimiter. The extra round lets the closing delimiter follow a
    // 32nd part.
    for (int count = 0; count <= maxParts; ++count) {
        pos += delimiter.size();
        const QByteArray after = readAt(body, pos, 2);
        if (after == "--")
            return form;
        if (after != "\r\n")
            return std::nullopt;
        pos += 2;
        const qsizetype headLength = readAt(body, pos, maxPartHeadBytes).indexOf("\r\n\r\n");
        if (headLength < 0)
            return std::nullopt;
        const qint64 dataStart = pos + headLength + 4;
        // The line break before a delimiter belongs to it, not to the data. With data from 100 and
        // a match at 105, the length is 5 and the next delimiter starts at 107.
        const qint64 next = find(body, "\r\n" + delimiter, dataStart);
        if (next < 0)
            return std::nullopt;
        Part part;
        QString name;
        for (const QByteArray &line : readAt(body, pos, headLength).split('\n')) {
            const QByteArray header = line.trimmed();
            const QByteArray lower = header.toLower();
            if (lower.startsWith("content-disposition:")) {
                // Taken from the header as sent, since the lowered copy would change the names; 20
                // is the length of "content-disposition:".
                name = QString::fromUtf8(headerParameter(header.mid(20), "name"));
                part.fileName = QString::fromUtf8(headerParameter(header.mid(20), "filename"));
            } else if (lower.startsWith("content-type:")) {
                part.contentType = header.mid(13).trimmed();
            }
        }
        part.offset = dataStart;
        part.length = next - dataStart;
        // A longer field keeps its offset and length, but its text stays empty.
        if (part.fileName.isEmpty() && part.length <= maxTextBytes)
            part.text = readAt(body, dataStart, part.length);
        if (!name.isEmpty())
            form.parts.insert(name, part);
        pos = next + 2;
    }
    return std::nullopt;
}
