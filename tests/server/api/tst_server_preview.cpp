/*
 * Sends markdown to the server and checks the HTML and plain excerpts that come back. Each
 * rendering row goes through two routes, the article preview and the detail of a newly created
 * post, and must meet the same expectations in both. A row lists text that must appear and text
 * that must not, and a general check then looks for script in the tags of the answer. One
 * registered writer makes all the calls, so the posts pile up in the fixture's server until the
 * run ends.
 */
#include "api_session.h"
#include "client_fixture.h"
#include "text/sample_article.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {
// Has no extension, so each row can add the one it needs, such as .png for a picture or .mp4 for a
// video.
const QString upload = QStringLiteral("upload/0123456789abcdef0123456789abcdef");

// Raw HTML is shown as text, so a '<' in the answer always opens a real tag.
const QRegularExpression tag(QStringLiteral("<[^>]*>"));
// Wants a blank before "on", so " onclick =" matches while " content=" does not. It is applied to
// single tags, as the same words in ordinary text do no harm.
const QRegularExpression eventAttribute(QStringLiteral("\\son[a-z]+\\s*="), QRegularExpression::CaseInsensitiveOption);

// Nothing in any tag runs a script: no script element, no handler, no script address. (A script
// address the writer typed may still be read as text.)
bool tagsAreInert(const QString &html)
{
    // Goes from tag to tag and stops at the first bad one. HTML without any tag passes, an empty
    // string included, so callers must check separately that there was an answer.
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const QString t = it.next().captured(0);
        if (t.startsWith(QLatin1String("<script"), Qt::CaseInsensitive) || eventAttribute.match(t).hasMatch()
            || t.contains(QLatin1String("javascript:"), Qt::CaseInsensitive))
            return false;
    }
    return true;
}
} // namespace

