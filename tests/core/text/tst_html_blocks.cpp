/*
 * Checks the path from an HTML body to what a page draws: HtmlBlocks::parse turns the body into a
 * flat list of blocks with styled runs, toHtml turns a block back into rich text, and
 * HtmlBlocksModel does the reading in the background and offers the blocks as rows. Two helpers
 * keep the expectations short: described writes a block as one line of text, and drawn loads rich
 * text into a QTextDocument and reports what came out. Further tests cover ImagePreview, which
 * collects picture addresses from the raw body, and the router records that lead from a tapped
 * chip or picture to a route or web address.
 */
#include "routes/split_routes.h"
#include "text/html_blocks.h"
#include "text/html_blocks_model.h"
#include "text/html_entities.h"
#include "text/image_preview.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>

using HtmlBlocks::Block;
using HtmlBlocks::Kind;

namespace {
// One line per block, so that a table row reads like what the page draws:
//   "paragraph: plain {b|bold} {→https://a.example|link}"   styled runs in braces
//   "> listItem 2 1.: text"                                  one ">" per quote level
//   "image src=... cls=... router=... 600x400", "chips: [#a|{json}] [#|]", "video src=... pic=..."
QString describedRuns(const QList<HtmlBlocks::Run> &runs)
{
    QString out;
    // One entry per run: neighbouring runs stay separate in the output, so an expected line also
    // fixes where the parser splits and merges text.
    for (const HtmlBlocks::Run &run : runs) {
        QStringList looks;
        if (run.bold) looks << "b";
        if (run.italic) looks << "i";
        if (run.underline) looks << "u";
        if (run.strike) looks << "s";
        if (run.code) looks << "code";
        if (!run.color.isEmpty()) looks << run.color;
        if (!run.href.isEmpty()) looks << "→" + run.href;
        // A run without any look is written bare; with looks b and i and the text "bi" it becomes
        // {b,i|bi}.
        out += looks.isEmpty() ? run.text : "{" + looks.join(',') + "|" + run.text + "}";
    }
    return out;
}

QString described(const Block &block)
{
    // Level 2 gives ">> " before the kind name; level 0 adds neither marks nor blank.
    QString out = QString(block.quoteLevel, QLatin1Char('>')) + (block.quoteLevel ? " " : "") + HtmlBlocks::kindName(block.kind);
    switch (block.kind) {
    case Kind::Heading:
        return out + QStringLiteral(" %1: ").arg(block.level) + describedRuns(block.runs);
    case Kind::ListItem:
        // The marker follows ol or ul directly, so "ol3.:" is an ordered item marked "3." and
        // "ol:" an ordered item with an empty marker.
        return out + QStringLiteral(" %1 %2%3: ").arg(block.level).arg(block.ordered ? "ol" : "ul", block.marker) + describedRuns(block.runs);
    case Kind::Paragraph:
    case Kind::Code:
        return out + ": " + describedRuns(block.runs);
    case Kind::Rule:
        return out;
    case Kind::Image:
        out += " src=" + block.src;
        if (!block.cls.isEmpty()) out += " cls=" + block.cls;
        if (!block.router.isEmpty()) out += " router=" + block.router;
        // A size is printed as soon as one side is non-zero, so a picture with only a width of 600
        // would read 600x0.
        if (block.width || block.height) out += QStringLiteral(" %1x%2").arg(block.width).arg(block.height);
        return out;
    case Kind::Chips:
        out += ":";
        for (const HtmlBlocks::Chip &chip : block.chips)
            out += " [" + chip.text + "|" + chip.router + "]";
        return out;
    case Kind::Video:
        return out + " src=" + block.src + " pic=" + block.pic;
    }
    return out;
}

QStringList described(const QList<Block> &blocks)
{
    QStringList out;
    for (const Block &block : blocks)
        out << described(block);
    return out;
}

// What the interface's text item makes of a block's rich text: its characters and anchors.
struct Drawn
{
    QString text;
    QStringList anchors;
    // Runs parallel to anchors: the colour at an index belongs to the address at the same index,
    // taken from the first fragment that carries it.
    QStringList anchorColors;
    bool anyBold = false;
};

// Lets Qt's own rich text reader judge the HTML, so the tests compare what is displayed and not
// how the markup was spelled.
Drawn drawn(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    Drawn out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Text blocks of the document carry no line break of their own, so one is put between
        // them, with none before the first.
        if (block != doc.begin())
            out.text += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            out.text += it.fragment().text();
            out.anyBold = out.anyBold || format.fontWeight() > QFont::Normal;
            // A link with mixed looks is spread over several fragments with the same address; it
            // is listed once, at its first appearance.
            if (format.isAnchor() && !out.anchors.contains(format.anchorHref())) {
                out.anchors << format.anchorHref();
                out.anchorColors << format.foreground().color().name();
            }
        }
    }
    // QTextDocument holds a <br> as a line separator character inside the block, while the
    // parser's plain text uses a newline.
    out.text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return out;
}

