/*
 * Checks the markdown toolbar logic as plain string work, without a window. The rows of tap() run
 * applyAtSelection() over all 17 types and look at the new text, the cursor and the changed flag,
 * while convert() checks the inserted length and cursor backoff that convertToMarkdown() reports.
 * The two fit together: a tap that changes the text puts the cursor at the selection's start plus
 * the inserted length, less the backoff when the selection was empty. The remaining tests cover
 * the address fallback, the mapping between buttons and their string keys, and the content of the
 * sample article.
 */
#include "text/markdown_format.h"
#include "text/sample_article.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Lets a data row carry MarkdownType through addColumn() and QFETCH(), which store values by
// meta-type; it has to stand before the first such use.
Q_DECLARE_METATYPE(MarkdownType)

namespace {
// In "a" + smile + "b" the high half sits at index 1 and the low half at index 2, so offset 2
// falls inside the character.
const QString smile = QString::fromUtf8("\U0001F600"); // two UTF-16 code units
}

class TestMarkdownFormat : public QObject
{
    Q_OBJECT
private slots:
    // A toolbar tap: (text, remembered selection, alt, link) -> (text, cursor). An invalid alt is
    // "not given", so the selected text is used.
    void tap_data()
    {
        QTest::addColumn<MarkdownType>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("extent");
        QTest::addColumn<QVariant>("alt");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cursor");
        // Default-constructed and therefore invalid, which tap() turns into std::nullopt; an empty
        // string here would count as a given alt.
        const QVariant none;
        using T = MarkdownType;

        // Four characters go in and the backoff is 2, so the cursor lands at 0 + 4 - 2 = 2 and
        // typing continues between the marks.
        QTest::newRow("bold, empty text: cursor between the pairs") << T::bold << "" << 0 << 0 << none << "" << "****" << 2;
        QTest::newRow("bold, a word: cursor after the closing pair") << T::bold << "hello world" << 0 << 5 << none << "" << "**hello** world" << 9;
        // A selection dragged from right to left has base > extent; the offsets are put in order
        // first, so the result equals the row above.
        QTest::newRow("bold, the same word selected backwards") << T::bold << "hello world" << 5 << 0 << none << "" << "**hello** world" << 9;
        QTest::newRow("bold, empty selection at the end") << T::bold << "abc" << 3 << 3 << none << "" << "abc****" << 5;
        // Both offsets are cut to the text's length of 3. That leaves an empty selection at the
        // end, hence 3 + 4 - 2 = 5 as in the previous row.
        QTest::newRow("bold, selection wholly past a shorter text") << T::bold << "abc" << 10 << 12 << none << "" << "abc****" << 5;
        // Just the end is cut, from 20 to 6: "cdef" is wrapped and the cursor is 2 + 8 = 10.
        QTest::newRow("bold, selection ending past the text") << T::bold << "abcdef" << 2 << 20 << none << "" << "ab**cdef**" << 10;
        // Negative offsets are raised to 0, which gives an insertion at the very start.
        QTest::newRow("bold, negative offsets") << T::bold << "abc" << -1 << -1 << none << "" << "****abc" << 2;
        QTest::newRow("italic, a word") << T::italic << "a b" << 2 << 3 << none << "" << "a *b*" << 5;
        QTest::newRow("italic, empty selection") << T::italic << "x" << 1 << 1 << none << "" << "x**" << 2;
        QTest::newRow("strikethrough, a word") << T::strikethrough << "del" << 0 << 3 << none << "" << "~~del~~" << 7;
        QTest::newRow("strikethrough, empty selection") << T::strikethrough << "" << 0 << 0 << none << "" << "~~~~" << 2;
        // The inserted link is 25 characters long, so the cursor is 4 + 25 = 29.
        QTest::newRow("link, both fields") << T::link << "see here" << 4 << 8 << QVariant("here") << "https://a.example"
                                           << "see [here](https://a.example)" << 29;
        QTest::newRow("link, empty selection") << T::link << "ab" << 1 << 1 << QVariant("t") << "https://x.example/"
                                               << "a[t](https://x.example/)b" << 24;
        // Without an address a link leaves the text alone. The cursor goes to the selection's end
        // and tap() expects changed to be false.
        QTest::newRow("link, empty link field: nothing") << T::link << "see here" << 4 << 8 << QVariant("here") << ""
                                                         << "see here" << 8;
        QTest::newRow("title1, a line") << T::title1 << "Title" << 0 << 5 << none << "" << "# Title" << 7;
        QTest::newRow("title2, empty selection") << T::title2 << "" << 0 << 0 << none << "" << "## " << 3;
        QTest::newRow("title3, a word") << T::title3 << "x\nTop" << 2 << 5 << none << "" << "x\n### Top" << 9;
        // The marks go in at the cursor itself and not at the start of its line, so the prefix
        // follows "ab": 2 + 5 = 7.
        QTest::newRow("title4, empty selection") << T::title4 << "ab" << 2 << 2 << none << "" << "ab#### " << 7;
        QTest::newRow("title5, five marks") << T::title5 << "h" << 0 << 1 << none << "" << "##### h" << 7;
        QTest::newRow("title6, inside a word") << T::title6 << "ab" << 1 << 1 << none << "" << "a###### b" << 8;
        // Numbering counts the selected lines from 1, and the line break between them is kept: 6 +
        // 1 + 6 = 13.
        QTest::newRow("listnum, two lines numbered 1 and 2") << T::listnum << "one\ntwo" << 0 << 7 << none << ""
                                                             << "1. one\n2. two" << 13;
        QTest::newRow("listnum, empty selection: one prefix") << T::listnum << "" << 0 << 0 << none << "" << "1. " << 3;
        QTest::newRow("listnum, chinese lines") << T::listnum << "第一\n第二" << 0 << 5 << none << "" << "1. 第一\n2. 第二" << 11;
        // The line before the selection gets no prefix; 11 characters replace the selected five,
        // so the cursor is 2 + 11 = 13.
        QTest::newRow("list, three lines after another") << T::list << "x\na\nb\nc" << 2 << 7 << none << ""
                                                         << "x\n- a\n- b\n- c" << 13;
        QTest::newRow("list, empty selection at the end") << T::list << "abc" << 3 << 3 << none << "" << "abc- " << 5;
        // An empty line inside the selection still gets its prefix: 3 + 1 + 2 + 1 + 3 = 10.
        QTest::newRow("list, an empty line in the selection") << T::list << "a\n\nb" << 0 << 4 << none << ""
                                                              << "- a\n- \n- b" << 10;
        QTest::newRow("code, a line") << T::code << "int x" << 0 << 5 << none << "" << "```int x```" << 11;
        QTest::newRow("code, empty selection") << T::code << "" << 0 << 0 << none << "" << "``````" << 3;
        QTest::newRow("blockquote, two lines") << T::blockquote << "l1\nl2" << 0 << 5 << none << "" << "> l1\n> l2" << 9;
        QTest::newRow("blockquote, backwards over two lines") << T::blockquote << "l1\nl2" << 5 << 0 << none << ""
                                                              << "> l1\n> l2" << 9;
        QTest::newRow("blockquote, empty selection") << T::blockquote << "" << 0 << 0 << none << "" << "> " << 2;
        // The divider is put in front of the selected text, which is kept, and the cursor ends
        // behind both: 12 + 3 = 15.
        QTest::newRow("separator, before the selection") << T::separator << "abc" << 0 << 3 << none << ""
                                                         << "\n----------\nabc" << 15;
        QTest::newRow("separator, at the end") << T::separator << "ab" << 2 << 2 << none << "" << "ab\n----------\n" << 14;
        QTest::newRow("image, at the end") << T::image << "before" << 6 << 6 << QVariant("a.png") << "https://i.example/a.png"
                                           << "before![a.png](https://i.example/a.png)\n" << 40;
        // Here the selected "SEL" is dropped, unlike with the separator. The image and its line
        // break take 26 characters: 1 + 26 = 27.
        QTest::newRow("image, replaces the selection") << T::image << "xSELy" << 1 << 4 << QVariant("p.png") << "https://h/p.png"
                                                       << "x![p.png](https://h/p.png)\ny" << 27;
        // The link argument fills url and the alt fills pic; swapping them would still give
        // well-formed text, which is why the two addresses differ.
        QTest::newRow("video, empty text: url is the video, pic the cover")
            << T::video << "" << 0 << 0 << QVariant("https://h/c.png") << "https://h/v.mp4"
            << "[dplayer url=\"https://h/v.mp4\" pic=\"https://h/c.png\" /]\n" << 56;
        QTest::newRow("bold, chinese") << T::bold << "你好世界" << 2 << 4 << none << "" << "你好**世界**" << 8;
        // The end offset 2 lies between the two halves and moves back to 1, so just "a" is wrapped
        // and the character stays whole.
        QTest::newRow("bold, end inside a surrogate pair") << T::bold << "a" + smile + "b" << 0 << 2 << none << ""
                                                           << "**a**" + smile + "b" << 5;
        // The start moves back from 2 to 1 and takes the whole character in: 1 + 2 + 3 + 2 = 8.
        QTest::newRow("bold, start inside a surrogate pair") << T::bold << "a" + smile + "b" << 2 << 4 << none << ""
                                                             << "a**" + smile + "b**" << 8;
        // The cursor at 1 moves back to 0 before the marks go in, then 0 + 2 - 1 = 1.
        QTest::newRow("italic, cursor inside a surrogate pair") << T::italic << smile << 1 << 1 << none << ""
                                                                << "**" + smile << 1;
    }
    void tap()
    {
        QFETCH(MarkdownType, type);
        QFETCH(QString, text);
        QFETCH(int, base);
        QFETCH(int, extent);
        QFETCH(QVariant, alt);
        QFETCH(QString, link);
        QFETCH(QString, expected);
        QFETCH(int, cursor);
        // Keeps "no alt given" apart from "an empty alt", a difference a plain QString could not
        // carry.
        const std::optional<QString> given = alt.isValid() ? std::optional<QString>(alt.toString()) : std::nullopt;
        const MarkdownEdit edit = MarkdownFormat::applyAtSelection(type, text, base, extent, given, link);
        QCOMPARE(edit.text, expected);
        QCOMPARE(edit.cursor, cursor);
        // The flag is derived from the texts, so a row needs no column for it; the row with the
        // empty link field is the one that expects false.
        QCOMPARE(edit.changed, expected != text);
        QVERIFY(edit.cursor >= 0 && edit.cursor <= edit.text.size());
        // No action leaves half a character behind.
        for (qsizetype i = 0; i < edit.text.size(); ++i) {
            // A high half needs a low half after it and a low half needs a high one before it.
            // Looking both ways catches a cut at either edge of the insertion, and the index test
            // comes first so that at() stays in range.
            if (edit.text.at(i).isHighSurrogate())
                QVERIFY(i + 1 < edit.text.size() && edit.text.at(i + 1).isLowSurrogate());
            if (edit.text.at(i).isLowSurrogate())
                QVERIFY(i > 0 && edit.text.at(i - 1).isHighSurrogate());
        }
    }

