/*
 * Turns design units into pixels and serves named text styles. The setters store a size and emit
 * scaleChanged; the measures are computed from the stored sizes at each call. The style table is
 * built from the compact families() list on first use and only read after that: namedStyle() looks
 * a name up and textStyle() scales its size for QML.
 */
#include "common/style_theme.h"

#include <QHash>

namespace {
// One colour with the sizes it comes in; each entry of sizes becomes one named style. Exactly one
// space parts the entries, since a second one would make an empty entry of size 0.
struct Family
{
    const char *name;
    QRgb color;
    // Sizes with their weight word: "" regular, "medium" 500 (600 when starred), "semi", "bold".
    const char *sizes;
};

// The named styles: font_ + family + _ + size + optional weight word.
const QList<Family> &families()
{
    // The name is only a lookup key and the colour comes from the second field: blue_30 has the
    // value of blue25Color(), and yellow_255 that of yellow206Color().
    static const QList<Family> list = {
        {"black_31", 0xFF1F1F1F,
         "10 10medium* 11 12 12medium 12bold 13 13semi 14 14medium 14bold 15 15medium 15bold 16 16semi "
         "16bold 17 18semi 20 20semi 24"},
        {"black_34", 0xFF222222, "16"},
        {"gray_77", 0xFF4D4D4D, "12"},
        {"gray_102", 0xFF666666, "10 11 12 13 14 15"},
        {"gray_153", 0xFF999999, "10 11 12 13 14 15"},
        {"gray_204", 0xFFCCCCCC, "16"},
        {"red_246", 0xFFF64A52, "10medium* 11 12 12medium 13 14 14medium* 15bold 18 25"},
        {"blue_30", 0xFF1967D2, "12 14 15 15medium* 17"},
        {"white_255", 0xFFFFFFFF, "9 10 11 12 12medium* 14 14medium* 16"},
        {"brown_102", 0xFF664816, "14bold"},
        {"brown_70", 0xFF463516, "12 16bold"},
        {"yellow_255", 0xFFCEAE66, "15bold"},
    };
    return list;
}

const QHash<QString, StyleTheme::NamedStyle> &styleTable()
{
    static const QHash<QString, StyleTheme::NamedStyle> table = [] {
        QHash<QString, StyleTheme::NamedStyle> t;
        // A word missing here would get weight 0 from value().
        static const QHash<QString, int> weights = {{"", 400}, {"medium", 500}, {"medium*", 600},
                                                    {"semi", 600}, {"bold", 700}};
        for (const Family &family : families()) {
            for (const QString &entry : QString::fromLatin1(family.sizes).split(QLatin1Char(' '))) {
                qsizetype digits = 0;
                while (digits < entry.size() && entry.at(digits).isDigit())
                    ++digits;
                // "12medium" splits into 12 and "medium" and becomes font_black_31_12_medium with
                // weight 500; "10medium*" becomes font_black_31_10_medium with 600. The star picks
                // the weight but stays out of the name, so a family can't list one size both with
                // and without it: the later insert would win.
                const QString word = entry.mid(digits);
                QString name = QStringLiteral("font_%1_%2").arg(QLatin1String(family.name), entry.left(digits));
                if (!word.isEmpty())
                    name += QLatin1Char('_') + QString(word).remove(QLatin1Char('*'));
                t.insert(name, {QColor::fromRgba(family.color), entry.left(digits).toInt(), weights.value(word)});
            }
        }
        // The navigation bar title.
        const StyleTheme::NamedStyle navTitle{QColor::fromRgba(0xFF1F1F1F), 18, 400};
        // black_31 lists 18semi but no plain 18, so font_black_31_18 exists only through these
        // inserts.
        t.insert(QStringLiteral("nav_title_font"), navTitle);
        t.insert(QStringLiteral("font_black_31_18"), navTitle);
        return t;
    }();
    return table;
}

QVariantList colours(std::initializer_list<QRgb> values)
{
    QVariantList out;
    for (QRgb v : values)
        out.append(QColor::fromRgba(v));
    return out;
}
} // namespace

StyleTheme::StyleTheme(QObject *parent)
    : QObject(parent)
{
}

// Created on the first call and never deleted, so pointers to it hold until the program ends.
StyleTheme *StyleTheme::instance()
{
    static StyleTheme *theme = new StyleTheme();
    return theme;
}

StyleTheme *StyleTheme::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could delete an object that C++ still uses.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void StyleTheme::setDesignWidth(qreal width)
{
    // Refusing zero and negative widths keeps scale() from dividing by 0.
    if (width <= 0 || qFuzzyCompare(width, m_designWidth))
        return;
    m_designWidth = width;
    emit scaleChanged();
}

void StyleTheme::setScreenWidth(qreal width)
{
    if (width <= 0 || qFuzzyCompare(width, m_screenWidth))
        return;
    m_screenWidth = width;
    emit scaleChanged();
}

void StyleTheme::setScreenHeight(qreal height)
{
    // The height does not enter scale(); the shared signal is what makes bindings on screenHeight
    // read it again.
    if (height <= 0 || qFuzzyCompare(height, m_screenHeight))
        return;
    m_screenHeight = height;
    emit scaleChanged();
}

qreal StyleTheme::scale() const
{
    return m_screenWidth / m_designWidth;
}

bool StyleTheme::phone() const
{
    return qFuzzyCompare(m_designWidth, 375);
}

qreal StyleTheme::contentWidth() const
{
    // 90 + 26 + 320 is 436 units. With both widths at 1138 this leaves 702; a window of 2276
    // doubles the scale and leaves 1404.
    return phone() ? m_screenWidth : m_screenWidth - w(90 + 26 + 320);
}

QVariantList StyleTheme::gradRed()
{
    return colours({0xFFFF843A, 0xFFFF002D, 0xFFF50077});
}

QVariantList StyleTheme::gradYellow()
{
    return colours({0xFFE8D7B3, 0xFFD3B771});
}

QVariantList StyleTheme::gradBlue()
{
    return colours({0xFFAFD8FF, 0xFF8A89FF});
}

std::optional<StyleTheme::NamedStyle> StyleTheme::namedStyle(const QString &name)
{
    const auto it = styleTable().constFind(name);
    if (it == styleTable().cend())
        return std::nullopt;
    return *it;
}

QVariantMap StyleTheme::textStyle(const QString &name) const
{
    const auto style = namedStyle(name);
    if (!style)
        return {};
    // At scale 2 font_black_31_14 gives 28 as size and 14 as units.
    return {{QStringLiteral("color"), style->color},
            {QStringLiteral("size"), sp(style->size)},
            {QStringLiteral("units"), style->size},
            {QStringLiteral("weight"), style->weight}};
}