// A no-break space is not an HTML blank, so it must survive where ordinary blanks collapse.
const QString nbsp(QChar(0xA0));
// The JSON holds double quotes, so the bodies below put it into a single-quoted attribute.
const QString router = QStringLiteral(R"({"url_str":"homelabelpage??mid=3&title=猫","redirect_type":1})");
} // namespace

class TestHtmlBlocks : public QObject
{
    Q_OBJECT
private slots:
    void blocks_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("blocks");

        QTest::newRow("empty body") << "" << QStringList{};
        // Elements holding nothing but blanks give no block at all, not an empty paragraph.
        QTest::newRow("blanks only") << " \n\t<p> </p><div>\n</div>" << QStringList{};
        QTest::newRow("bare text") << "hello" << QStringList{"paragraph: hello"};
        // The neighbours <s> and <del> mean the same look and merge into one run "sd"; <strong>
        // and <em> count as bold and italic.
        QTest::newRow("nested inline markup")
            << "<p>a <b>b <i>bi</i></b> <u>u</u><s>s</s><del>d</del> <code>c</code> <strong><em>x</em></strong></p>"
            << QStringList{"paragraph: a {b|b }{b,i|bi} {u|u}{s|sd} {code|c} {b,i|x}"};
        // Only a span with a non-empty class becomes a chip; a missing or empty class leaves its
        // content in the paragraph.
        QTest::newRow("a plain span is text")
            << "<p>one <span>two</span> <span class=\"\">three</span></p>" << QStringList{"paragraph: one two three"};

        // The last reference stands for two code points, so a reference cannot be assumed to give
        // a single character.
        QTest::newRow("named entities")
            << "<p>&lt;b&gt; &amp; &quot;q&quot; &copy;&nbsp;&NotEqualTilde;</p>"
            << QStringList{"paragraph: <b> & \"q\" ©" + nbsp + QString::fromUcs4(U"\u2242\u0338")};
        // HTML's rules for odd numbers: &#65 works without its semicolon, 128 maps to the euro
        // sign, and 0 or a number beyond 0x10FFFF gives the replacement character.
        QTest::newRow("numeric entities")
            << "<p>&#20013;&#x4E2D;&#X4e2d;&#65 &#128; &#0; &#x110000;</p>"
            << QStringList{"paragraph: 中中中A € \uFFFD \uFFFD"};
        // The longest old name at the start of the word is taken and the rest stays text: &notit;
        // gives ¬ followed by "it;".
        QTest::newRow("legacy entities without semicolon")
            << "<p>&copy2024 &amp &lt3 &notit; &AMP</p>" << QStringList{"paragraph: ©2024 & <3 ¬it; &"};
        QTest::newRow("unknown entities stay") << "<p>&bogus; a & b &#; &</p>" << QStringList{"paragraph: &bogus; a & b &#; &"};
        // In an attribute, an old name without semicolon stays as written when "=" follows, so
        // &copy=3 survives as a query parameter. &para at the end of the value is still decoded,
        // and the address then carries ¶ percent-encoded.
        QTest::newRow("entities in attributes, the HTML way")
            << "<p><a href=\"https://a.example/?x=1&amp;y=2&copy=3&para\">l</a></p>"
            << QStringList{"paragraph: {→https://a.example/?x=1&y=2&copy=3%C2%B6|l}"};

