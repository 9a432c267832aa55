/*
 * Declares the shared theme object: three stored sizes, from which the scale and the measures are
 * computed on each read, beside fixed colours, gradients and a lookup of text styles. The one
 * signal scaleChanged serves all properties that depend on a size, so a change of one size makes
 * bindings read them all again. Colours and gradients are constants and need no signal. C++
 * reaches the object through instance(), and QML gets the same one through create().
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

// Measures, colours, gradients and named text styles shared by every page. Lengths and font
// sizes are design units: n units are n × (window width ÷ design width) logical pixels, the
// design width being the window's width when the root view was built (375 on phones).
class StyleTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal designWidth READ designWidth WRITE setDesignWidth NOTIFY scaleChanged)
    Q_PROPERTY(qreal screenWidth READ screenWidth WRITE setScreenWidth NOTIFY scaleChanged)
    Q_PROPERTY(qreal screenHeight READ screenHeight WRITE setScreenHeight NOTIFY scaleChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY scaleChanged)

    Q_PROPERTY(qreal margin READ margin NOTIFY scaleChanged)
    Q_PROPERTY(qreal navHegiht READ navHegiht NOTIFY scaleChanged)
    Q_PROPERTY(qreal botHegiht READ botHegiht NOTIFY scaleChanged)
    Q_PROPERTY(qreal rightWidth READ rightWidth NOTIFY scaleChanged)
    Q_PROPERTY(qreal singleMargin READ singleMargin NOTIFY scaleChanged)
    Q_PROPERTY(qreal topHeight READ topHeight NOTIFY scaleChanged)
    Q_PROPERTY(qreal contentWidth READ contentWidth NOTIFY scaleChanged)
    Q_PROPERTY(qreal bottom READ bottom CONSTANT)

    Q_PROPERTY(QColor bgColor MEMBER m_white CONSTANT)
    Q_PROPERTY(QColor navColor MEMBER m_white CONSTANT)
    Q_PROPERTY(QColor black31Color READ black31Color CONSTANT)
    Q_PROPERTY(QColor black34Color READ black34Color CONSTANT)
    Q_PROPERTY(QColor gray77Color READ gray77Color CONSTANT)
    Q_PROPERTY(QColor gray102Color READ gray102Color CONSTANT)
    Q_PROPERTY(QColor gray153Color READ gray153Color CONSTANT)
    Q_PROPERTY(QColor gray186Color READ gray186Color CONSTANT)
    Q_PROPERTY(QColor gray195Color READ gray195Color CONSTANT)
    Q_PROPERTY(QColor gray198Color READ gray198Color CONSTANT)
    Q_PROPERTY(QColor gray204Color READ gray204Color CONSTANT)
    Q_PROPERTY(QColor gray230Color READ gray230Color CONSTANT)
    Q_PROPERTY(QColor gray235Color READ gray235Color CONSTANT)
    Q_PROPERTY(QColor gray238Color READ gray238Color CONSTANT)
    Q_PROPERTY(QColor gray241Color READ gray241Color CONSTANT)
    Q_PROPERTY(QColor gray242Color READ gray242Color CONSTANT)
    Q_PROPERTY(QColor gray244Color READ gray244Color CONSTANT)
    Q_PROPERTY(QColor gray245Color READ gray245Color CONSTANT)
    Q_PROPERTY(QColor gray246Color READ gray246Color CONSTANT)
    Q_PROPERTY(QColor red246Color READ red246Color CONSTANT)
    Q_PROPERTY(QColor red251Color READ red251Color CONSTANT)
    Q_PROPERTY(QColor red252Color READ red252Color CONSTANT)
    Q_PROPERTY(QColor red255Color READ red255Color CONSTANT)
    Q_PROPERTY(QColor blue25Color READ blue25Color CONSTANT)
    Q_PROPERTY(QColor brown70Color READ brown70Color CONSTANT)
    Q_PROPERTY(QColor brown102Color READ brown102Color CONSTANT)
    Q_PROPERTY(QColor yellow206Color READ yellow206Color CONSTANT)
    Q_PROPERTY(QVariantList gradRed READ gradRed CONSTANT)
    Q_PROPERTY(QVariantList gradYellow READ gradYellow CONSTANT)
    Q_PROPERTY(QVariantList gradBlue READ gradBlue CONSTANT)

public:
    static StyleTheme *instance();
    // Called by the QML engine when it needs the singleton; neither argument is used.
    static StyleTheme *create(QQmlEngine *, QJSEngine *);

    qreal designWidth() const { return m_designWidth; }
    // Rescales everything, and a width of 375 also switches phone(), and with it topHeight() and
    // contentWidth().
    void setDesignWidth(qreal width);
    qreal screenWidth() const { return m_screenWidth; }
    // Changes the scale alone: a window of 569 against a design width of 1138 gives 0.5, so w(44)
    // is 22.
    void setScreenWidth(qreal width);
    qreal screenHeight() const { return m_screenHeight; }
    void setScreenHeight(qreal height);
    // The defaults and the setters keep both widths above 0, so the ratio is a positive number.
    qreal scale() const;
    bool phone() const;

    // The scale is read inside C++, so calling w() does not by itself tie a QML binding to
    // scaleChanged; the binding follows a resize when it also reads a property such as scale.
    Q_INVOKABLE qreal w(qreal units) const { return units * scale(); }
    // The same formula as w(), for font sizes. The result is not rounded: 14 units at scale 1.1
    // are 15.4.
    Q_INVOKABLE qreal sp(qreal units) const { return units * scale(); }

    // This and the measures after it are worked out at each call and never stored: at scale 1.5
    // the margin is 19.5.
    qreal margin() const { return w(13); }
    qreal navHegiht() const { return w(44); }
    qreal botHegiht() const { return w(55); }
    // contentWidth() subtracts the same 320 as a literal of its own, so a new width here has to be
    // entered there too.
    qreal rightWidth() const { return w(320); }
    qreal singleMargin() const { return w(220); }
    qreal topHeight() const { return phone() ? 0 : w(5); }
    qreal contentWidth() const;
    // Declared CONSTANT, so bindings would not notice if this began to vary.
    qreal bottom() const { return 0; }

    // In these colours the number in the name is the red channel in decimal: 0x1F is 31 here, and
    // 0xF6 is 246 in red246Color(). The leading FF is the alpha, fully opaque.
    static QColor black31Color() { return QColor::fromRgba(0xFF1F1F1F); }
    static QColor black34Color() { return QColor::fromRgba(0xFF222222); }
    static QColor gray77Color() { return QColor::fromRgba(0xFF4D4D4D); }
    static QColor gray102Color() { return QColor::fromRgba(0xFF666666); }
    static QColor gray153Color() { return QColor::fromRgba(0xFF999999); }
    static QColor gray186Color() { return QColor::fromRgba(0xFFBABABA); }
    static QColor gray195Color() { return QColor::fromRgba(0xFFC3C3C3); }
    static QColor gray198Color() { return QColor::fromRgba(0xFFC6C6C6); }
    static QColor gray204Color() { return QColor::fromRgba(0xFFCCCCCC); }
    static QColor gray230Color() { return QColor::fromRgba(0xFFE6E6E6); }
    static QColor gray235Color() { return QColor::fromRgba(0xFFEBEBEB); }
    static QColor gray238Color() { return QColor::fromRgba(0xFFEEEEEE); }
    static QColor gray241Color() { return QColor::fromRgba(0xFFF1F1F1); }
    static QColor gray242Color() { return QColor::fromRgba(0xFFF2F2F2); }
    static QColor gray244Color() { return QColor::fromRgba(0xFFF4F4F4); }
    static QColor gray245Color() { return QColor::fromRgba(0xFFF5F5F5); }
    static QColor gray246Color() { return QColor::fromRgba(0xFFF6F6F6); }
    static QColor red246Color() { return QColor::fromRgba(0xFFF64A52); }
    static QColor red251Color() { return QColor::fromRgba(0xFFFBE7E6); }
    static QColor red252Color() { return QColor::fromRgba(0xFFFCF4E6); }
    static QColor red255Color() { return QColor::fromRgba(0xFFFFE6E6); }
    // The text styles of family blue_30 carry this value as a literal of their own, as yellow_255
    // does for yellow206Color(); a new shade has to be set in both places.
    static QColor blue25Color() { return QColor::fromRgba(0xFF1967D2); }
    static QColor brown70Color() { return QColor::fromRgba(0xFF463516); }
    static QColor brown102Color() { return QColor::fromRgba(0xFF664816); }
    static QColor yellow206Color() { return QColor::fromRgba(0xFFCEAE66); }
    // The gradients are lists of colours in order, without positions, so whoever draws them places
    // the stops.
    static QVariantList gradRed();
    static QVariantList gradYellow();
    static QVariantList gradBlue();

    // A named style ("font_black_31_14_medium", "nav_title_font"): {"color", "size" (scaled),
    // "weight", "units"}; an empty map for a name the table lacks.
    Q_INVOKABLE QVariantMap textStyle(const QString &name) const;
    // The unscaled entry of the table, for tests.
    struct NamedStyle
    {
        QColor color;
        // In design units, before sp().
        int size;
        // 400 is regular, 500 medium, 600 semi-bold and 700 bold.
        int weight;
    };
    // Static, because the table does not depend on the window. An unknown name gives nothing,
    // which textStyle() turns into its empty map.
    static std::optional<NamedStyle> namedStyle(const QString &name);

signals:
    // Emitted after the new value is stored, so a handler already reads the new scale; a refused
    // or nearly equal value emits nothing.
    void scaleChanged();

private:
    // Private, so that QML takes the one instance from create() rather than making its own.
    explicit StyleTheme(QObject *parent = nullptr);
    // Backs both bgColor and navColor, so the two cannot differ. Both are CONSTANT, so it has to
    // keep its value after construction.
    QColor m_white = Qt::white;
    // Equal to the default screen width, so the scale is 1 until a setter runs, and phone() starts
    // out false.
    qreal m_designWidth = 1138;
    qreal m_screenWidth = 1138;
    // Kept for readers of screenHeight; no measure here is computed from it.
    qreal m_screenHeight = 761;
};
