/*
 * Each test builds a small QML scene from a string, hands it named values such as spanText, and
 * then reads item properties, sends mouse clicks or counts pixels in a grabbed window. One client
 * fixture serves the whole run. For that time the process-wide URL opener is swapped for a
 * recorder, so a click on a link ends in m_opened and starts no browser. That list is emptied
 * before each test function and data row, which lets a test compare it with exact contents.
 */
#include "client_fixture.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The snippets below import Vexa by name only. This reference keeps a statically linked QML plugin
// in the executable, where the linker could otherwise drop it and the import would fail.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// A content span over a row with a tap of its own, as comment rows put them.
const QByteArray rowQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 600; height: 300
    property int rowTaps: 0
    property int extraTaps: 0
    MouseArea { anchors.fill: parent; onClicked: parent.rowTaps++ }
    ContentSpan {
        objectName: "span"
        x: 20; y: 20
        width: 500
        text: spanText
        extraSpan: spanExtra
        isCopy: spanCopy
        onExtraSpanActivated: parent.extraTaps++
    }
}
)QML";

// Two items of one kind, side by side in a column, to compare how they lay out.
QByteArray pairQml(const QByteArray &element)
{
    // The element name is pasted in as QML source, so it has to be a type one of the two imports
    // provides. No width is given, which leaves both items at their implicit widths for
    // comparison.
    return "import QtQuick\nimport Vexa\nColumn {\n"
           "    " + element + " { objectName: \"first\"; text: firstText }\n"
           "    " + element + " { objectName: \"second\"; text: secondText }\n}\n";
}

// Turns a position inside an item into window coordinates, rounded to whole pixels, because
// QTest::mouseClick on a window takes its point relative to that window.
QPoint scenePoint(QQuickItem *item, qreal x, qreal y)
{
    return item->mapToScene(QPointF(x, y)).toPoint();
}

// How many pixels of the area are close to the colour.
int pixelsNear(const QImage &image, const QRect &area, QColor colour)
{
    int count = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops: an area 120 wide and 21 tall gives 2520 pixels.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences are added and must stay below 60. Against (31, 31,
            // 31), a pixel of (25, 25, 25) differs by 18 and counts, while (51, 51, 51) differs by
            // exactly 60 and does not. Glyph edges blended far towards the background therefore
            // drop out.
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 60)
                ++count;
        }
    }
    return count;
}
} // namespace

