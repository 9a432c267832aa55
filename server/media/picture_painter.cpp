/*
 * Paints a picture from a number hashed out of its name. PicturePainter::draw refuses unlisted
 * sizes, makes the seed, then has frame paint one image for PNG or JPEG, or four for an animated
 * GIF. Colours and title follow from the seed alone, so one name keeps them at every listed size.
 * Without a QGuiApplication the title is left out.
 */
#include "media/picture_painter.h"

#include "demo/demo_texts.h"
#include "media/gif_writer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {
// Avatars and badges; adverts, banners and pop-ups; covers, posters, pictures in bodies and
// posts; topic, app and privilege icons.
constexpr QSize drawnSizes[] = {
    {200, 200}, {96, 32},
    {1200, 400}, {1200, 300}, {1000, 300}, {600, 300}, {600, 160}, {480, 200}, {720, 1280}, {600, 600}, {300, 400},
    {640, 360}, {640, 400}, {480, 640}, {360, 640}, {800, 450}, {800, 600}, {600, 800}, {800, 240}, {750, 260},
    {160, 160}, {96, 96},
};

QImage frame(int width, int height, const QString &name, quint32 seed, int step)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Both hues stay within 0 to 359: seed 1000 gives 280 here and 1000 / 360 + 140 = 142 for the
    // second colour.
    const QColor a = QColor::fromHsv(int(seed % 360), 150, 230);
    const QColor b = QColor::fromHsv(int((seed / 360 + 140) % 360), 190, 150);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    p.fillRect(image.rect(), gradient);
    // Soft shapes, placed from the seed; the animation moves them a little each frame.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const quint32 s = seed * (i + 7) + quint32(i) * 2654435761u;
        // The radius is 15 to 44 percent of the shorter side, so about 30 to 88 pixels on a 200 by
        // 200 picture.
        const int r = int(qMin(width, height) * (0.15 + (s % 30) / 100.0));
        // Odd shapes move right and even ones left, six pixels a step; step 0 leaves them where
        // the seed put them.
        const int x = int(s % quint32(qMax(1, width))) + step * (i % 2 ? 6 : -6);
        const int y = int((s / 7) % quint32(qMax(1, height)));
        p.setBrush(QColor(255, 255, 255, 40 + int(s % 50)));
        if (i % 2)
            p.drawEllipse(QPoint(x, y), r, r);
        else
            p.drawRoundedRect(QRect(x - r, y - r / 2, r * 2, r), r / 5, r / 5);
    }
    // Text needs the font system, which only a GUI application has.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QStringList &words = DemoTexts::pictureWords();
        // The word list must not be empty, as its size is the divisor.
        QString title = words.at(int(seed % quint32(words.size())));
        if (name.startsWith(QLatin1String("avatar")))
            title = title.left(1);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setBold(true);
        // Fits the title to the height and to its own length, but not below 10 pixels: four
        // characters on 96 by 32 give min(8, 19) = 8, raised to 10.
        font.setPixelSize(qMax(10, qMin(height / 4, width / qMax(2, int(title.size()) + 1))));
        p.setFont(font);
        p.setPen(QColor(0, 0, 0, 70));
        p.drawText(image.rect().translated(2, 2), Qt::AlignCenter, title);
        p.setPen(Qt::white);
        p.drawText(image.rect(), Qt::AlignCenter, title);
    }
    return image;
}
} // namespace

bool PicturePainter::drawsSize(int width, int height)
{
    // Width and height must match as a pair: 1200 by 300 is listed, 300 by 1200 is not.
    return std::find(std::begin(drawnSizes), std::end(drawnSizes), QSize(width, height)) != std::end(drawnSizes);
}

QByteArray PicturePainter::draw(int width, int height, const QString &name, const QString &extension)
{
    if (!drawsSize(width, height))
        return {};
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5);
    // The casts to quint8 keep bytes of 128 and more from turning negative and spilling into the
    // higher bits.
    const quint32 seed = quint32(quint8(digest[0])) << 24 | quint32(quint8(digest[1])) << 16
                         | quint32(quint8(digest[2])) << 8 | quint8(digest[3]);
    if (extension == QLatin1String("gif")) {
        QList<QImage> frames;
        for (int step = 0; step < 4; ++step)
            frames.append(frame(width, height, name, seed, step));
        return GifWriter::write(frames, 15);
    }
    const char *format = extension == QLatin1String("png") ? "PNG" : extension == QLatin1String("jpg") ? "JPEG" : nullptr;
    if (!format)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    frame(width, height, name, seed, 0).save(&buffer, format, 85);
    return bytes;
}