        // The dropped script leaves no gap or break, so "a" and "b" join in one paragraph.
        QTest::newRow("script, style, iframe, object, embed, form and their content")
            << "<style>p{color:red}</style><p>a<script>alert(1)</script>b</p>"
               "<iframe src=\"https://evil.example\">frame text</iframe><object data=\"x.swf\">object text</object>"
               "<embed src=\"x.swf\"><form action=\"https://evil.example\"><p>form text</p><input value=\"v\"></form>"
               "<noscript>no script</noscript><template><p>template</p></template><svg><text>svg</text></svg><p>c</p>"
            << QStringList{"paragraph: ab", "paragraph: c"};
        QTest::newRow("event attributes are never read")
            << "<p onclick=\"alert(1)\">x <a href=\"https://a.example\" onmouseover=\"steal()\">y</a>"
               "<img src=\"http://h.example/p.png\" onerror=\"alert(2)\"></p>"
            << QStringList{"paragraph: x {→https://a.example|y}", "image src=http://h.example/p.png"};
        // A refused address costs only the link: the text stays, and since the runs then have
        // equal looks they merge into one plain line. The third address hides a tab in its scheme
        // as an entity, so the check has to hold after decoding.
        QTest::newRow("only web addresses stay links")
            << "<p><a href=\"javascript:alert(1)\">js</a> <a href=\" JaVaScRiPt:alert(1)\">js2</a> "
               "<a href=\"java&#9;script:alert(1)\">js3</a> <a href=\"file:///etc/passwd\">file</a> "
               "<a href=\"data:text/html,<script>alert(1)</script>\">data</a> <a href=\"/relative\">rel</a> "
               "<a href=\"//host.example/x\">proto</a> <a href=\"vexa://route\">custom</a> "
               "<a href=\"mailto:a@b.example\">mail</a> <a href=\"https:nohost\">nohost</a> <a>none</a></p>"
            << QStringList{"paragraph: js js2 js3 file data rel proto custom mail nohost none"};
        // Accepted addresses are put into a normal form: blanks around them go, scheme and host
        // become lower case, and characters outside ASCII in the path are percent-encoded.
        QTest::newRow("web links")
            << "<p><a href=\"https://a.example/p?q=1\">s</a> <a href=\" HTTP://B.example/中\">h</a> "
               "<a href=\"https://c.example\"><b>bold</b> link</a></p>"
            << QStringList{"paragraph: {→https://a.example/p?q=1|s} {→http://b.example/%E4%B8%AD|h} "
                           "{b,→https://c.example|bold}{→https://c.example| link}"};

        // "400px" counts as 400, while "50%" is no pixel size and leaves the width at 0. Pictures
        // with a missing or empty src give no block.
        QTest::newRow("pictures with and without class and router")
            << "<p><img src=\"http://h.example/a.jpg\" width=\"600\" height=\"400px\"></p>"
               "<img class=\"promo\" src=\" https://h.example/b.jpg \" router='" + router + "' width=\"50%\">"
               "<img alt=\"no source\"><img src=\"\">"
            << QStringList{"image src=http://h.example/a.jpg 600x400",
                           "image src=https://h.example/b.jpg cls=promo router=" + router};
        // Bold stays open across the picture, so the second paragraph starts bold. The blank that
        // followed the picture is dropped because it now begins a paragraph.
        QTest::newRow("a picture breaks the text around it")
            << "<p>before <b>bold<img src=\"http://h.example/a.jpg\"> still bold</b> after</p>"
            << QStringList{"paragraph: before {b|bold}", "image src=http://h.example/a.jpg",
                           "paragraph: {b|still bold} after"};
        // Blanks and line breaks between chips do not end the row. Markup inside a chip is reduced
        // to its text, and a chip without text is kept with its blanks trimmed away.
        QTest::newRow("chips with and without text")
            << "<p><span class=\"topic\" router='" + router + "'>#猫</span> "
               "<span class=\"topic\" router=\"\">  </span>\n<span class=\"x\"><b>#bold</b> tag</span></p>"
            << QStringList{"chips: [#猫|" + router + "] [#|] [#bold tag|]"};
        // Text between chips ends the row, and so does the end of a paragraph: #b and #c stand
        // next to each other but stay in two blocks.
        QTest::newRow("chips inside text")
            << "<p>see <span class=\"t\">#a</span> and <span class=\"t\">#b</span></p><p><span class=\"t\">#c</span></p>"
            << QStringList{"paragraph: see", "chips: [#a|]", "paragraph: and", "chips: [#b|]", "chips: [#c|]"};
        // The pic attribute decides: without it the video is left out, with it the block stays
        // even if pic is empty or src is missing. Fallback text inside the element never shows.
        QTest::newRow("videos with and without pic")
            << "<p><video src=\"http://v.example/1.mp4\" pic=\"http://h.example/p.jpg\">fallback</video></p>"
               "<video src=\"http://v.example/2.mp4\">no cover</video><video pic=\"http://h.example/q.jpg\"></video>"
               "<video src=\"http://v.example/3.mp4\" pic=\"\"></video>"
            << QStringList{"video src=http://v.example/1.mp4 pic=http://h.example/p.jpg",
                           "video src= pic=http://h.example/q.jpg", "video src=http://v.example/3.mp4 pic="};

