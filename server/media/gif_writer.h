#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Writes an animated GIF: Qt reads GIFs but cannot write them. Frames are mapped onto a fixed
// 6x6x6 colour cube, and the image data uses 9-bit codes with a clear code before the table
// could grow, which every decoder reads as plain LZW.
namespace GifWriter {
QByteArray write(const QList<QImage> &frames, int delayCentiseconds);
}
