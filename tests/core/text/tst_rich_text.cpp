/*
 * Checks how stored text turns into what a text item draws. convertEmojiAndHtml() is tested for
 * decoding references and escapes, getContentSpan() for cutting text into plain and link runs, and
 * toHtml() for rendering those runs. Most rendering checks load the HTML into a QTextDocument and
 * read back characters, anchors, formats or sizes, so they judge the drawn result and not the
 * exact markup. The last test covers taps: activate() hands an address to the opener just when it
 * belongs to the text.
 */
#include "text/rich_text.h"

#include <QTest>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>

using Utils::ContentSpan;
using Utils::ContentSpanOptions;

namespace {
// Runs written as "text" for plain ones and "[text]" for links, so a table row shows the cut.
QStringList described(const ContentSpan &span)
{
    // A link whose address differs from its visible text is spelled out in words, so it can never
    // equal an expected "[text]" entry and the failure shows both values.
    QStringList out;
    for (const Utils::ContentRun &run : span.runs) {
        if (run.isLink() && run.link != run.text)
            out << QStringLiteral("link %1 shows %2").arg(run.link, run.text);
        out << (run.isLink() ? QLatin1Char('[') + run.text + QLatin1Char(']') : run.text);
    }
    return out;
}

// What the interface's text item makes of the rich text: its characters and its anchors.
struct Drawn
{
    // toPlainText() returns no-break spaces as ordinary blanks and line separators as line breaks,
    // so this field shows which characters are drawn but not how they are kept.
    QString text;
    QStringList anchors;
};

// Loads the HTML as a text item would, then walks the fragments of each block to collect link
// targets in reading order.
Drawn drawn(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    Drawn out{doc.toPlainText(), {}};
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                out.anchors << it.fragment().charFormat().anchorHref();
    // One link can be split over several fragments and would then be listed more than once. The
    // price is that two separate links to the same address also count as one.
    out.anchors.removeDuplicates();
    return out;
}
} // namespace