        // Looks outlive the paragraph they were opened in: </p> closes neither <b> nor <i>, so
        // "after" has both. </i> then ends only italic, and bold runs on through the list into the
        // link.
        QTest::newRow("misnested and unclosed markup")
            << "<p><b>bold<i>both</p>after</i> <ul><li>one<li>two</ul><a href=\"https://a.example\">open"
            << QStringList{"paragraph: {b|bold}{b,i|both}", "paragraph: {b,i|after}", "listItem 1 ul•: {b|one}",
                           "listItem 1 ul•: {b|two}", "paragraph: {b,→https://a.example|open}"};
        // A "<" not followed by a letter is text, while "</ div>" is swallowed without closing
        // anything, so "c" joins the same paragraph. The unclosed quote in the title takes in the
        // rest of the body, and "lost" never appears.
        QTest::newRow("broken tags")
            << "<div>a < b <3 </ div>c</div><p title=\"cut>lost</p>" << QStringList{"paragraph: a < b <3 c"};

        // A blank counts once even across runs: the one inside <b> stays and the one after it
        // goes. A single break at the end adds no line, two in the middle leave an empty one, and
        // a lone no-break space is enough content for a paragraph.
        QTest::newRow("blanks collapse like HTML")
            << "<p>  a \n\t b  <b> c </b> d&nbsp;&nbsp;e </p><p>x <br/>  y<br /><br/>z<br/></p><p>&nbsp;</p>"
            << QStringList{"paragraph: a b {b|c }d" + nbsp + nbsp + "e", "paragraph: x\ny\n\nz", "paragraph: " + nbsp};
        // The spelling matters: exactly <br> and </br> vanish without even leaving a blank, while
        // <BR>, <br/> and <br /> break the line.
        QTest::newRow("<br> and </br> are taken out, other breaks stay")
            << "<p>a<br>b</br>c<BR>d</p>" << QStringList{"paragraph: abc\nd"};
        // The line break right after <pre> and the one right before </pre> are not part of the
        // text; blanks at the start of the first line are.
        QTest::newRow("preformatted text keeps its blanks")
            << "<pre>\n  int a;\n\n    <b>return</b>  a;\n</pre><pre><code>x  y</code></pre>"
            << QStringList{"code:   int a;\n\n    {b|return}  a;", "code: {code|x  y}"};
        QTest::newRow("chinese text")
            << "<h3>第一章</h3><p>中文内容，<b>重点</b>。\n第二行</p>"
            << QStringList{"heading 3: 第一章", "paragraph: 中文内容，{b|重点}。 第二行"};