// The content span and the plain styled text, rendered headless: stored texts shown as stored,
// lines on the forced strut, links that open only through the safe opener.
class TestContentSpan : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Addresses handed to the opener since the current test function or data row began, in order
    // of arrival.
    QStringList m_opened;

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        // The lambda captures this test object and stays installed between tests, so
        // cleanupTestCase has to take it out again. It reports success for each address without
        // opening anything.
        UiUtils::instance()->setUrlOpener([this](const QUrl &url) {
            m_opened << url.toString();
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The recorder points at this object, so it is removed before the object can go away.
        UiUtils::instance()->setUrlOpener({});
        m_client.reset();
    }
    // Qt Test calls this before each data row as well as each function, so a count of 1 in a later
    // row never includes links from an earlier one.
    void init() { m_opened.clear(); }

    // The first text of each pair holds more blanks than the second and must take more room;
    // markup is shown as its characters, so it is wider than the text it would have made.
    void storedBlanksTakeRoom_data()
    {
        // The column types must match those named in the QFETCH calls, or the test aborts when it
        // fetches them.
        QTest::addColumn<QByteArray>("element");
        QTest::addColumn<QString>("wider");
        QTest::addColumn<QString>("narrower");
        // Four rows for each of the two elements, plus the one after the loop, make nine. The name
        // pointer refers to the loop's own copy of the element and is used only within that pass.
        for (const QByteArray element : {QByteArray("ContentSpan"), QByteArray("StyledText")}) {
            const char *name = element.constData();
            QTest::addRow("%s: two blanks", name) << element << "a  b" << "a b";
            QTest::addRow("%s: leading blanks", name) << element << "   a" << "a";
            QTest::addRow("%s: a tab", name) << element << "a\tb" << "a b";
            // Shown literally this is eight characters; read as markup it would be a single bold
            // letter.
            QTest::addRow("%s: markup", name) << element << "<b>a</b>" << "a";
        }
        QTest::addRow("ContentSpan: character reference") << QByteArray("ContentSpan") << "&lt;" << "<";
    }
    void storedBlanksTakeRoom()
    {
        QFETCH(QByteArray, element);
        QFETCH(QString, wider);
        QFETCH(QString, narrower);
        auto view = showQml(pairQml(element), {{"firstText", wider}, {"secondText", narrower}});
        QQuickItem *first = findItem(view->rootObject(), "first");
        QQuickItem *second = findItem(view->rootObject(), "second");
        QVERIFY(first && second);
        // Layout may finish after the view is created, and a width of 0 here would let the
        // comparison below pass without proving anything.
        QTRY_VERIFY(second->implicitWidth() > 0);
        // The extra pixel keeps rounding from passing as a difference. If "a  b" were collapsed to
        // "a b", both widths would be equal and this would fail.
        QVERIFY2(first->implicitWidth() > second->implicitWidth() + 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(first->implicitWidth()).arg(second->implicitWidth())));
    }

    // Pages convert stored titles and comments before drawing them.
    void convertsFromQml()
    {
        const QByteArray qml = "import QtQuick\nimport Vexa\n"
                               "Item { property string converted: Utils.convertEmojiAndHtml(stored) }\n";
        // After C++ escaping the stored text has two backslashes before the first u4E2D and one
        // before the second. The doubled form becomes 中, the single form must stay as it is, and
        // the named and numeric references turn into <b> and the emoji.
        auto view = showQml(qml, {{"stored", QStringLiteral("&lt;b&gt; \\\\u4E2D &#x1F600; \\u4E2D")}});
        QCOMPARE(view->rootObject()->property("converted").toString(),
                 QStringLiteral("<b> 中 ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" \\u4E2D"));
    }

    // Every line is 1.5 times the text's size tall, at any window scale; a long line wraps
    // within the width and keeps that height per line.
    void lineHeightApplied_data()
    {
        QTest::addColumn<QVariant>("style");
        QTest::addColumn<qreal>("units");
        QTest::addColumn<qreal>("screenWidth");
        // An invalid QVariant reaches QML as undefined, so this row checks the size used when no
        // style is given.
        QTest::newRow("default style") << QVariant() << 14.0 << 1138.0;
        QTest::newRow("named comment style") << QVariant("font_black_31_17") << 17.0 << 1138.0;
        QTest::newRow("style map, wider window") << QVariant(QVariantMap{{"units", 20}, {"color", "#666666"}}) << 20.0
                                                  << 1707.0;
    }
    void lineHeightApplied()
    {
        QFETCH(QVariant, style);
        QFETCH(qreal, units);
        QFETCH(qreal, screenWidth);
        StyleTheme *theme = StyleTheme::instance();
        const qreal oldWidth = theme->screenWidth();
        // The theme is a singleton shared with the other tests. A failed QVERIFY returns from the
        // function at once, and the guard puts the width back in that case too.
        const auto restore = qScopeGuard([&] { theme->setScreenWidth(oldWidth); });
        const QByteArray qml = R"QML(
import QtQuick
import Vexa
Column {
    ContentSpan { objectName: "lines"; text: "one\ntwo\nthree"; style: spanStyle }
    ContentSpan {
        objectName: "wrapped"; width: 160; style: spanStyle
        text: "a long line of many words that cannot fit in a narrow column and so wraps"
    }
}
)QML";
        auto view = showQml(qml, {{"spanStyle", style}}, QSize(600, 600));
        QQuickItem *lines = findItem(view->rootObject(), "lines");
        QQuickItem *wrapped = findItem(view->rootObject(), "wrapped");
        QVERIFY(lines && wrapped);

        // The starting width is checked first, then the row's. The second pass changes the theme
        // under a live view, so the spans must lay themselves out again rather than only start out
        // right.
        for (qreal width : {theme->screenWidth(), screenWidth}) {
            theme->setScreenWidth(width);
            // Computed after the width is set, since sp() follows the window scale. If sp(14)
            // gives 14, a line is 21 and the three lines together 63.
            const qreal line = 1.5 * theme->sp(units);
            QTRY_VERIFY(qAbs(lines->property("lineHeight").toReal() - line) < 0.01);
            QTRY_VERIFY2(qAbs(lines->implicitHeight() - 3 * line) < 1.5,
                         qPrintable(QStringLiteral("%1 for lines of %2").arg(lines->implicitHeight()).arg(line)));

            QQuickItem *text = findItem(wrapped, "contentSpanText");
            const qreal height = wrapped->implicitHeight();
            // The number of lines is not known beforehand, so it is derived from the height and
            // then checked. With lines of 21, a height of 84.6 gives 4 and is 0.6 off, which
            // passes; a height of 90 also gives 4 but is 6 off and fails.
            const int count = qRound(height / line);
            // Without this lower bound, text that never wrapped would pass the height check as one
            // correct line.
            QVERIFY2(count >= 3, qPrintable(QStringLiteral("%1 lines").arg(count)));
            QVERIFY(qAbs(height - count * line) < 1.5);
            QVERIFY(text->property("contentWidth").toReal() <= 160.5);
        }
    }

    // A badge before the first line gets room of its own and sits in the middle of that line.
    void leadingItemTakesRoom()
    {
        const QByteArray qml = R"QML(
import QtQuick
import Vexa
Column {
    ContentSpan { objectName: "bare"; text: "置顶的评论" }
    ContentSpan {
        objectName: "badged"; text: "置顶的评论"; leadingSpacing: 5
        leadingItem: Component { Rectangle { width: 30; height: 12; color: "red" } }
    }
}
)QML";
        auto view = showQml(qml);
        QQuickItem *bare = findItem(view->rootObject(), "bare");
        QQuickItem *badged = findItem(view->rootObject(), "badged");
        QQuickItem *leading = findItem(badged, "contentSpanLeading");
        QVERIFY(bare && badged && leading);
        // The 35 is the badge's width of 30 plus the leadingSpacing of 5. Neither span has a set
        // width, so both keep the text on one line and differ only by the badge.
        QTRY_VERIFY(qAbs(badged->implicitWidth() - bare->implicitWidth() - 35) < 1);
        // The badge is 12 tall, less than the line, and must not stretch it.
        QCOMPARE(badged->implicitHeight(), bare->implicitHeight());
        const qreal line = badged->property("lineHeight").toReal();
        // Compares the centres: in a line of 21, a badge 12 tall has to start at about 4.5.
        QVERIFY(qAbs(leading->y() + leading->height() / 2 - line / 2) < 0.5);
    }

    // A tap on one of the text's addresses goes to the safe opener and nowhere else; markup in
    // the text is no link; a tap away from links is the row's; the extra run is the caller's.
    void tapsGoOnlyToSafeRoutes_data()
    {
        QTest::addColumn<bool>("copyable");
        QTest::newRow("plain") << false;
        QTest::newRow("copyable") << true;
    }
    void tapsGoOnlyToSafeRoutes()
    {
        QFETCH(bool, copyable);
        // One plain address and one written anchor share a line, so the same height serves for
        // both clicks and only x decides which is hit.
        const QString text = QStringLiteral("https://ok.example/p?q=1 <a href=\"file:///etc/passwd\">local</a>");
        auto view = showQml(rowQml, {{"spanText", text}, {"spanExtra", QVariant()}, {"spanCopy", copyable}});
        // Clicks are sent to the window itself, so it has to be on screen before the first one.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QObject *root = view->rootObject();
        QQuickItem *span = findItem(view->rootObject(), "span");
        const qreal middle = span->property("lineHeight").toReal() / 2;

        // Four pixels in from the left falls on the first characters of the address.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, scenePoint(span, 4, middle));
        QTRY_COMPARE(m_opened, QStringList{"https://ok.example/p?q=1"});
        // A tap that opened a link must not also fall through to the MouseArea lying under the
        // span.
        QCOMPARE(root->property("rowTaps").toInt(), 0);

        // The written anchor is text: a tap on it opens nothing, and is the row's when the text
        // cannot be selected.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, scenePoint(span, span->implicitWidth() - 10, middle));
        // A copyable text may keep the click for selecting, so the row's count is only checked for
        // the plain one. Waiting for it also shows that the click was handled before the opened
        // list is looked at again.
        if (!copyable)
            QTRY_COMPARE(root->property("rowTaps").toInt(), 1);
        QCOMPARE(m_opened.size(), 1);
        saveScreenshot(view.get(), copyable ? "content-span-copyable" : "content-span-plain");
    }
    void extraRunIsTheCallers()
    {
        // This run is drawn ahead of the text, so the click near the left edge hits it and the one
        // near the right edge hits the address.
        const QVariantMap extra{{"text", QStringLiteral("@某人：")}, {"style", "font_black_31_15_medium"}};
        auto view = showQml(rowQml, {{"spanText", QStringLiteral("https://ok.example/r")}, {"spanExtra", extra},
                                     {"spanCopy", false}});
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QObject *root = view->rootObject();
        QQuickItem *span = findItem(view->rootObject(), "span");
        const qreal middle = span->property("lineHeight").toReal() / 2;
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, scenePoint(span, 4, middle));
        QTRY_COMPARE(root->property("extraTaps").toInt(), 1);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(root->property("rowTaps").toInt(), 0);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, scenePoint(span, span->implicitWidth() - 4, middle));
        QTRY_COMPARE(m_opened, QStringList{"https://ok.example/r"});
        // Checked again after the second click, to show that a tap on the address does not count
        // as one on the run as well.
        QCOMPARE(root->property("extraTaps").toInt(), 1);
    }

    // The copy menu puts the selection on the clipboard exactly as stored; line breaks made lines.
    void copyMenuCopiesAsStored()
    {
        // Leading, doubled and trailing blanks, a tab and an empty line are all here, because
        // these are what whitespace collapsing would lose. The two line breaks make three lines,
        // the middle one empty.
        const QString stored = QStringLiteral("  账号：vexa  密码：a b\tc\n\n    第三行 https://ok.example/p ");
        auto view = showQml(rowQml, {{"spanText", stored}, {"spanExtra", QVariant()}, {"spanCopy", true}});
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *span = findItem(view->rootObject(), "span");
        QQuickItem *edit = findItem(span, "contentSpanText");
        // A known value goes in first, so that text left on the clipboard earlier cannot satisfy
        // the final comparison.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        const QPoint inside = scenePoint(span, 30, span->property("lineHeight").toReal() / 2);
        QTest::mouseClick(view.get(), Qt::RightButton, {}, inside);
        QQuickItem *copy = nullptr;
        // The assignment sits inside the retried condition, so the lookup is repeated until the
        // menu exists. It starts from the window's content item because a popup need not be a
        // child of the root object.
        QTRY_VERIFY((copy = findItem(view->contentItem(), "contentSpanCopy")) && copy->isVisible());
        QVERIFY(!copy->isEnabled()); // nothing selected yet
        QQuickItem *selectAll = findItem(view->contentItem(), "contentSpanSelectAll");
        // Until the entry has been laid out its height is 0, and the click below would land on its
        // top edge.
        QTRY_VERIFY(selectAll->height() > 0);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, scenePoint(selectAll, 10, selectAll->height() / 2));
        // Only the lengths are compared here; the characters themselves are checked on the
        // clipboard.
        QTRY_COMPARE(edit->property("selectedText").toString().size(), stored.size());

        // The second right click must leave the selection alone: the copy entry, disabled before,
        // now has to be enabled.
        QTest::mouseClick(view.get(), Qt::RightButton, {}, inside);
        QTRY_VERIFY(copy->isVisible() && copy->isEnabled());
        saveScreenshot(view.get(), "content-span-copy-menu");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, scenePoint(copy, 10, copy->height() / 2));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), stored);
        QVERIFY(qAbs(span->implicitHeight() - 3 * span->property("lineHeight").toReal()) < 1.5);
    }

    // A few spans as pages draw them: links blue, text near-black, the badge before its line.
    void spansLookFinished()
    {
        const QByteArray qml = R"QML(
import QtQuick
import Vexa
Rectangle {
    width: 520; height: 520; color: "white"
    Column {
        x: 20; y: 20; width: 480; spacing: 14
        ContentSpan { objectName: "linkFirst"; width: parent.width; text: "https://vexa.example/notes 详见更新说明，  两个空格也保留。" }
        ContentSpan {
            width: parent.width
            style: "font_black_31_17"; lightStyle: "font_blue_30_17"
            text: "置顶评论：第一行写得很长很长，需要折行才能放下，看看行高是否一致，链接 http://vexa.example/a/b?c=d 也在中间。"
            leadingItem: Component {
                Rectangle {
                    width: pinned.implicitWidth + StyleTheme.w(10); height: StyleTheme.w(16); radius: StyleTheme.w(3)
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: StyleTheme.gradBlue[0] }
                        GradientStop { position: 1; color: StyleTheme.gradBlue[1] }
                    }
                    StyledText { id: pinned; anchors.centerIn: parent; textStyle: "font_white_255_9"; text: Utils.txt("zd") }
                }
            }
        }
        Rectangle {
            width: parent.width; height: reply.height + 24; radius: 5; color: StyleTheme.gray245Color
            ContentSpan {
                id: reply
                x: 12; y: 12; width: parent.width - 24
                style: "font_gray_102_15"; lightStyle: "font_blue_30_15"
                extraSpan: ({ text: "@读者：", style: "font_black_31_15_medium" })
                text: "回复里的地址 https://vexa.example/r 和\t制表符"
            }
        }
        ContentSpan {
            width: parent.width
            style: "font_gray_153_14"; isCopy: true
            text: "可复制的回答：\n    第一步，缩进四格；\n    第二步，  两个空格。\nhttps://vexa.example/help"
        }
        ContentSpan { width: parent.width; text: "https://vexa.example/a/very/long/address/that/does/not/fit/on/one/line/at/all/and/keeps/going/on?x=1" }
    }
}
)QML";
        auto view = showQml(qml, {}, QSize(520, 520));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *linkFirst = findItem(view->rootObject(), "linkFirst");
        QTRY_VERIFY(linkFirst && linkFirst->implicitWidth() > 0);
        // The pixels are counted in this one image, so all three colour checks look at the same
        // frame.
        const QImage shot = view->grabWindow();
        saveScreenshot(view.get(), "content-spans");
        // Covers the first 120 pixels of the first line, which hold nothing but the address. That
        // is why the near-black count there can be required to be exactly 0.
        const QRect firstLine = QRectF(linkFirst->mapToScene(QPointF(0, 0)),
                                       QSizeF(120, linkFirst->property("lineHeight").toReal()))
                                    .toRect();
        QVERIFY2(pixelsNear(shot, firstLine, StyleTheme::blue25Color()) > 20, "the link is not blue");
        QCOMPARE(pixelsNear(shot, firstLine, StyleTheme::black31Color()), 0);
        // Moves the same rectangle to the end of the line, stopping 10 pixels short of it. With an
        // implicit width of 400 it spans 270 to 390, where only ordinary text is drawn.
        const QRect plainPart = firstLine.translated(int(linkFirst->implicitWidth()) - 130, 0);
        QVERIFY2(pixelsNear(shot, plainPart, StyleTheme::black31Color()) > 20, "the text is not near-black");
    }
};

// Creates the application object and runs the private slots. The class carries Q_OBJECT inside a
// .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestContentSpan)
#include "tst_content_span.moc"
