// The delivered pictures: every SVG source is rendered into the resource at 1x and 2x, at the
// size the source declares, with something visible in it; every picture a page names exists;
// selected and white variants really differ from their plain picture.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The leading ":/" is Qt's resource system, so the tests read the pictures linked into this
// program and not files on disk.
const QString kResourceDir = QStringLiteral(":/assets/images");

QString resourcePng(const QString &name, bool doubled = false)
{
    return kResourceDir + QLatin1Char('/') + name + (doubled ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

// The width/height attributes of an SVG's root element, in logical pixels.
QSize declaredSize(const QString &svgPath)
{
    QFile file(svgPath);
    // Each failure in here gives an invalid QSize, which rendersAtDeclaredSize reports in the row
    // of that picture.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    // The first start element is the document's root. A root that is not an svg is skipped whole,
    // after which the reader runs out and the loop ends.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("svg")) {
            const auto attrs = xml.attributes();
            bool okW = false, okH = false;
            // toInt accepts plain whole numbers, so "24" passes, while "24px", "24.5", "100%" or a
            // missing attribute leaves its flag false and makes the size invalid.
            const int w = attrs.value(QLatin1String("width")).toInt(&okW);
            const int h = attrs.value(QLatin1String("height")).toInt(&okH);
            return okW && okH ? QSize(w, h) : QSize();
        }
        xml.skipCurrentElement();
    }
    return {};
}

