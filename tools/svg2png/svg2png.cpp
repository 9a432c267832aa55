// svg2png SOURCE.svg OUTDIR
//
// Writes OUTDIR/NAME.png at the size the SVG declares (its width/height, in logical pixels)
// and OUTDIR/NAME@2x.png at twice that size, which Qt Quick's Image picks on high-density
// screens. QSvgRenderer paints into a QImage directly, so no window system is involved and
// the tool runs in any build environment.

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

bool renderAt(QSvgRenderer &renderer, const QSize &size, const QString &path)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // Stored as plain ARGB so that the PNG carries straight alpha.
    return image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: svg2png SOURCE.svg OUTDIR\n";
        return 2;
    }
    const QString source = args.at(1);
    const QString outDir = args.at(2);

    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        err << "svg2png: cannot read " << source << "\n";
        return 1;
    }
    const QSize size = renderer.defaultSize();
    if (size.isEmpty()) {
        err << "svg2png: " << source << " declares no width/height\n";
        return 1;
    }

    const QString base = outDir + QLatin1Char('/') + QFileInfo(source).completeBaseName();
    if (!renderAt(renderer, size, base + QStringLiteral(".png"))
        || !renderAt(renderer, size * 2, base + QStringLiteral("@2x.png"))) {
        err << "svg2png: cannot write PNGs for " << source << " into " << outDir << "\n";
        return 1;
    }
    return 0;
}
