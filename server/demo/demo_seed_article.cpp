/*
 * Adds three long articles to contents: one with twenty pictures, the same layout without them,
 * and a sample of many kinds of markup. seedArticles() builds each body with galleryBody() or
 * showcaseBody() and hands it to addArticle(), which inserts the row. Picture paths come from
 * SeedContext::picture() and get an {{img}} prefix in the body. The rows name
 * SeedIds::firstAuthor, so users are seeded first.
 */
#include "demo/demo_seed_parts.h"
#include "demo/demo_texts.h"

namespace {
// The titles in seedArticles() say twenty too, so the two change together.
constexpr int galleryPictures = 20;

QString galleryBody(SeedContext &seed, bool withPictures)
{
    QString html = QStringLiteral("<h2>%1</h2>").arg(seed.any(DemoTexts::headings()));
    for (int i = 0; i < galleryPictures; ++i) {
        // The paragraphs start over when the list runs out, and both versions of the article get
        // the same ones.
        html += QStringLiteral("<p>%1</p>").arg(DemoTexts::paragraphs().at(i % DemoTexts::paragraphs().size()));
        // Heights alternate between 450 and 600, and the tag repeats the size given in the
        // picture's path.
        if (withPictures)
            html += QStringLiteral("<p><img src=\"{{img}}%1\" width=\"800\" height=\"%2\"></p>")
                        .arg(SeedContext::picture(800, i % 2 ? 600 : 450, QStringLiteral("gallery-%1").arg(i)))
                        .arg(i % 2 ? 600 : 450);
    }
    return html;
}

// Everything else a body may hold: lists, quotes, code, a rule, styled runs, entities, a video
// without a cover (drawn as nothing) and markup that must never run.
QString showcaseBody(SeedContext &seed)
{
    // All four values go in through one arg() call, so a percent sign in a chosen text is not
    // taken for a marker.
    return QStringLiteral(
               "<h2>%1</h2><p>%2 <b>加粗</b>、<i>斜体</i>、<u>下划线</u>、<s>删除线</s>、"
               "<span style=\"color:#e78c00\">彩色文字</span>和 <code>code</code>；实体 &lt;标签&gt; &amp; &copy 2026。</p>"
               "<ul><li>第一点</li><li>第二点<ul><li>嵌套的一点</li></ul></li></ul>"
               "<ol><li>步骤一</li><li>步骤二</li></ol>"
               "<blockquote><p>%3</p><blockquote><p>引用中的引用</p></blockquote></blockquote>"
               "<pre>int main() {\n    return 0;\n}</pre><hr>"
               "<p onclick=\"alert(1)\">这段文字带着不会执行的点击属性。<script>alert('x')</script>"
               "<a href=\"javascript:alert(2)\">无效链接</a> <a href=\"https://vexa.example/\">有效链接</a></p>"
               "<video src=\"{{img}}video/clip1.mp4\"></video>"
               "<p><video src=\"{{img}}video/clip2.mp4\" pic=\"{{img}}%4\"></video></p>")
        .arg(seed.any(DemoTexts::headings()), seed.any(DemoTexts::paragraphs()), seed.any(DemoTexts::paragraphs()),
             SeedContext::picture(640, 360, QStringLiteral("showcase-poster")));
}

// The cover is named by the title's length, so titles of equal length share a picture.
void addArticle(SeedContext &seed, const QString &title, const QString &body)
{
    seed.run(QStringLiteral("INSERT INTO contents (type, title, cover, body, author_id, category_id, view_num, like_num, "
                            "created_at) VALUES ('post', ?1, ?2, ?3, ?4, 3, ?5, ?6, ?7)"),
             {title, SeedContext::picture(640, 360, QStringLiteral("cover-%1").arg(title.size())), body,
              SeedIds::firstAuthor, seed.between(100, 5000), seed.between(0, 50), seed.timeWithin(3)});
}
} // namespace

void seedArticles(SeedContext &seed)
{
    addArticle(seed, QStringLiteral("图集：二十张配图的长文"), galleryBody(seed, true));
    addArticle(seed, QStringLiteral("图集：二十张配图的长文（纯文字版）"), galleryBody(seed, false));
    addArticle(seed, QStringLiteral("排版示例：列表、引用与代码"), showcaseBody(seed));
}