    // The raw result: what was inserted and how far the cursor backs off after an empty selection.
    void convert_data()
    {
        QTest::addColumn<MarkdownType>("type");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<int>("backoff");
        using T = MarkdownType;
        // The backoff equals the length of the closing mark and is reported even though text is
        // selected here; types without a closing mark to step over report 0.
        QTest::newRow("bold") << T::bold << "**s\nt**" << 2;
        QTest::newRow("italic") << T::italic << "*s\nt*" << 1;
        QTest::newRow("strikethrough") << T::strikethrough << "~~s\nt~~" << 2;
        QTest::newRow("link") << T::link << "[Ti](https://l.example)" << 0;
        QTest::newRow("title1") << T::title1 << "# s\nt" << 0;
        QTest::newRow("title6") << T::title6 << "###### s\nt" << 0;
        QTest::newRow("listnum") << T::listnum << "1. s\n2. t" << 0;
        QTest::newRow("list") << T::list << "- s\n- t" << 0;
        QTest::newRow("code") << T::code << "```s\nt```" << 3;
        QTest::newRow("blockquote") << T::blockquote << "> s\n> t" << 0;
        QTest::newRow("separator") << T::separator << "\n----------\ns\nt" << 0;
        QTest::newRow("image") << T::image << "![Ti](https://l.example)\n" << 0;
        QTest::newRow("video") << T::video << "[dplayer url=\"https://l.example\" pic=\"Ti\" /]\n" << 0;
    }
    void convert()
    {
        QFETCH(MarkdownType, type);
        QFETCH(QString, inserted);
        QFETCH(int, backoff);
        // The brackets lie outside the selection 1..4, so a result that eats or shifts a neighbour
        // fails. The line break inside it separates the types that prefix each line from those
        // that treat the selection as one piece.
        const QString text = QStringLiteral("<s\nt>");
        const ResultMarkdown forwards = MarkdownFormat::convertToMarkdown(type, text, 1, 4, "Ti", "https://l.example");
        QCOMPARE(forwards.data, "<" + inserted + ">");
        QCOMPARE(forwards.insertedLength, inserted.size());
        QCOMPARE(forwards.cursorBackoff, backoff);
        // Swapped offsets must give the same text and length as the ordered ones.
        const ResultMarkdown backwards = MarkdownFormat::convertToMarkdown(type, text, 4, 1, "Ti", "https://l.example");
        QCOMPARE(backwards.data, forwards.data);
        QCOMPARE(backwards.insertedLength, forwards.insertedLength);
    }

