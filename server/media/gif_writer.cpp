/*
 * Turns a list of images into the bytes of one GIF: header, colour table and loop block once, then
 * for each frame a control block, a descriptor and its pixels as codes from a fresh CodePacker.
 * The first frame sets the size for all. A pixel's code is its index in the colour table, so the
 * sum over level() and the loop that fills the table must keep the same order.
 */
#include "media/gif_writer.h"

namespace {
void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Rounds a channel to the nearest of six steps 51 apart: 25 gives 252 / 255 = 0, 26 gives 257 /
// 255 = 1, and 255 gives 1402 / 255 = 5.
int level(int channel)
{
    return (channel * 5 + 127) / 255;
}

// Packs codes of 9 bits, least significant bit first, into sub-blocks of at most 255 bytes.
class CodePacker
{
public:
    void add(int code)
    {
        m_bits |= quint32(code) << m_count;
        m_count += 9;
        // At most 7 bits stay over between calls, so m_bits never holds more than 16.
        while (m_count >= 8) {
            m_bytes.append(char(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_count > 0)
            m_bytes.append(char(m_bits & 0xff));
        QByteArray blocks;
        for (qsizetype i = 0; i < m_bytes.size(); i += 255) {
            const QByteArray part = m_bytes.mid(i, 255);
            blocks.append(char(part.size()));
            blocks.append(part);
        }
        // An empty sub-block ends the image data.
        blocks.append(char(0));
        return blocks;
    }

private:
    QByteArray m_bytes;
    quint32 m_bits = 0;
    int m_count = 0;
};
} // namespace

QByteArray GifWriter::write(const QList<QImage> &frames, int delayCentiseconds)
{
    if (frames.isEmpty())
        return {};
    const int width = frames.first().width();
    const int height = frames.first().height();
    QByteArray out("GIF89a");
    put16(out, width);
    put16(out, height);
    out.append(char(0xf7)); // global colour table of 256 entries
    out.append(char(0));
    out.append(char(0));
    // Entry 36r + 6g + b holds its three levels times 51, so 215 is white. Entries 216 to 255 are
    // black filler that no pixel uses.
    for (int i = 0; i < 256; ++i) {
        const int r = i < 216 ? (i / 36) * 51 : 0;
        const int g = i < 216 ? ((i / 6) % 6) * 51 : 0;
        const int b = i < 216 ? (i % 6) * 51 : 0;
        out.append(char(r));
        out.append(char(g));
        out.append(char(b));
    }
    // Loop for ever.
    out.append(QByteArray::fromHex("21ff0b4e45545343415045322e300301000000"));
    constexpr int clearCode = 256;
    constexpr int endCode = 257;
    for (const QImage &source : frames) {
        // The cast of each scan line to QRgb below relies on RGB32; a frame of another size is
        // stretched to the first one's.
        const QImage frame = source.convertToFormat(QImage::Format_RGB32).scaled(width, height);
        out.append(QByteArray::fromHex("21f904"));
        out.append(char(0x04));
        put16(out, delayCentiseconds);
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2c));
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out.append(char(0));
        out.append(char(8)); // minimum code size
        CodePacker packer;
        int sinceClear = 0;
        packer.add(clearCode);
        for (int y = 0; y < height; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                // Each literal would add a table entry; clearing before the table reaches
                // 512 entries keeps every code at 9 bits.
                if (sinceClear == 250) {
                    // After a clear the next free entry is 258, and 250 codes add at most 249, so
                    // the last one is 506.
                    packer.add(clearCode);
                    sinceClear = 0;
                }
                packer.add(level(qRed(line[x])) * 36 + level(qGreen(line[x])) * 6 + level(qBlue(line[x])));
                ++sinceClear;
            }
        }
        packer.add(endCode);
        out.append(packer.finish());
    }
    out.append(char(0x3b));
    return out;
}