class TestRichText : public QObject
{
    Q_OBJECT
private slots:
    void convert_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // A single backslash character; the rows join two of them to form the stored escape, which
        // keeps the number of backslashes visible.
        const QString bs = QStringLiteral("\\");
        QTest::newRow("less-than") << "&lt;b&gt; &amp; &quot;" << "<b> & \"";
        // Decoding "&amp;" yields "&lt;", which must not be decoded again into "<".
        QTest::newRow("one pass only") << "&amp;lt;" << "&lt;";
        // Decimal, hexadecimal with either case of x and of the digits, and a number without its
        // closing semicolon all decode.
        QTest::newRow("numeric") << "&#20013;&#x4E2D;&#X4e2d;&#65" << QStringLiteral("中中中A");
        QTest::newRow("two code points") << "&NotEqualTilde;" << QString::fromUcs4(U"\u2242\u0338");
        QTest::newRow("legacy name without semicolon") << "&copy 2024" << QStringLiteral("© 2024");
        // The name "notit" is unknown, so the longest known name at its start, "not", is decoded
        // and the rest "it;" stays.
        QTest::newRow("longest legacy prefix") << "&notit;" << QStringLiteral("¬it;");
        QTest::newRow("unknown names stay") << "&nosuchname; a & b &#; &#x;" << "&nosuchname; a & b &#; &#x;";
        // Zero, a lone surrogate and a number beyond Unicode each become one replacement
        // character, hence three of them; nothing is dropped and the overflow must not wrap to
        // some other character.
        QTest::newRow("numbers naming no character") << "&#0;&#xD800;&#99999999999999;"
                                                     << QString(3, QChar(0xFFFD));
        QTest::newRow("two backslashes") << bs + bs + "u4E2D" << QStringLiteral("中");
        QTest::newRow("one backslash stays") << bs + "u4E2D" << bs + "u4E2D";
        QTest::newRow("not four hex digits") << bs + bs + "u4E2G" << bs + bs + "u4E2G";
        // Each escape gives one UTF-16 half, and the two halves side by side form a single
        // character.
        QTest::newRow("surrogate pair") << bs + bs + "uD83D" + bs + bs + "uDE00" << QString::fromUcs4(U"\U0001F600");
        // The two references first become backslashes, which completes an escape that the second
        // step then decodes. With the steps swapped the escape would stay in the text.
        QTest::newRow("references before escapes") << "&#92;&#92;u4E2D" << QStringLiteral("中");
        QTest::newRow("plain text") << QStringLiteral("普通的文字") << QStringLiteral("普通的文字");
    }
    void convert()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(Utils::convertEmojiAndHtml(stored), shown);
    }

    void runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("runs");
        // The comma after the address ends the link and opens the next plain run, so no character
        // is lost between runs.
        QTest::newRow("address then comma")
            << "see https://example.com/a?b=1, then more"
            << QStringList{"see ", "[https://example.com/a?b=1]", ", then more"};
        QTest::newRow("address first") << "https://a.example/c starts"
                                       << QStringList{"[https://a.example/c]", " starts"};
        QTest::newRow("no address") << "no address here" << QStringList{"no address here"};
        // Empty text still gives one empty run, so code that reads the first run finds one.
        QTest::newRow("empty") << "" << QStringList{""};
        QTest::newRow("two schemes, full stop after")
            << "ftp://files.example.org and http://x.example/z."
            << QStringList{"[ftp://files.example.org]", " and ", "[http://x.example/z]", "."};
        // A host must contain a dot to count as an address; otherwise the text stays a single
        // plain run.
        QTest::newRow("host without a dot") << "http://localhost/x" << QStringList{"http://localhost/x"};
        QTest::newRow("other schemes are no links")
            << "javascript://evil.example/x file:///etc/passwd mailto:a@b.example"
            << QStringList{"javascript://evil.example/x file:///etc/passwd mailto:a@b.example"};
        // A double quote ends the address, so it cannot reach into the markup's quoted attribute.
        QTest::newRow("address ends at a quote")
            << "x https://ok.example/p?q=\"1\"" << QStringList{"x ", "[https://ok.example/p?q=]", "\"1\""};
    }
    void runs()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, runs);
        const ContentSpan span = Utils::getContentSpan(text);
        QCOMPARE(described(span), runs);
        for (const Utils::ContentRun &run : span.runs) {
            // These are the default options: size 14 for both kinds of run, with the colour
            // telling links from plain text.
            QCOMPARE(run.style.fontSize, 14.0);
            QCOMPARE(run.style.color, run.isLink() ? 0xFF1967D2u : 0xFF1F1F1Fu);
        }
    }

    void extraRunAndCopy()
    {
        ContentSpanOptions options;
        options.style = {12, 0xFF000000};
        options.lightStyle = {12, 0xFF0000FF};
        // The middle field, the link, is empty: this run has its own size, colour and weight but
        // no address.
        options.extraSpan = Utils::ContentRun{QStringLiteral("@someone："), {}, {15, 0xFFFF0000, 500}};

        const ContentSpan shown = Utils::getContentSpan(QStringLiteral("hi http://a.example"), options);
        QVERIFY(!shown.selectable);
        QCOMPARE(shown.extra.text, QStringLiteral("@someone："));
        QCOMPARE(shown.runs.at(0).style.color, 0xFF000000u);
        QCOMPARE(shown.runs.at(1).style.color, 0xFF0000FFu);
        const Drawn drawnShown = drawn(shown.toHtml());
        QCOMPARE(drawnShown.text, QStringLiteral("@someone：hi http://a.example"));
        // The extra run answers taps through its own anchor, which names no address.
        QCOMPARE(drawnShown.anchors, (QStringList{ContentSpan::extraAnchor, "http://a.example"}));

        // The extra run keeps its own size and weight.
        QTextDocument doc;
        // The unit multiplies the run's own size of 15, giving 30 pixels, and not the 12 of the
        // surrounding text.
        doc.setHtml(shown.toHtml(2.0));
        const QTextCharFormat extraFormat = doc.begin().begin().fragment().charFormat();
        QCOMPARE(extraFormat.font().pixelSize(), 30);
        QCOMPARE(extraFormat.fontWeight(), 500);
        // Colours are written with alpha first, so 0xFFFF0000 is opaque red.
        QCOMPARE(extraFormat.foreground().color(), QColor(0xFF, 0, 0));

        // Copyable text leaves the extra run out.
        options.isCopy = true;
        // The options still hold the extra run from above; its absence in the result comes from
        // isCopy alone.
        const ContentSpan copied = Utils::getContentSpan(QStringLiteral("hi http://a.example"), options);
        QVERIFY(copied.selectable);
        QVERIFY(copied.extra.text.isEmpty());
        QCOMPARE(drawn(copied.toHtml()).text, QStringLiteral("hi http://a.example"));
    }

    // The drawn text shows every character as stored (blanks, tabs and line breaks included) and
    // its only anchors are the text's own web addresses, whatever markup the stored text carries.
    void drawnText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("anchors");
        QTest::newRow("markup stays text")
            << "<a href=\"javascript:alert(1)\">x</a> <b>bold</b> & https://ok.example/p"
            << "<a href=\"javascript:alert(1)\">x</a> <b>bold</b> & https://ok.example/p"
            << QStringList{"https://ok.example/p"};
        // The single quote ends the address after "b=", and the markup that follows is drawn as
        // text without becoming an anchor.
        QTest::newRow("quote in an address")
            << "go https://ok.example/a?b='c'\"><a href=\"file:///x\">y</a>"
            << "go https://ok.example/a?b='c'\"><a href=\"file:///x\">y</a>" << QStringList{"https://ok.example/a?b="};
        // Cutting into runs does not decode references; that is the job of convertEmojiAndHtml(),
        // so these must come out letter for letter.
        QTest::newRow("entity-like text stays") << "&amp; &lt;b&gt; &#60;" << "&amp; &lt;b&gt; &#60;" << QStringList{};
        QTest::newRow("line breaks kept") << "one\ntwo http://a.example/x&y=1" << "one\ntwo http://a.example/x&y=1"
                                          << QStringList{"http://a.example/x&y=1"};
        QTest::newRow("two blanks") << "a  b" << "a  b" << QStringList{};
        QTest::newRow("leading and trailing blanks") << "   indented  " << "   indented  " << QStringList{};
        QTest::newRow("tabs") << "\tone\t\ttwo" << "\tone\t\ttwo" << QStringList{};
        QTest::newRow("blank lines") << "one\n\n\n  two\n" << "one\n\n\n  two\n" << QStringList{};
        QTest::newRow("blanks around a link") << "  x  https://ok.example/p  y"
                                              << "  x  https://ok.example/p  y" << QStringList{"https://ok.example/p"};
        // Both "\r\n" and a lone "\r" are drawn as one line break, the one case here where shown
        // differs from the stored text.
        QTest::newRow("other platforms' line ends") << "one\r\ntwo\rthree" << "one\ntwo\nthree" << QStringList{};
        QTest::newRow("no address") << "just & text <i>" << "just & text <i>" << QStringList{};
        // Markers such as %1 are what QString::arg() replaces, so HTML filled in by repeated arg()
        // calls would garble this row.
        QTest::newRow("argument markers") << "50% off %1 %2 %4 https://ok.example/%1"
                                          << "50% off %1 %2 %4 https://ok.example/%1"
                                          << QStringList{"https://ok.example/%1"};
    }
    void drawnText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QStringList, anchors);
        const Drawn result = drawn(Utils::getContentSpan(text).toHtml());
        QCOMPARE(result.text, shown);
        QCOMPARE(result.anchors, anchors);
    }

    // Kept blanks change the laid-out width, and a long line still wraps at the given width.
    void blanksTakeRoomAndLinesWrap()
    {
        // Measures the width without a wrap limit and without margin, so differences come from the
        // text alone. This complements drawn(), whose plain text cannot tell whether a tab or
        // blank takes up room.
        const auto idealWidth = [](const QString &text) {
            QTextDocument doc;
            doc.setDocumentMargin(0);
            doc.setHtml(Utils::getContentSpan(text).toHtml());
            return doc.idealWidth();
        };
        QVERIFY(idealWidth(QStringLiteral("a  b")) > idealWidth(QStringLiteral("a b")));
        QVERIFY(idealWidth(QStringLiteral("  a")) > idealWidth(QStringLiteral("a")));
        QVERIFY(idealWidth(QStringLiteral("\ta")) > idealWidth(QStringLiteral("a")));

        QTextDocument doc;
        doc.setDocumentMargin(0);
        // The runs of 40 letters offer no blank to break at, so fitting them into 120 pixels needs
        // breaks inside a word.
        doc.setHtml(Utils::getContentSpan(QString(40, QLatin1Char('w')) + QStringLiteral("  word  ") + QString(40, QLatin1Char('x')))
                        .toHtml());
        doc.setTextWidth(120);
        // The half pixel allows for fractional glyph widths.
        QVERIFY2(doc.documentLayout()->blockBoundingRect(doc.begin()).width() <= 120.5, "a long line overflows");
        QVERIFY2(doc.begin().layout()->lineCount() >= 6, "a long line is not wrapped");
    }

    // Every line takes the forced strut, 1.5 times the text's size, whatever the runs' sizes;
    // the first line leaves room for a leading picture.
    void lineHeight_data()
    {
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("unit");
        QTest::addColumn<double>("indent");
        QTest::newRow("default size") << 14.0 << 1.0 << 0.0;
        QTest::newRow("comment size, scaled window") << 17.0 << 1.5 << 0.0;
        // Here the pixel size is rounded, 14 * 1.37 = 19.18 to 19, but the line height is not: 1.5
        // * 19.18 = 28.77. Deriving it from the rounded size would give 28.5 and miss the
        // tolerance of 0.01 below.
        QTest::newRow("window scaled by a fraction") << 14.0 << 1.37 << 0.0;
        QTest::newRow("room for a badge") << 15.0 << 1.0 << 30.0;
    }
    void lineHeight()
    {
        QFETCH(double, fontSize);
        QFETCH(double, unit);
        QFETCH(double, indent);
        ContentSpanOptions options;
        options.style.fontSize = fontSize;
        options.lightStyle.fontSize = 2 * fontSize; // a bigger link does not make its line taller
        // Two line breaks make three lines, which the total height below relies on: at the default
        // size 3 * 21 = 63.
        const ContentSpan span = Utils::getContentSpan(QStringLiteral("one https://ok.example/p\ntwo\nthree"), options);
        QCOMPARE(span.lineHeight(unit), 1.5 * fontSize * unit);

        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setHtml(span.toHtml(unit, indent));
        const QTextBlockFormat format = doc.begin().blockFormat();
        QCOMPARE(format.lineHeightType(), int(QTextBlockFormat::FixedHeight));
        // The numbers travel through the HTML as text, so they are compared with a small
        // tolerance.
        QVERIFY(qAbs(format.lineHeight() - 1.5 * fontSize * unit) < 0.01);
        QVERIFY(qAbs(format.textIndent() - indent) < 0.01);
        QVERIFY(qAbs(doc.size().height() - 3 * 1.5 * fontSize * unit) < 1.0);
        QCOMPARE(doc.begin().begin().fragment().charFormat().font().pixelSize(), qRound(fontSize * unit));
    }

    // A tap opens only the text's own addresses, and only through the opener it is given.
    void activate()
    {
        const ContentSpan span = Utils::getContentSpan(QStringLiteral("a https://ok.example/p b"));
        QStringList opened;
        // Records the addresses instead of opening them, which lets the test see that a refused
        // tap never reached the opener.
        const auto opener = [&opened](const QString &url) { opened << url; };
        QVERIFY(!span.activate(QStringLiteral("javascript:alert(1)"), opener));
        QVERIFY(!span.activate(QStringLiteral("file:///etc/passwd"), opener));
        QVERIFY(opened.isEmpty());
        QVERIFY(span.activate(QStringLiteral("https://ok.example/p"), opener));
        QCOMPARE(opened, QStringList{QStringLiteral("https://ok.example/p")});
    }
};

// Laying out text needs fonts, so this test runs with a GUI application and not the guiless main.
QTEST_MAIN(TestRichText)
#include "tst_rich_text.moc"