    void addressFallsBackToTheTitle()
    {
        // With no link argument an image takes its title as the address too, so the same string
        // appears in both places.
        QCOMPARE(MarkdownFormat::convertToMarkdown(MarkdownType::image, "", 0, 0, "https://h/a.png").data,
                 QStringLiteral("![https://h/a.png](https://h/a.png)\n"));
        // A link does not fall back that way: the selected text survives and the inserted length
        // is 0, not the length of "keep".
        const ResultMarkdown link = MarkdownFormat::convertToMarkdown(MarkdownType::link, "keep", 0, 4, "https://h/");
        QCOMPARE(link.data, QStringLiteral("keep"));
        QCOMPARE(link.insertedLength, 0);
    }

    void toolbarOrderAndKeys()
    {
        const QList<MarkdownType> &bar = MarkdownFormat::toolbar();
        QCOMPARE(bar.size(), 17);
        QSet<QString> keys;
        for (qsizetype i = 0; i < bar.size(); ++i) {
            // Ties the enumerator values to the toolbar positions, 0 to 16, so reordering one
            // without the other fails.
            QCOMPARE(int(bar.at(i)), int(i));
            const QString key = MarkdownFormat::buttonKey(bar.at(i));
            QVERIFY(key.endsWith(QStringLiteral("_button")));
            // Key and type must convert both ways without loss; the set then shows that no two
            // buttons share a key.
            QCOMPARE(MarkdownFormat::fromButtonKey(key), std::optional<MarkdownType>(bar.at(i)));
            keys.insert(key);
        }
        QCOMPARE(keys.size(), 17);
        // This key does not follow the enumerator's name, so keys cannot be derived from the
        // names; the name-like "blockquote_button" must be unknown.
        QCOMPARE(MarkdownFormat::buttonKey(MarkdownType::blockquote), QStringLiteral("quote_button"));
        QCOMPARE(MarkdownFormat::buttonKey(MarkdownType::title6), QStringLiteral("title6_button"));
        QCOMPARE(MarkdownFormat::fromButtonKey(QStringLiteral("blockquote_button")), std::nullopt);
    }