        QTest::newRow("headings")
            << "<h1>one</h1><h2>two <a href=\"https://a.example\">link</a></h2><h6>six</h6>"
            << QStringList{"heading 1: one", "heading 2: two {→https://a.example|link}", "heading 6: six"};
        // Numbering begins at start, 0 included, and at 1 when start is no number. A second
        // paragraph in an item keeps the item's level but has an empty marker, so the number is
        // not drawn twice. Bullets change with depth up to level 3 and then stay the same, and an
        // item outside any list counts as level 1 of a bullet list.
        QTest::newRow("lists flattened")
            << "<ol start=\"3\"><li>three<ul><li>dot<ul><li>deep<ul><li>deeper</li></ul></li></ul></li></ul></li>"
               "<li><p>four</p><p>more of four</p></li></ol><ol start=\"x\"><li>one</li></ol><li>stray</li>"
               "<ol start=\"0\"><li>zero</li></ol>"
            << QStringList{"listItem 1 ol3.: three", "listItem 2 ul◦: dot", "listItem 3 ul▪: deep",
                           "listItem 4 ul▪: deeper", "listItem 1 ol4.: four", "listItem 1 ol: more of four",
                           "listItem 1 ol1.: one", "listItem 1 ul•: stray", "listItem 1 ol0.: zero"};
        // The level is stored with each block, whatever its kind, and drops back when a quote
        // closes: the rule has 1 again and "d" has 0.
        QTest::newRow("block quotes nest by level")
            << "<blockquote><p>a</p><blockquote>b<ul><li>c</li></ul></blockquote><hr></blockquote>d"
            << QStringList{"> paragraph: a", ">> paragraph: b", ">> listItem 1 ul•: c", "> rule", "paragraph: d"};
        // Each row becomes one paragraph with " | " between its cells. An empty first cell leaves
        // no separator behind, so the last row is just "x".
        QTest::newRow("tables read row by row")
            << "<table><tr><th>name</th><th>age</th></tr><tr><td>猫</td><td> 3 </td></tr><tr><td></td><td>x</td></tr></table>"
            << QStringList{"paragraph: {b|name} | {b|age}", "paragraph: 猫 | 3", "paragraph: x"};
        // Every accepted form ends up as #rrggbb: #0A0 becomes #00aa00, and the 300 in rgb() is
        // limited to 255. Values that are no colour are ignored, so those three letters merge into
        // one plain run.
        QTest::newRow("colours where a body may give them")
            << "<p><font color=\"red\">r</font><span style=\"font-size:9px; color: #0A0\">g</span>"
               "<span style=\"color:rgb(0, 0, 300)\">b</span><span style=\"color:expression(alert(1))\">e</span>"
               "<font color=\"javascript:x\">j</font><font color=\"#12345g\">k</font></p>"
            << QStringList{"paragraph: {#ff0000|r}{#00aa00|g}{#0000ff|b}ejk"};
    }
    void blocks()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, blocks);
        QCOMPARE(described(HtmlBlocks::parse(body)), blocks);
    }

    // Every named reference of HTML5 reads as the entity table says, with and without ";" where
    // HTML allows that.
    void entitiesAsTheTable()
    {
        const QHash<QString, QString> &table = HtmlEntities::table();
        // Some references stand for blanks such as tab and newline, which a paragraph would
        // collapse; <pre> keeps them comparable.
        QString body = QStringLiteral("<pre>");
        QString expected;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // The blank ends a name that has no semicolon, so nothing after it can be read as part
            // of the reference; the brackets show which entry went wrong.
            body += QStringLiteral("[&%1 ]").arg(it.key());
            expected += QStringLiteral("[%1 ]").arg(it.value());
        }
        const QList<Block> blocks = HtmlBlocks::parse(body + QStringLiteral("</pre>"));
        // Checked before first() is used, which needs a non-empty list.
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks.first().plainText(), expected);
    }

    // The rich text of a block shows exactly the block's text, whatever the body wrote, and
    // links only its web addresses.
    void richTextIsEscaped_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("markup written as text")
            << "<p>&lt;b&gt;not bold&lt;/b&gt; &lt;a href=\"javascript:x\"&gt;no link&lt;/a&gt; &amp;amp;</p>";
        // The address contains a double quote and a whole tag; written unescaped into an href, it
        // would end the attribute and add a picture.
        QTest::newRow("quotes in an address")
            << "<p><a href='https://a.example/?q=\"><img src=x onerror=alert(1)>'>quoted</a> after</p>";
        QTest::newRow("line breaks and looks") << "<p>one<br/>two <i>three</i> <font color=\"red\">four</font></p>";
        QTest::newRow("preformatted") << "<pre>  a  &lt;tag&gt;\n\tb</pre>";
        QTest::newRow("chinese") << "<p>中文 <u>下划线</u> <s>删除</s></p>";
    }
    void richTextIsEscaped()
    {
        QFETCH(QString, body);
        const QList<Block> blocks = HtmlBlocks::parse(body);
        // Without this, a body that gave no blocks would pass, since the loop would check nothing.
        QVERIFY(!blocks.isEmpty());
        for (const Block &block : blocks) {
            const Drawn shown = drawn(block.toHtml());
            QCOMPARE(shown.text, block.plainText());
            // None of the bodies above uses bold, so bold text here means that escaped text was
            // read as markup.
            QVERIFY(!shown.anyBold);
            QStringList hrefs;
            // Collected without duplicates and in order of first appearance, the same way drawn
            // lists its anchors, so that the two lists can be compared directly.
            for (const HtmlBlocks::Run &run : block.runs)
                if (!run.href.isEmpty() && !hrefs.contains(run.href))
                    hrefs << run.href;
            QCOMPARE(shown.anchors, hrefs);
            for (const QString &href : hrefs)
                QVERIFY(href.startsWith("http://") || href.startsWith("https://"));
        }
    }

    // Nesting deeper than any real body is read without exhausting the stack and in time.
    void deepNesting()
    {
        // Opens 9000 elements and closes none. The 3000 nested <b> still give a single bold look
        // and one run.
        QString body;
        for (int i = 0; i < 3000; ++i)
            body += QStringLiteral("<div><span><b>");
        body += QStringLiteral("deep");
        QCOMPARE(described(HtmlBlocks::parse(body)), QStringList{"paragraph: {b|deep}"});
    }

    void imagePreview_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("resources");
        QTest::newRow("none") << "<p>no pictures</p>" << QStringList{};
        QTest::newRow("in document order, <br> included")
            << "<p><img src=\"https://h.example/1.jpg\"><br><img alt=\"x\" src=\"http://h.example/2.png\" class=\"c\"></p>"
            << QStringList{"https://h.example/1.jpg", "http://h.example/2.png"};
        // Each of these tags keeps its place in the list: the first has no other address and gives
        // an empty entry, the second falls back to the one in data-o.
        QTest::newRow("protocol-relative source takes another address of the tag, or none")
            << "<img src=\"//cdn.example/a.jpg\"><img src=\"//cdn.example/b.jpg\" data-o=\"ftp://f.example/b.jpg\">"
            << QStringList{"", "ftp://f.example/b.jpg"};
        // The src makes the tag count, but the address is then searched from the start of the tag,
        // so one in an earlier alt text wins.
        QTest::newRow("the first address anywhere in the tag")
            << "<img alt=\"see http://other.example/x\" src=\"https://h.example/a.jpg\">"
            << QStringList{"http://other.example/x"};
        QTest::newRow("entities stay as written")
            << "<img src=\"https://h.example/a.jpg?w=1&amp;h=2\">" << QStringList{"https://h.example/a.jpg?w=1&amp;h=2"};
        // A blank ends the address, and a final dot is not taken as part of it.
        QTest::newRow("address ends where its characters do")
            << "<img src=\"https://h.example/a b.jpg\"><img src=\"https://h.example/c.jpg.\">"
            << QStringList{"https://h.example/a", "https://h.example/c.jpg"};
        // Tag and attribute names must be lower case and the value in double quotes. An ftp source
        // does not count by itself, although an ftp address is accepted as the replacement for a
        // protocol-relative one.
        QTest::newRow("sources that do not count")
            << "<img src='https://h.example/single.jpg'><IMG SRC=\"https://h.example/upper.jpg\">"
               "<img src=\"data:image/png;base64,AAAA\"><img src=\"/relative.jpg\"><img src=\"ftp://f.example/x.jpg\">"
            << QStringList{};
        QTest::newRow("router attribute after the source")
            << "<img class=\"promo\" src=\"http://h.example/p.jpg\" router='{\"url_str\":\"https://x.example\"}'>"
            << QStringList{"http://h.example/p.jpg"};
    }
    void imagePreview()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, resources);
        const ImagePreview preview = ImagePreview::fromContent(content);
        QCOMPARE(preview.resources, resources);
        // The index starts at 0 even when no picture was found, so it says nothing about whether
        // the list has entries.
        QCOMPARE(preview.index, 0);
    }

    void tappedPicture()
    {
        // The first address appears twice; tapping either copy gives index 0, because the lookup
        // is by address and finds the first match.
        const ImagePreview preview = ImagePreview::fromContent(
            "<img src=\"https://h.example/1.jpg\"><img src=\"https://h.example/2.jpg\"><img src=\"https://h.example/1.jpg\">");
        const struct
        {
            // An address that is not in the list, or an empty one, gives -1 and not the first
            // picture.
            QString src;
            int index;
        } cases[] = {{"https://h.example/1.jpg", 0}, {"https://h.example/2.jpg", 1}, {"https://h.example/3.jpg", -1}, {"", -1}};
        for (const auto &c : cases) {
            const ImagePreview tapped = preview.tapped(c.src);
            QCOMPARE(tapped.index, c.index);
            // tapped answers with a new preview: only the index differs, and the list it was
            // called on stays as it was.
            QCOMPARE(tapped.resources, preview.resources);
            const QVariantMap json = QJsonDocument::fromJson(tapped.toJson()).toVariant().toMap();
            QCOMPARE(json.value("index").toInt(), c.index);
            QCOMPARE(json.value("resources").toStringList(), preview.resources);
        }
    }

    void routeRecord_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("opens"); // "route /x", "address https://...", or "" for nothing
        QTest::newRow("in-program route") << R"({"url_str":"homeseriespage??cid=88","redirect_type":1,"report_id":0})"
                                          << "route /homeseriespage/88";
        QTest::newRow("values decoded") << router << "route /homelabelpage/3/猫";
        // Type 2 opens the text as a web address; the blanks around it are removed.
        QTest::newRow("outside address") << R"({"url_str":" https://a.example/x ","redirect_type":2})"
                                         << "address https://a.example/x";
        QTest::newRow("type as text") << R"({"url_str":"homeplotpage??cid=5","redirect_type":"1"})" << "route /homeplotpage/5";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("not JSON") << "{url_str:homeseriespage}" << "";
        QTest::newRow("cut short") << R"({"url_str":"homeseriespage??cid=88")" << "";
        QTest::newRow("an array") << R"([{"url_str":"homeseriespage??cid=88"}])" << "";
        // Valid JSON, but a bare string; like the array above it gives no record, because only an
        // object can hold url_str.
        QTest::newRow("a text") << R"("homeseriespage??cid=88")" << "";
        QTest::newRow("no url_str") << R"({"redirect_type":1})" << "";
        QTest::newRow("empty url_str") << R"({"url_str":"","redirect_type":1})" << "";
    }
    void routeRecord()
    {
        QFETCH(QString, json);
        QFETCH(QString, opens);
        const std::optional<QVariantMap> record = HtmlBlocks::routeRecord(json);
        HtmlBlocksModel model;
        // The model's version returns an empty map where the function returns no value, so its
        // callers test for emptiness.
        QCOMPARE(model.routeRecord(json), record.value_or(QVariantMap()));
        if (opens.isEmpty()) {
            QVERIFY(!record);
            // Leaves before the record is dereferenced, which is only allowed when it has a value.
            return;
        }
        QVERIFY(record);
        const SplitRoutes::Redirect redirect = SplitRoutes::redirectOf(*record);
        QCOMPARE((redirect.kind == SplitRoutes::Redirect::Route ? "route " : "address ") + redirect.target, opens);
    }

    // The router text of a body, entities and all, leads where it says.
    void routerFromBody()
    {
        // Two layers are decoded in turn: first the entities of the attribute, which turn &amp;
        // into & and &quot; into the quotes JSON needs, then the percent escapes of the parameter
        // values, which turn %E7%8C%AB into 猫.
        const QList<Block> blocks = HtmlBlocks::parse(
            "<span class=\"t\" router='{\"url_str\":\"homelabelpage??mid=7&amp;title=%E7%8C%AB\",\"redirect_type\":1}'>#猫</span>"
            "<img class=\"p\" src=\"http://h.example/p.jpg\" "
            "router=\"{&quot;url_str&quot;:&quot;homeseriespage??cid=9&quot;,&quot;redirect_type&quot;:1}\">");
        QCOMPARE(blocks.size(), 2);
        // value(0) gives an empty chip if there is none; its empty router then yields no record,
        // and the next check fails cleanly instead of reading past the list.
        const auto chipRoute = HtmlBlocks::routeRecord(blocks[0].chips.value(0).router);
        QVERIFY(chipRoute);
        QCOMPARE(SplitRoutes::redirectOf(*chipRoute).target, QStringLiteral("/homelabelpage/7/猫"));
        const auto imageRoute = HtmlBlocks::routeRecord(blocks[1].router);
        QVERIFY(imageRoute);
        QCOMPARE(SplitRoutes::redirectOf(*imageRoute).target, QStringLiteral("/homeseriespage/9"));
    }

    void model()
    {
        HtmlBlocksModel model;
        // Watches the model's signals during the whole test and reports broken rules, such as rows
        // changing without notice, as test failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy counted(&model, &HtmlBlocksModel::countChanged);
        QSignalSpy reading(&model, &HtmlBlocksModel::readingChanged);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.reading());

        // Gives eight rows: heading, paragraph, picture, chips, list item, quoted paragraph, video
        // and a second picture without a router.
        const QString body = "<h2>Title</h2><p>see <a href=\"https://a.example\">this</a></p>"
                             "<img class=\"promo\" src=\"http://h.example/p.jpg\" router='" + router + "' width=\"800\" height=\"240\">"
                             "<p><span class=\"topic\" router='" + router + "'>#猫</span></p>"
                             "<ol><li>one</li></ol><blockquote>q</blockquote>"
                             "<video src=\"http://v.example/1.mp4\" pic=\"http://h.example/c.jpg\"></video>"
                             "<img src=\"http://h.example/plain.jpg\">";
        model.setHtml(body);
        QCOMPARE(model.html(), body);
        // Reading is already true when setHtml returns, before the event loop has run, so a view
        // can show its waiting state at once.
        QVERIFY(model.reading());
        // The answer arrives through the event loop, which qWaitFor keeps running; a plain sleep
        // would never see it.
        QVERIFY(QTest::qWaitFor([&] { return !model.reading(); }, 10000));
        QCOMPARE(model.count(), 8);
        // All rows arrive with one change of the count from 0 to 8, not one per block; reading
        // changes twice, to true and back to false.
        QCOMPARE(counted.size(), 1);
        QCOMPARE(reading.size(), 2);

        // Finds the role number by its name, the way a QML delegate addresses it, so the test also
        // fixes the names the interface relies on.
        const auto at = [&](int row, const char *role) {
            return model.data(model.index(row), model.roleNames().key(role));
        };
        QStringList kinds;
        for (int row = 0; row < model.rowCount(); ++row)
            kinds << at(row, "kind").toString();
        QCOMPARE(kinds, (QStringList{"heading", "paragraph", "image", "chips", "listItem", "paragraph", "video", "image"}));
        QCOMPARE(at(0, "level").toInt(), 2);
        QCOMPARE(at(0, "text").toString(), QStringLiteral("Title"));
        QCOMPARE(drawn(at(1, "html").toString()).anchors, QStringList{"https://a.example"});
        // Links keep the body's link colour in rich text, which ignores a view's own.
        QCOMPARE(drawn(at(1, "html").toString()).anchorColors, QStringList{"#1967d2"});
        const QVariantList runs = at(1, "runs").toList();
        // "see " and the linked "this" are separate runs because only the second has an address.
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[1].toMap().value("href").toString(), QStringLiteral("https://a.example"));
        QCOMPARE(runs[1].toMap().value("text").toString(), QStringLiteral("this"));
        QCOMPARE(at(2, "src").toString(), QStringLiteral("http://h.example/p.jpg"));
        QCOMPARE(at(2, "cls").toString(), QStringLiteral("promo"));
        QCOMPARE(at(2, "router").toString(), router);
        QCOMPARE(at(2, "width").toInt(), 800);
        QCOMPARE(at(2, "height").toInt(), 240);
        const QVariantMap chip = at(3, "chips").toList().value(0).toMap();
        QCOMPARE(chip.value("text").toString(), QStringLiteral("#猫"));
        // The router text comes through the chips role unchanged enough to be read as a record
        // again.
        QVERIFY(!model.routeRecord(chip.value("router").toString()).isEmpty());
        QCOMPARE(at(4, "marker").toString(), QStringLiteral("1."));
        QVERIFY(at(4, "ordered").toBool());
        // The quote itself has no row; its paragraph carries the level.
        QCOMPARE(at(5, "quoteLevel").toInt(), 1);
        QCOMPARE(at(6, "pic").toString(), QStringLiteral("http://h.example/c.jpg"));
        QCOMPARE(at(6, "src").toString(), QStringLiteral("http://v.example/1.mp4"));

        const QVariantMap preview = model.previewRecord("http://h.example/plain.jpg");
        // Only <img> addresses are listed, so the video's cover is missing and the plain picture
        // has index 1, although its row is 7.
        QCOMPARE(preview.value("resources").toStringList(), (QStringList{"http://h.example/p.jpg", "http://h.example/plain.jpg"}));
        QCOMPARE(preview.value("index").toInt(), 1);
        QCOMPARE(model.previewRecord("http://h.example/gone.jpg").value("index").toInt(), -1);

        // A body set while another is read replaces it; only the last one is shown.
        model.setHtml("<p>first</p><p>first again</p>");
        model.setHtml("<p>second</p>");
        QVERIFY(QTest::qWaitFor([&] { return !model.reading(); }, 10000));
        // Let the first body's answer arrive too: it must change nothing.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        // An idle pool does not mean the answer was handled: one queued for this thread still
        // waits in its event queue. Posting it through now makes a late answer show up in the
        // checks below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(at(0, "text").toString(), QStringLiteral("second"));

        // An empty body goes the same way as others and clears the rows of the previous one.
        model.setHtml(QString());
        QVERIFY(QTest::qWaitFor([&] { return !model.reading(); }, 10000));
        QCOMPARE(model.rowCount(), 0);
    }

    // A page that closes while its body is being read takes no answer with it.
    void modelGoneWhileReading()
    {
        // A body of 2000 paragraphs makes it likely that reading is still under way when the model
        // is deleted.
        QString body;
        for (int i = 0; i < 2000; ++i)
            body += QStringLiteral("<p>paragraph %1 <b>bold</b></p>").arg(i);
        auto *model = new HtmlBlocksModel;
        model->setHtml(body);
        // No events are handled between setHtml and this line, so the model cannot have received
        // its answer yet.
        delete model;
        HtmlBlocksModel after;
        after.setHtml(QStringLiteral("<p>x</p>"));
        // Waiting for the second model also keeps the event loop running, so an answer meant for
        // the deleted one would be handled here and could do its damage within the test.
        QVERIFY(QTest::qWaitFor([&] { return !after.reading(); }, 10000));
        QCOMPARE(after.rowCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHtmlBlocks)
#include "tst_html_blocks.moc"
