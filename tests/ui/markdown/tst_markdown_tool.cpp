/*
 * Loads a window with the markdown tool and a plain item that can take the focus away, then clicks
 * toolbar buttons and compares the field's text and cursor position afterwards. A new window is
 * built before a test, and the field is looked up in it; write sets text and selection, tap clicks
 * a button by its object name, and text and cursor read the outcome from the QML properties. These
 * helpers go through the field or the view, so they work between init and cleanup.
 */
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"
#include "text/sample_article.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// In a static build the linker would drop the plugin if nothing referred to it, and the import of
// Vexa in the QML below would fail.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// concat makes a new array and assigns it, since pushing into a var property sends no change
// signal. linkAsked starts as a dash, so a page that was not asked differs from one asked with an
// empty selection.
const QByteArray toolQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 900; height: 700
    property var changes: []
    property string linkAsked: "-"
    Item { objectName: "elsewhere"; width: 10; height: 10 }
    MarkDownToolView {
        objectName: "tool"
        x: 10; y: 10; width: 880; height: 680
        hintText: "请输入文章内容"
        changeCallback: function (text) { changes = changes.concat([text]) }
        onLinkTapped: (selected) => linkAsked = selected
    }
}
)QML";

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
} // namespace

// The body editor as the writer uses it: the toolbar acts on the field's last selection, even
// after the field lost it or its text was replaced by a shorter one.
class TestMarkDownTool : public QObject
{
    Q_OBJECT
    std::unique_ptr<QQuickView> m_view;
    // Owned by the view's item tree: init looks it up, and the pointer dangles once cleanup has
    // reset the view.
    QQuickItem *m_field = nullptr;

    QQuickItem *item(const char *name) { return findItem(m_view->rootObject(), QString::fromLatin1(name)); }
    QString text() const { return m_field->property("text").toString(); }
    int cursor() const { return m_field->property("cursorPosition").toInt(); }
    void focusField()
    {
        m_field->forceActiveFocus();
        QTRY_VERIFY(m_field->hasActiveFocus());
    }
    // The field holds text with the selection from base to extent, as a writer leaves it.
    void write(const QString &value, int base, int extent)
    {
        // select comes last because its positions count in the new text. base may be greater than
        // extent, which leaves the cursor at the front end.
        focusField();
        m_field->setProperty("text", value);
        QMetaObject::invokeMethod(m_field, "select", Q_ARG(int, base), Q_ARG(int, extent));
    }
    void tap(const char *key) { QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centreOf(item(key))); }