    void sampleArticle()
    {
        const QString sample = SampleArticle::text();
        const QStringList lines = sample.split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(0, 6), (QStringList{"# I'm h1", "## I'm h2", "### I'm h3", "#### I'm h4",
                                               "###### I'm h5", "###### I'm h6"}));
        // Whole lines are compared, not substrings, and the line itself is the failure message, so
        // a miss names the text that is gone.
        for (const char *line : {"code code code", "*italic text*", "**strong text**", "`I'm code`", "~~del~~",
                                 "***~~italic strong and del~~***", "> Test for blockquote and **strong**",
                                 "- [ ] I'm *CheckBox*", "- [x] I'm *CheckBox* too", "Test for divider(hr):", "---",
                                 "Test for Table:", "image:", "video:"})
            QVERIFY2(lines.contains(QString::fromUtf8(line)), line);
        QVERIFY(sample.contains(QStringLiteral("![未标好题-1.png](https://")));
        QVERIFY(sample.contains(QStringLiteral("[I'm link](https://")));
        // MultilineOption makes ^ and $ match at line ends; without it the pattern would have to
        // span the whole article.
        static const QRegularExpression video(
            QStringLiteral("^\\[dplayer url=\"\\d{8}/[0-9a-f]+\\.mp4\" pic=\"ForBiggerBlazes\\.mp4\" /\\]$"),
            QRegularExpression::MultilineOption);
        QVERIFY(video.match(sample).hasMatch());
        // indexOf() gives -1 for a missing line, which would pass as "earlier"; the loop above has
        // already shown that these lines exist.
        QVERIFY(lines.indexOf("Test for divider(hr):") < lines.indexOf("---"));
        QVERIFY(lines.indexOf("image:") < lines.indexOf("video:"));
    }
};

// No GUI application is needed because the tests handle strings alone. The .moc include below is
// required since the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestMarkdownFormat)
#include "tst_markdown_format.moc"