// Names without ".svg", sorted, from the source folder itself and not its subfolders. Resource
// names and SVG paths are both built from them.
QStringList sourceNames()
{
    QStringList names;
    const QDir dir(QStringLiteral(VEXA_IMAGES_SOURCE_DIR));
    for (const QString &file : dir.entryList({QStringLiteral("ko_*.svg")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

// Counts pixels with an alpha above 0, so a single faint pixel is enough for a picture to pass as
// visible.
int visiblePixels(const QImage &image)
{
    // The cast below needs exactly one 32-bit QRgb per pixel, which the loaded format need not
    // have; a palette image, say, holds a byte or less.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(line[x]) > 0 ? 1 : 0;
    }
    return count;
}

// Every picture the pages name; a missing one would leave an empty spot on screen.
const char *const kNamedPictures[] = {
    "ko_agn_n", "ko_alert_close", "ko_bcb_bg", "ko_bco_bg", "ko_bcr_bg", "ko_center_focus",
    "ko_center_subscribe", "ko_circle_post_success", "ko_close_gray_n", "ko_close_n", "ko_collect_h",
    "ko_collect_n", "ko_comment_like_h", "ko_comment_like_n", "ko_comments_n", "ko_con_n", "ko_dot_n",
    "ko_ecny_n", "ko_go_top", "ko_label_hot", "ko_label_search", "ko_like_info_h", "ko_like_info_n",
    "ko_md_bold", "ko_md_code", "ko_md_image", "ko_md_italic", "ko_md_link", "ko_md_list", "ko_md_listnum",
    "ko_md_quote", "ko_md_separator", "ko_md_strikethrough", "ko_md_video",
    "ko_mine_arrow", "ko_mine_blogger", "ko_mine_coin_bg", "ko_mine_collect", "ko_mine_comment",
    "ko_mine_contact", "ko_mine_focus", "ko_mine_imgpicker", "ko_mine_income", "ko_mine_login_bg",
    "ko_mine_login_logo", "ko_mine_me", "ko_mine_parrow", "ko_mine_post", "ko_mine_potato",
    "ko_mine_problems", "ko_mine_send", "ko_mine_server", "ko_mine_share", "ko_mine_share_arrow_down",
    "ko_mine_share_code_background", "ko_mine_share_code_bg_1", "ko_mine_share_code_frame",
    "ko_mine_share_logo", "ko_mine_share_pic_bg", "ko_mine_share_pic_code_frame",
    "ko_mine_share_progress", "ko_mine_share_up_bg", "ko_mine_share_up_title", "ko_mine_socity_bg",
    "ko_mine_subscribe", "ko_mine_tg", "ko_mine_topbg", "ko_mine_videopicker", "ko_mine_vip_bg",
    "ko_mx_n", "ko_nav_back", "ko_nav_back_w", "ko_nav_share_info", "ko_new_hot", "ko_no_network",
    "ko_nodata", "ko_others_top_bg", "ko_photo_delete", "ko_play_n", "ko_post_comment",
    "ko_post_delete", "ko_post_eye", "ko_post_like", "ko_search_history", "ko_search_label",
    "ko_share_info", "ko_share_n", "ko_system_notice", "ko_tab_community", "ko_tab_community_h",
    "ko_tab_home", "ko_tab_home_h", "ko_tab_mine", "ko_tab_mine_h", "ko_tab_past", "ko_tab_past_h",
    "ko_tab_welfare", "ko_tab_welfare_h", "ko_update_up_bg", "ko_us_n", "ko_vip_equity_bg",
    "ko_vip_top_bg", "ko_xfb_n", "ko_yt_n",
};

} // namespace

// QTest runs a slot that has a matching _data slot once per row, so a bad picture fails under its
// own name and the others are still checked.
class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void rendersAtDeclaredSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const QStringList names = sourceNames();
        // Without sources there is nothing to compare, so an empty or wrong folder fails here.
        QVERIFY2(!names.isEmpty(), "no SVG sources found");
        for (const QString &name : names)
            QTest::newRow(qPrintable(name))
                << name << declaredSize(QStringLiteral(VEXA_IMAGES_SOURCE_DIR "/") + name + QStringLiteral(".svg"));
    }

    void rendersAtDeclaredSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // isValid refuses a size that could not be read, isEmpty a zero width or height. The
        // division by the pixel count further down relies on both.
        QVERIFY2(size.isValid() && !size.isEmpty(), "the SVG declares no integer width/height");

        const QImage one(resourcePng(name));
        QVERIFY2(!one.isNull(), qPrintable(resourcePng(name) + " does not load"));
        QCOMPARE(one.size(), size);
        QVERIFY2(visiblePixels(one) > 0, "the 1x picture is fully transparent");

        const QImage two(resourcePng(name, true));
        QVERIFY2(!two.isNull(), qPrintable(resourcePng(name, true) + " does not load"));
        // size() counts real pixels whatever the image's device pixel ratio, so a 24x24 source
        // needs a 48x48 file here.
        QCOMPARE(two.size(), size * 2);
        QVERIFY2(visiblePixels(two) > 0, "the 2x picture is fully transparent");
        // Qt Quick chooses the file by its name; the 2x file must be the same picture, not a
        // stretched or shifted one: scaled down, it stays close to the 1x rendering.
        const QImage down = two.convertToFormat(QImage::Format_ARGB32)
                                .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage ref = one.convertToFormat(QImage::Format_ARGB32);
        // Shape alone is compared, through alpha; a difference in colour does not count. Both
        // images have the declared size by now, so x and y stay inside each.
        qint64 diff = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                diff += qAbs(qAlpha(down.pixel(x, y)) - qAlpha(ref.pixel(x, y)));
        // The mean lies between 0 and 255. For a 24x24 picture, 576 pixels, the sum must stay
        // below 13824, which leaves room for edges that the two renderings smooth differently.
        const double meanAlphaDiff = double(diff) / (size.width() * size.height());
        QVERIFY2(meanAlphaDiff < 24.0, qPrintable(QStringLiteral("mean alpha difference %1").arg(meanAlphaDiff)));
    }

    // The count and the name check work together: a source can account for two file names at most,
    // so twice as many files as sources, with no stranger among them, means both sizes are there
    // for each.
    void resourceHoldsOnlyRenderedSources()
    {
        const QStringList sources = sourceNames();
        const QSet<QString> names(sources.cbegin(), sources.cend());
        const QStringList files = QDir(kResourceDir).entryList(QDir::Files);
        QCOMPARE(files.size(), names.size() * 2);
        for (const QString &file : files) {
            QString base = file;
            QVERIFY2(base.endsWith(QLatin1String(".png")), qPrintable(file));
            base.chop(4);
            if (base.endsWith(QLatin1String("@2x")))
                base.chop(3);
            QVERIFY2(names.contains(base), qPrintable(file + " has no SVG source"));
        }
    }

    void everyNamedPictureExists_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : kNamedPictures)
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Looks for the files without decoding them; loading is tested by rendersAtDeclaredSize.
    void everyNamedPictureExists()
    {
        QFETCH(QString, name);
        QVERIFY2(QFile::exists(resourcePng(name)), qPrintable(name));
        QVERIFY2(QFile::exists(resourcePng(name, true)), qPrintable(name + "@2x"));
    }

    void variantsDifferFromPlain_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("variant");
        // A selected state ("_h") beside its plain state (the name without a suffix, or with
        // "_n"), and a white variant ("_w") beside the plain picture.
        const QStringList names = sourceNames();
        int rows = 0;
        for (const QString &name : names) {
            const bool selected = name.endsWith(QLatin1String("_h"));
            if (!selected && !name.endsWith(QLatin1String("_w")))
                continue;
            const QString base = name.chopped(2);
            // "ko_tab_home_h" is paired with "ko_tab_home" if that source exists, else with
            // "ko_tab_home_n". A white variant has no second choice: "ko_nav_back_w" needs
            // "ko_nav_back".
            const QString plain = selected && !names.contains(base) ? base + QStringLiteral("_n") : base;
            QTest::newRow(qPrintable(name)) << plain << name;
            ++rows;
        }
        QVERIFY2(rows > 0, "no selected or white variants found");
    }

    void variantsDifferFromPlain()
    {
        QFETCH(QString, plain);
        QFETCH(QString, variant);
        const QImage a(resourcePng(plain));
        const QImage b(resourcePng(variant));
        // A picture that failed to load, or one of another size, would count as different in the
        // last comparison, so both cases are ruled out first.
        QVERIFY2(!a.isNull(), qPrintable(plain));
        QVERIFY2(!b.isNull(), qPrintable(variant));
        QCOMPARE(a.size(), b.size());
        // QImage treats images of two formats as unequal, so both are brought to one format and
        // the pixels decide.
        QVERIFY(a.convertToFormat(QImage::Format_ARGB32) != b.convertToFormat(QImage::Format_ARGB32));
    }
};

// QImage needs no window system, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