// The article preview as the editor gets it, and a community post's body as its detail shows it:
// markdown rendered by the server the same way, through the real envelope, with nothing that
// could run or make a reader's client fetch from an address the writer chose; and the plain
// excerpt post lists show.
class TestServerPreview : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Held by pointer because the session can only be made once the server runs.
    std::unique_ptr<ApiSession> m_user;

    QString preview(const QString &body, const QString &title = {})
    {
        const ResponseModel answer = m_user->call(QStringLiteral("/api/usercontents/preview"),
                                                  QJsonObject{{"body", body}, {"title", title}, {"tags", ""}});
        if (!answer.ok())
            qWarning() << "preview refused:" << answer.msg;
        // A refusal ends up as an empty string, which rendered() reports as a failure. The warning
        // above keeps the server's reason in the test log.
        return answer.ok() ? answer.data.toString() : QString();
    }
    // The post record a community post written in this markdown shows its author (it waits for
    // review): its body in "content", its excerpt in "content_word".
    QJsonObject postDetail(const QString &body)
    {
        const ResponseModel made = m_user->call(QStringLiteral("/api/community/create_post"),
                                                QJsonObject{{"topic_id", "1"}, {"title", "t"}, {"content", body}, {"is_subscribe", 0}});
        if (!made.ok())
            qWarning() << "post refused:" << made.msg;
        // If the post was refused there is no id in the answer and this becomes "0". The warning
        // before it then explains why the later comparison fails.
        const QString id = QString::number(made.data.toObject()["id"].toInteger());
        return m_user->call(QStringLiteral("/api/community/post_detail"), QJsonObject{{"id", id}})
            .data.toObject()["detail"].toObject();
    }
    QString postBody(const QString &body) { return postDetail(body)["content"].toString(); }
    // Where answers put this server's pictures.
    QString media() const { return m_client->server()->config().primaryBase() + QStringLiteral("/media/"); }
    // "{media}" in a row stands for media(), which the rows cannot know before the server runs.
    QStringList withMedia(QStringList parts) const
    {
        // The list was passed by value, so the marks are replaced in this copy and the caller's
        // list keeps its own.
        for (QString &part : parts)
            part.replace(QStringLiteral("{media}"), media());
        return parts;
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_user = std::make_unique<ApiSession>(ApiSession::registered(m_client->startServer(), "writer"));
    }
    void cleanupTestCase()
    {
        // The session was made from the fixture's server, so it goes first and the server after
        // it.
        m_user.reset();
        m_client.reset();
    }

    void rendered_data()
    {
        // "contains" is compared with regard to case. Empty lists are allowed: such a row still
        // has to give a non-empty answer with inert tags.
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("contains");
        QTest::addColumn<QStringList>("never"); // compared without regard to case

        QTest::newRow("headings") << "# 标题\n\n###### six" << QStringList{"<h1>标题</h1>", "<h6>six</h6>"} << QStringList{};
        // The last part fixes the nesting of combined marks: three stars give em outside strong,
        // with del innermost.
        QTest::newRow("emphasis") << "*i* **b** ~~d~~ ***~~all~~***"
                                  << QStringList{"<em>i</em>", "<strong>b</strong>", "<del>d</del>",
                                                 "<em><strong><del>all</del></strong></em>"}
                                  << QStringList{};
        // A pipe left in the answer would mean that some part of the table was still plain text.
        QTest::newRow("table") << "| a | b |\n| --- | --- |\n| 1 | 2 |"
                               << QStringList{"<table>", "<th>a</th>", "<td>1</td>", "<td>2</td>"} << QStringList{"|"};
        QTest::newRow("lists") << "- x\n    - nested\n- y\n\n1. p\n2. q"
                               << QStringList{"<ul>", "<li>x<ul>\n<li>nested</li>", "<ol>", "<li>p</li>", "<li>q</li>"}
                               << QStringList{};
        // "[x]" must be gone, as the mark becomes the checked state of a checkbox.
        QTest::newRow("task items") << "- [ ] open\n- [x] done"
                                    << QStringList{"type=\"checkbox\"", "checked", "open", "done"} << QStringList{"[x]"};
        QTest::newRow("quote and divider") << "> quoted **b**\n\n---"
                                           << QStringList{"<blockquote>", "<strong>b</strong>", "<hr>"} << QStringList{};
        // Inside a code block neither HTML nor markdown has a meaning: the tag is escaped and the
        // stars stay stars.
        QTest::newRow("code block keeps markup as text") << "```\n<b>x</b> **y**\n```"
                                                         << QStringList{"<pre><code>&lt;b&gt;x&lt;/b&gt; **y**"}
                                                         << QStringList{"<b>", "<strong>"};
        QTest::newRow("inline code") << "`a<b`" << QStringList{"<code>a&lt;b</code>"} << QStringList{};
        // Opening a body fetches only this server's pictures; others are links the reader may follow.
        QTest::newRow("picture, web address") << "![p](https://img.example/p.png)"
                                              << QStringList{"<a href=\"https://img.example/p.png\">p</a>"}
                                              << QStringList{"<img"};
        // With no text to show, the link shows its own address, so the reader can still see where
        // it leads.
        QTest::newRow("picture without text, web address") << "![](http://127.0.0.1:1/x)"
                                                           << QStringList{"<a href=\"http://127.0.0.1:1/x\">http://127.0.0.1:1/x</a>"}
                                                           << QStringList{"<img"};
        QTest::newRow("picture, upload path") << "![p](" + upload + ".png)"
                                              << QStringList{"<img src=\"{media}" + upload + ".png\" alt=\"p\">"} << QStringList{};
        // The "/media/" already in the path is not doubled: "/media/upload/..." and "upload/..."
        // give the same address.
        QTest::newRow("picture, upload path from the root") << "![p](/media/" + upload + ".png)"
                                                            << QStringList{"<img src=\"{media}" + upload + ".png\""} << QStringList{};
        // The query is dropped, so what is left is the plain address of the stored picture.
        QTest::newRow("picture, upload address of this server") << "![p]({media}" + upload + ".png?x=1)"
                                                                << QStringList{"<img src=\"{media}" + upload + ".png\""}
                                                                << QStringList{"x=1"};
        QTest::newRow("picture, demo picture of this server") << "![p]({media}pic/800x600/sea.jpg)"
                                                              << QStringList{"<img src=\"{media}pic/800x600/sea.jpg\""}
                                                              << QStringList{};
        // A path that looks like an upload is not enough. The port has to match as well, and in
        // the next row the host, or the picture becomes a link.
        QTest::newRow("picture, upload path on another port") << "![p](http://127.0.0.1:1/media/" + upload + ".png)"
                                                              << QStringList{"<a href=\"http://127.0.0.1:1/media/" + upload + ".png\">p</a>"}
                                                              << QStringList{"<img"};
        QTest::newRow("picture, upload path on another host") << "![p](https://img.example/media/" + upload + ".png)"
                                                              << QStringList{"<a href=\"https://img.example/media/"} << QStringList{"<img"};
        QTest::newRow("picture, uploaded video") << "![p](" + upload + ".mp4)" << QStringList{"p"} << QStringList{"<img"};
        // The entity is decoded once and escaped once, so "&amp;" comes back as "&amp;" and not as
        // "&amp;amp;".
        QTest::newRow("picture, text with markup") << "![a <b> &amp; \"q\"](https://img.example/p.png)"
                                                   << QStringList{">a &lt;b&gt; &amp; &quot;q&quot;</a>"} << QStringList{"<img", "<b>"};
        // The address is thrown away and the picture's text stays behind as an ordinary paragraph.
        QTest::newRow("picture, script address") << "![p](javascript:alert(1))" << QStringList{"<p>p</p>"}
                                                 << QStringList{"<img", "alert"};
        QTest::newRow("picture, data address") << "![p](data:image/png;base64,AAAA)" << QStringList{}
                                               << QStringList{"<img", "data:"};
        QTest::newRow("picture, local file") << "![p](file:///etc/passwd)" << QStringList{} << QStringList{"<img", "file:"};
        // The path must not appear at all, neither as a picture nor as a link, since it is neither
        // a web address nor a path the server serves.
        QTest::newRow("picture, other relative path") << "![p](../../etc/passwd)" << QStringList{}
                                                      << QStringList{"<img", "passwd"};
        // The ampersand between the parameters is escaped inside the attribute, and a browser
        // reads it back as a single "&".
        QTest::newRow("link, web address") << "[go](https://a.example/?x=1&y=2)"
                                           << QStringList{"<a href=\"https://a.example/?x=1&amp;y=2\">go</a>"} << QStringList{};
        QTest::newRow("link, upload path") << "[go](" + upload + ".png)"
                                           << QStringList{"<a href=\"{media}" + upload + ".png\">go</a>"} << QStringList{};
        // Only the address is removed. The anchor remains without href, so the words can still be
        // read but lead nowhere.
        QTest::newRow("link, script address keeps its text") << "[go](javascript:alert(1))" << QStringList{"<a>go</a>"}
                                                             << QStringList{"href"};
        QTest::newRow("link, script address in capitals") << "[go](JavaScript:alert(1))" << QStringList{"go"}
                                                          << QStringList{"href"};
        // &#106; is the letter j. The scheme therefore has to be judged after references are
        // decoded, because the raw text does not begin with "javascript".
        QTest::newRow("link, scheme written as a reference") << "[go](&#106;avascript:alert(1))" << QStringList{"go"}
                                                             << QStringList{"href"};
        // The typed address is also the visible text here, so the row forbids href and not the
        // word itself. tagsAreInert() accepts it because it looks inside tags only.
        QTest::newRow("link, autolink with a script scheme") << "<javascript:alert(1)>" << QStringList{"<a>javascript:alert(1)</a>"}
                                                             << QStringList{"href"};
        QTest::newRow("link, mail address") << "<a@b.example>" << QStringList{"a@b.example"} << QStringList{"href", "mailto"};
        QTest::newRow("link, web autolink") << "see https://a.example/x"
                                            << QStringList{"<a href=\"https://a.example/x\">"} << QStringList{};
        QTest::newRow("raw script is text") << "<script>alert(1)</script>" << QStringList{"&lt;script&gt;"}
                                            << QStringList{"<script"};
        // The handler's name survives as escaped text, which is harmless. What must not survive is
        // an opening tag that could carry it.
        QTest::newRow("raw tag with a handler is text") << "<img src=x onerror=alert(1)>\n\ntext <span onclick=\"x()\">y</span>"
                                                        << QStringList{"&lt;img src=x onerror=alert(1)&gt;"}
                                                        << QStringList{"<img", "<span"};
        // The cover is drawn as the body opens, so it is held to the pictures' rule; the video
        // itself is fetched only when the reader plays it.
        QTest::newRow("video marker, web address") << "[dplayer url=\"https://v.example/a.mp4\" pic=\"" + upload + ".jpg\" /]\n"
                                                   << QStringList{"<video src=\"https://v.example/a.mp4\" pic=\"{media}" + upload + ".jpg\"></video>"}
                                                   << QStringList{"dplayer"};
        // The marker may follow other text on its line. The cover is written as "/upload/..."
        // without "/media", and still gets the full media address.
        QTest::newRow("video marker after text, served paths")
            << "watch: [dplayer url=\"{media}" + upload + ".mp4\" pic=\"/" + upload + ".jpg\" /]"
            << QStringList{"watch: <video src=\"{media}" + upload + ".mp4\" pic=\"{media}" + upload + ".jpg\"></video>"}
            << QStringList{"dplayer"};
        // A cover from another host costs the whole video tag. Unlike an outside picture, it is
        // not turned into a link, so the host's name may not appear either.
        QTest::newRow("video marker, cover elsewhere") << "[dplayer url=\"https://v.example/a.mp4\" pic=\"https://img.example/c.png\" /]"
                                                       << QStringList{} << QStringList{"<video", "img.example"};
        QTest::newRow("video marker, script url") << "[dplayer url=\"javascript:alert(1)\" pic=\"" + upload + ".jpg\" /]"
                                                  << QStringList{} << QStringList{"<video", "alert"};
        QTest::newRow("video marker, data cover") << "[dplayer url=\"https://v.example/a.mp4\" pic=\"data:image/png,x\" /]"
                                                  << QStringList{} << QStringList{"<video", "data:"};
        // The marker takes no attributes besides its own. One too many and it is not recognised,
        // so it appears as typed with its quotes escaped.
        QTest::newRow("video marker, extra attribute is text")
            << "[dplayer url=\"https://v.example/a.mp4\" onload=\"x()\" pic=\"https://img.example/c.png\" /]"
            << QStringList{"[dplayer url=&quot;https://v.example/a.mp4&quot; onload="} << QStringList{"<video"};
        QTest::newRow("video marker in code stays as written")
            << "```\n[dplayer url=\"https://v.example/a.mp4\" pic=\"https://img.example/c.png\" /]\n```"
            << QStringList{"<code>[dplayer url=&quot;https://v.example/a.mp4&quot; pic=&quot;https://img.example/c.png&quot; /]"}
            << QStringList{"<video"};
        // A picture's text is plain text, so the marker in it is not turned into a video, and the
        // outside picture becomes a link around it as usual.
        QTest::newRow("video marker as a picture's text")
            << "![[dplayer url=\"https://v.example/a.mp4\" pic=\"https://img.example/c.png\" /]](https://img.example/p.png)"
            << QStringList{"<a href=\"https://img.example/p.png\">[dplayer url=&quot;https://v.example/a.mp4&quot;"}
            << QStringList{"<video"};
        // The same letters typed by a writer must come out unchanged and must not be taken for a
        // video.
        QTest::newRow("a typed look-alike of the inner token stays text") << "vexavideo0000000000000000n0z"
                                                                          << QStringList{"<p>vexavideo0000000000000000n0z</p>"}
                                                                          << QStringList{"<video"};
        // The post detail puts the server's base wherever it finds {{img}}. A typed one has its
        // first brace written as &#123;, which reads the same but no longer matches, so the text
        // stays as typed. As a link address the mark is refused and the href disappears.
        QTest::newRow("a typed mark of the picture base stays text")
            << "{{img}}" + upload + ".png [a]({{img}}" + upload + ".png) `{{img}}`"
            << QStringList{"<p>&#123;{img}}" + upload + ".png <a>a</a> <code>&#123;{img}}</code>"} << QStringList{"{media}", "href"};
        QTest::newRow("chinese text") << "中文**加粗**" << QStringList{"<p>中文<strong>加粗</strong></p>"} << QStringList{};
    }
    void rendered()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, contains);
        QFETCH(QStringList, never);
        // The media base is put into the markdown and both lists before anything is sent, so input
        // and expectations speak of the same address.
        markdown = withMedia({markdown}).first();
        contains = withMedia(contains);
        never = withMedia(never);
        // Both answers are fetched before the loop starts, so every row also creates a post.
        for (const QString &html : {preview(markdown), postBody(markdown)}) {
            // Needed before the checks below: an empty answer contains nothing forbidden and has
            // no tags, so a failed call could pass a row that requires no text.
            QVERIFY2(!html.isEmpty(), qPrintable(markdown));
            for (const QString &part : contains)
                QVERIFY2(html.contains(part), qPrintable(html));
            for (const QString &part : never)
                QVERIFY2(!html.contains(part, Qt::CaseInsensitive), qPrintable(html));
            QVERIFY2(tagsAreInert(html), qPrintable(html));
        }
    }

    // What post lists show under a title: the body's words as its reader reads them, as plain
    // text, cut between whole characters.
    void excerpt_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("excerpt");
        // Two characters short of the limit of 120, so the cut falls within whatever a row puts
        // after it.
        const QString x118(118, QLatin1Char('x'));
        // Each piece becomes what the reader sees: the entity turns into "&", the outside picture
        // into its address, the script link into its words alone, and the typed tag stays visible
        // as text.
        QTest::newRow("heading, outside picture, script link, entity, typed markup")
            << "# Heading &amp; more\n\n![](http://127.0.0.1:1/x)\n\n[click](javascript:alert(1)) &amp; <font size=7>b</font>"
            << "Heading & more http://127.0.0.1:1/x click & <font size=7>b</font>";
        // Any run of blanks, line breaks or block borders counts as one space, also inside code.
        QTest::newRow("blanks folded") << "a\n\n\n   b\tc  \nd\n\n- e\n- f\n\n```\ng\n\nh\n```" << "a b c d e f g h";
        QTest::newRow("a picture of this server alone") << "![p](" + upload + ".png)" << "";
        // Exactly 120 characters fit and get no ellipsis.
        QTest::newRow("as long as it may be") << QString(120, QLatin1Char('x')) << QString(120, QLatin1Char('x'));
        // The ellipsis counts towards the 120, which leaves 119 places for text. A face takes two
        // units in a QString, so a cut at unit 119 would fall in the middle of the first one, but
        // it is kept whole.
        QTest::newRow("cut between surrogate pairs") << x118 + "😀😀abc" << x118 + "😀…";
        // The family is one visible character made of eight units: three faces of two units each
        // and two joiners. It is kept together even though that takes the string past 120 units.
        QTest::newRow("cut after a family of faces") << x118 + "👨‍👩‍👧abc" << x118 + "👨‍👩‍👧…";
        // Length is measured on the decoded text: 118 letters, one "&" and the ellipsis make 120.
        // Counting the five typed characters of the entity would cut elsewhere.
        QTest::newRow("cut after an entity") << x118 + "&amp;abc" << x118 + "&…";
    }
    void excerpt()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, excerpt);
        QCOMPARE(postDetail(markdown)["content_word"].toString(), excerpt);
    }

    void titleLeadsAndIsText()
    {
        // The title comes before the body and is escaped, not read as markup, so its tag shows up
        // as letters.
        const QString html = preview(QStringLiteral("body"), QStringLiteral("<b>T</b>"));
        QVERIFY2(html.startsWith(QStringLiteral("<h2>&lt;b&gt;T&lt;/b&gt;</h2>")), qPrintable(html));
    }

    // The editor's sample article shows every block it is meant to show.
    void sampleArticle()
    {
        const QString html = preview(SampleArticle::text());
        for (int level = 1; level <= 6; ++level) {
            if (level != 5) // the fifth line carries six marks
                QVERIFY2(html.contains(QStringLiteral("<h%1>I'm h").arg(level)), qPrintable(html));
        }
        // The last entry is a picture in the article that lies on another host, so it is expected
        // as a link. That is also why no img tag may appear below.
        for (const char *part : {"<pre><code>code code code", "<em>italic text</em>", "<strong>strong text</strong>",
                                 "<code>I'm code</code>", "<del>del</del>", "<blockquote>", "<hr>", "<table>",
                                 "<a href=\"https://", "type=\"checkbox\"", "<a href=\"https://img.vexa.example/upload/"})
            QVERIFY2(html.contains(QLatin1String(part)), part);
        QVERIFY(!html.contains(QLatin1String("<img")));
        QVERIFY(tagsAreInert(html));
    }
};

// Supplies main() for the test. The class is declared in a .cpp file, so its moc file has to be
// included after it, or the meta-object code would be absent at link time.
QTEST_MAIN(TestServerPreview)
#include "tst_server_preview.moc"