private slots:
    void init()
    {
        m_view = showQml(toolQml, {}, QSize(900, 700));
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        m_field = item("markdownField");
        QVERIFY(m_field);
    }
    void cleanup() { m_view.reset(); }

    void toolbarCellsInOrder()
    {
        const QStringList keys = {"bold_button",   "italic_button",  "strikethrough_button", "link_button",
                                  "title1_button", "title2_button",  "title3_button",        "title4_button",
                                  "title5_button", "title6_button",  "listnum_button",       "list_button",
                                  "code_button",   "quote_button",   "separator_button",     "image_button",
                                  "video_button"};
        QQuickItem *bar = item("markdownToolbar");
        // The bar is split into 18 square cells for 17 buttons, so the last one, starting at 16
        // cells, ends one cell short of the bar's right edge.
        const qreal cell = bar->width() / 18;
        QCOMPARE(bar->height(), cell);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QQuickItem *c = findItem(bar, keys.at(i));
            QVERIFY2(c, qPrintable(keys.at(i)));
            QCOMPARE(c->x(), i * cell);
            QCOMPARE(c->width(), cell);
            QCOMPARE(c->height(), cell);
            const QString label = c->property("label").toString();
            const QString icon = c->property("icon").toString();
            if (keys.at(i).startsWith("title"))
                QCOMPARE(label, "H" + keys.at(i).mid(5, 1));
            else
                QVERIFY2(label.isEmpty() && icon.startsWith("ko_md_"), qPrintable(keys.at(i)));
        }
        // The field below is at least twenty lines high.
        QQuickItem *tool = item("tool");
        QVERIFY(tool->implicitHeight() > 20 * m_field->property("font").value<QFont>().pixelSize());
        m_field->setProperty("text", SampleArticle::text());
        saveScreenshot(m_view.get(), "markdown-tool-sample");
    }

    void boldWrapsTheSelectedWord()
    {
        write("hello world", 0, 5);
        tap("bold_button");
        QCOMPARE(text(), QStringLiteral("**hello** world"));
        QCOMPARE(cursor(), 9);
        QCOMPARE(m_view->rootObject()->property("changes").toStringList().constLast(), QStringLiteral("**hello** world"));
    }

    void emptySelectionPutsTheCursorBetweenTheMarkers()
    {
        write("ab", 2, 2);
        tap("bold_button");
        QCOMPARE(text(), QStringLiteral("ab****"));
        QCOMPARE(cursor(), 4);
        QVERIFY(m_field->hasActiveFocus());
        // Works on from the cursor the first tap left at 4: six backticks go in there and the
        // cursor lands after three of them, at 4 + 3 = 7.
        tap("code_button");
        QCOMPARE(text(), QStringLiteral("ab**``````**"));
        QCOMPARE(cursor(), 7);
    }

    void backwardsSelectionSurvivesLosingTheFocus()
    {
        write("l1\nl2", 5, 0);
        item("elsewhere")->forceActiveFocus();
        QTRY_VERIFY(!m_field->hasActiveFocus());
        // The selection ran from 5 down to 0, yet both lines get their prefix; 5 characters plus
        // two prefixes of 2 put the cursor at 9, the end of the text.
        tap("quote_button");
        QCOMPARE(text(), QStringLiteral("> l1\n> l2"));
        QCOMPARE(cursor(), 9);
    }

    // The body replaced by a shorter text (the sample article, a restored draft) while the
    // field had no focus: the remembered selection lies past its end.
    void selectionPastAShorterText()
    {
        write("0123456789", 8, 10);
        item("elsewhere")->forceActiveFocus();
        QTRY_VERIFY(!m_field->hasActiveFocus());
        m_field->setProperty("text", QStringLiteral("abc"));
        tap("title2_button");
        // Both ends, 8 and 10, fall back to the length 3, so the prefix is appended and the cursor
        // ends at 3 + 3 = 6.
        QCOMPARE(text(), QStringLiteral("abc## "));
        QCOMPARE(cursor(), 6);
    }

    void wholeCharactersOnly()
    {
        const QString smile = QString::fromUtf8("\U0001F600");
        write("你好" + smile, 0, 3); // ends inside the pair
        tap("strikethrough_button");
        // QString counts UTF-16 units: the two Chinese characters take 0 and 1, the smile 2 and 3.
        // An end at 3 moves back to 2, which keeps the pair whole and puts the cursor at 2 + 2 +
        // 2.
        QCOMPARE(text(), "~~你好~~" + smile);
        QCOMPARE(cursor(), 6);
    }

    void linkAsksThePageAndInsertsWhatComesBack()
    {
        write("see here", 4, 8);
        tap("link_button");
        QCOMPARE(m_view->rootObject()->property("linkAsked").toString(), QStringLiteral("here"));
        QCOMPARE(text(), QStringLiteral("see here"));
        QQuickItem *tool = item("tool");
        QVariant applied;
        QMetaObject::invokeMethod(tool, "apply", Q_RETURN_ARG(QVariant, applied), Q_ARG(QVariant, "link_button"),
                                  Q_ARG(QVariant, "here"), Q_ARG(QVariant, ""));
        QVERIFY(!applied.toBool());
        QCOMPARE(text(), QStringLiteral("see here"));
        QMetaObject::invokeMethod(tool, "apply", Q_RETURN_ARG(QVariant, applied), Q_ARG(QVariant, "link_button"),
                                  Q_ARG(QVariant, "here"), Q_ARG(QVariant, "https://a.example"));
        QVERIFY(applied.toBool());
        QCOMPARE(text(), QStringLiteral("see [here](https://a.example)"));
        // 4 characters before the link, 6 for the bracketed word and 19 for the 17-character
        // address in its parentheses make 29.
        QCOMPARE(cursor(), 29);
    }
};

QTEST_MAIN(TestMarkDownTool)
#include "tst_markdown_tool.moc"
