#include "upload/multipart_body.h"

#include <QRandomGenerator>

namespace {
// File names and the types made from them come from the user's files. A quote or a line break
// in them must not end a quoted parameter or start a header of its own, so they are
// percent-encoded, as browsers do for form uploads.
QByteArray withoutBreaks(QByteArray value)
{
    return value.replace('\r', "%0D").replace('\n', "%0A");
}

QByteArray quotedParameter(const QString &value)
{
    return '"' + withoutBreaks(value.toUtf8()).replace('"', "%22") + '"';
}
} // namespace

MultipartBody::MultipartBody(QObject *parent)
    : QIODevice(parent)
{
    const quint64 a = QRandomGenerator::global()->generate64();
    const quint64 b = QRandomGenerator::global()->generate64();
    m_boundary = "----vexa" + QByteArray::number(a, 16) + QByteArray::number(b, 16);
}

QByteArray MultipartBody::contentType() const
{
    return "multipart/form-data; boundary=" + m_boundary;
}

QByteArray MultipartBody::partHeader(const QString &name, const QString &fileName, const QByteArray &contentType) const
{
    QByteArray header = "--" + m_boundary + "\r\nContent-Disposition: form-data; name=" + quotedParameter(name);
    if (!contentType.isEmpty())
        header += "; filename=" + quotedParameter(fileName) + "\r\nContent-Type: " + withoutBreaks(contentType);
    return header + "\r\n\r\n";
}

void MultipartBody::addBytes(const QByteArray &bytes)
{
    if (!m_pieces.empty() && !m_pieces.back().file) {
        m_pieces.back().bytes += bytes;
        m_pieces.back().size += bytes.size();
    } else {
        m_pieces.push_back({bytes, nullptr, bytes.size()});
    }
    m_size += bytes.size();
}

void MultipartBody::addField(const QString &name, const QString &value)
{
    addBytes(partHeader(name, {}, {}) + value.toUtf8() + "\r\n");
}

bool MultipartBody::addFile(const QString &name, const QString &fileName, const QByteArray &contentType,
                            const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly))
        return false;
    addBytes(partHeader(name, fileName, contentType));
    const qint64 fileSize = file->size();
    m_pieces.push_back({{}, std::move(file), fileSize});
    m_size += fileSize;
    addBytes("\r\n");
    return true;
}

bool MultipartBody::finish()
{
    addBytes("--" + m_boundary + "--\r\n");
    return open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool MultipartBody::seek(qint64 pos)
{
    if (pos < 0 || pos > m_size || !QIODevice::seek(pos))
        return false;
    m_offset = pos;
    return true;
}

qint64 MultipartBody::readData(char *data, qint64 maxSize)
{
    qint64 done = 0;
    qint64 start = 0;
    for (Piece &piece : m_pieces) {
        if (done == maxSize)
            break;
        const qint64 end = start + piece.size;
        if (m_offset < end) {
            const qint64 within = m_offset - start;
            const qint64 wanted = qMin(maxSize - done, end - m_offset);
            qint64 got = 0;
            if (piece.file) {
                if (!piece.file->seek(within))
                    return done ? done : -1;
                got = piece.file->read(data + done, wanted);
                if (got <= 0)   // the file shrank or failed under us: the form cannot be completed
                    return done ? done : -1;
            } else {
                memcpy(data + done, piece.bytes.constData() + within, size_t(wanted));
                got = wanted;
            }
            done += got;
            m_offset += got;
            if (m_offset < end)   // a short read from disk: the rest comes with the next call
                break;
        }
        start = end;
    }
    return done;
}
