/*
 * Fills the content tables: lookup rows first, then articles, series and plot pages. Later rows
 * are found by id alone, because links and plot entries count on the articles taking ids 1 to 320
 * in an empty table, with the series directly behind them. A content row goes in before its tags,
 * body and comments, since these need its id. Random values come from the shared generator, so a
 * draw added or removed changes what the later draws give.
 */
#include "demo/demo_seed_parts.h"
#include "demo/demo_texts.h"

namespace {
// Series links are computed from this number. Article 10 gets a promo picture leading to cid 320 +
// 1 + 10 % 4 = 323, a series inserted later. The banner in seedSite has 321 written out, so a
// change here has to be made there too.
constexpr int articleCount = 320;
constexpr int commentedArticles = 80;

// An article body with what the reader renders: headings, paragraphs, links, pictures in the
// text, a video and topic chips. "{{img}}" becomes the picture base when the body is served.
QString articleBody(SeedContext &seed, qint64 id, const QStringList &tags)
{
    QString html;
    const int sections = seed.between(2, 4);
    for (int s = 0; s < sections; ++s) {
        html += QStringLiteral("<h3>%1</h3>").arg(seed.any(DemoTexts::headings()));
        html += QStringLiteral("<p>%1</p>").arg(seed.any(DemoTexts::paragraphs()));
        if (s == 0)
            html += QStringLiteral("<p>%1 <a href=\"https://vexa.example/topic/%2\">查看原文</a></p>")
                        .arg(seed.any(DemoTexts::paragraphs()))
                        .arg(id);
        // A two-part body gets a picture in both parts, a longer one in its second part alone.
        // Part 0 takes a wide 800x450 picture and part 1 a tall 600x800.
        if (s == 1 || sections == 2)
            html += QStringLiteral("<p><img src=\"{{img}}%1\" alt=\"配图\"></p>")
                        .arg(SeedContext::picture(s % 2 ? 600 : 800, s % 2 ? 800 : 450,
                                                  QStringLiteral("body-%1-%2").arg(id).arg(s)));
        html += QStringLiteral("<p>%1</p>").arg(seed.any(DemoTexts::paragraphs()));
    }
    // Now and then a picture that leads to a series instead of the picture viewer.
    if (id % 5 == 0)
        html += QStringLiteral("<p><img class=\"promo\" src=\"{{img}}%1\" router='{\"url_str\":\"homeseriespage??cid=%2\","
                               "\"redirect_type\":1,\"report_id\":0,\"report_type\":0}'></p>")
                    .arg(SeedContext::picture(800, 240, QStringLiteral("promo-%1").arg(id % 4)))
                    .arg(articleCount + 1 + id % 4);
    // Every fourth article has a video on one of clips 1 to 3: article 8 takes 8 % 3 + 1 = 3.
    if (id % 4 == 0)
        html += QStringLiteral("<p><video src=\"{{img}}video/clip%1.mp4\" pic=\"{{img}}%2\"></video></p>")
                    .arg(id % 3 + 1)
                    .arg(SeedContext::picture(640, 360, QStringLiteral("poster-%1").arg(id)));
    QString chips;
    // The mid in a chip link is the tag's place in tagNames() plus one, which equals its row id
    // because seedContents inserts the tags in that order. A name outside the list would give
    // indexOf -1 and so mid 0.
    for (const QString &tag : tags)
        chips += QStringLiteral("<span class=\"topic\" router='{\"url_str\":\"homelabelpage??mid=%1&title=%2\","
                                "\"redirect_type\":1,\"report_id\":0,\"report_type\":0}'>#%2</span> ")
                     .arg(DemoTexts::tagNames().indexOf(tag) + 1)
                     .arg(tag);
    return html + QStringLiteral("<p>%1</p>").arg(chips.trimmed());
}

// Inserts the row with an empty cover and sets it in a second statement, since the cover's name
// contains the new id. The body is left to the caller, which gets the id back.
qint64 addContent(SeedContext &seed, const QString &type, const QString &title, qint64 category, int coverWidth,
                  int coverHeight, int days)
{
    // Gives 3 to 26, so the official and the demo account write none of these.
    const qint64 author = SeedIds::firstAuthor + seed.pick(SeedIds::authorCount);
    seed.run(QStringLiteral("INSERT INTO contents (type, title, cover, author_id, category_id, hot, view_num, like_num, "
                            "favorite_num, created_at) VALUES (?1, ?2, '', ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
             {type, title, author, category, seed.pick(6) == 0 ? 1 : 0, seed.between(50, 90000), seed.between(0, 900),
              seed.between(0, 300), seed.timeWithin(days)});
    const qint64 id = seed.db.sql().lastInsertId();
    seed.run(QStringLiteral("UPDATE contents SET cover = ?1 WHERE id = ?2"),
             {SeedContext::picture(coverWidth, coverHeight, QStringLiteral("cover-%1").arg(id)), id});
    return id;
}

void addTags(SeedContext &seed, qint64 content, QStringList *names)
{
    const int count = seed.between(1, 3);
    for (int i = 0; i < count; ++i) {
        const int tag = seed.pick(int(DemoTexts::tagNames().size()));
        // A repeated tag is skipped and not drawn again, so three draws may leave one or two tags.
        // Starting from an empty list, the first draw is kept, so an article has at least one.
        if (names->contains(DemoTexts::tagNames().at(tag)))
            continue;
        names->append(DemoTexts::tagNames().at(tag));
        seed.run(QStringLiteral("INSERT INTO content_tags (content_id, tag_id) VALUES (?1, ?2)"), {content, tag + 1});
    }
}

// Threads three levels deep: comments, replies to them, and replies that answer a reply.
void addComments(SeedContext &seed, qint64 content)
{
    const int top = seed.between(2, 7);
    for (int c = 0; c < top; ++c) {
        seed.run(QStringLiteral("INSERT INTO content_comments (content_id, user_id, text, like_num, is_top, created_at) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                 {content, SeedIds::firstAuthor + seed.pick(SeedIds::authorCount), seed.any(DemoTexts::comments()),
                  seed.between(0, 120), c == 0 && content % 3 == 0 ? 1 : 0, seed.timeWithin(20)});
        const qint64 parent = seed.db.sql().lastInsertId();
        // The answers alternate: reply 0 answers the comment, reply 1 answers reply 0, reply 2 the
        // comment again, reply 3 answers reply 2. parent_id stays the top comment throughout,
        // which keeps the thread together whatever reply_to_id says.
        qint64 answered = parent;
        const int replies = seed.between(0, 5);
        for (int r = 0; r < replies; ++r) {
            seed.run(QStringLiteral("INSERT INTO content_comments (content_id, user_id, parent_id, reply_to_id, text, "
                                    "like_num, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                     {content, SeedIds::firstAuthor + seed.pick(SeedIds::authorCount), parent, answered,
                      seed.any(DemoTexts::comments()), seed.between(0, 30), seed.timeWithin(10)});
            answered = r % 2 ? parent : seed.db.sql().lastInsertId();
        }
    }
    // Counts replies as well as top comments, so it has to run after both loops.
    seed.run(QStringLiteral("UPDATE contents SET comment_num = (SELECT COUNT(*) FROM content_comments WHERE "
                            "content_id = ?1) WHERE id = ?1"),
             {content});
}

void addSeries(SeedContext &seed, int index)
{
    const QString title = DemoTexts::seriesTitles().at(index);
    const qint64 content = addContent(seed, QStringLiteral("skits"), QStringLiteral("短剧《%1》").arg(title),
                                      SeedIds::seriesCategory, 360, 640, 30);
    seed.run(QStringLiteral("UPDATE contents SET body = ?1 WHERE id = ?2"),
             {QStringLiteral("<p>%1</p>").arg(seed.any(DemoTexts::paragraphs())), content});
    // Series 0 has 8 episodes, series 1 has 9. The update text names one fewer as out, matching
    // the is_pre flag on the last episode.
    const int episodes = 8 + index;
    // Two free episodes, then paid ones, the last one announced. Some prices are no multiple of
    // 5, so that the demo account's discount of 80 % leaves a fraction to round up (13 coins
    // cost 10.4, charged 11; the whole series at 59 costs 47.2, charged 48).
    seed.run(QStringLiteral("INSERT INTO series (content_id, title, descr, update_text, is_open, coins) "
                            "VALUES (?1, ?2, ?3, ?4, 1, ?5)"),
             {content, title, seed.any(DemoTexts::paragraphs()),
              QStringLiteral("更新至第%1集 · 共%2集").arg(episodes - 1).arg(episodes), 59 + index * 20});
    const qint64 series = seed.db.sql().lastInsertId();
    // After the free ones, 13, 15 and 20 repeat: episode 3 costs 13, episode 4 costs 10 + 5,
    // episode 5 costs 10 + 10.
    const auto price = [](int e) { return e <= 2 ? 0 : e % 3 == 0 ? 13 : 10 + (e % 3) * 5; };
    for (int e = 1; e <= episodes; ++e)
        seed.run(QStringLiteral("INSERT INTO episodes (series_id, position, thumb, video, coins, is_pre) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                 {series, e, SeedContext::picture(360, 640, QStringLiteral("episode-%1-%2").arg(series).arg(e)),
                  SeedContext::clip((e + index) % 4 + 1, QStringLiteral("s%1e%2").arg(series).arg(e)), price(e),
                  e == episodes ? 1 : 0});
}
} // namespace

void seedContents(SeedContext &seed)
{
    // Position plus one is the id, so the series category must stay seventh and the list must hold
    // categoryCount entries. The last entry gets type secret, so appending another would move that
    // type to it.
    const QStringList categories = {QStringLiteral("推荐"), QStringLiteral("热点"), QStringLiteral("科技"),
                                    QStringLiteral("生活"), QStringLiteral("影视"), QStringLiteral("游戏"),
                                    QStringLiteral("短剧"), QStringLiteral("会员专享")};
    for (int i = 0; i < categories.size(); ++i)
        seed.run(QStringLiteral("INSERT INTO categories (id, name, type, show_first, sort) VALUES (?1, ?2, ?3, ?4, ?1)"),
                 {i + 1, categories.at(i), i == categories.size() - 1 ? QStringLiteral("secret") : QStringLiteral("normal"),
                  i == 0 ? 1 : 0});
    for (int i = 0; i < DemoTexts::tagNames().size(); ++i)
        seed.run(QStringLiteral("INSERT INTO tags (id, name, hot) VALUES (?1, ?2, ?3)"),
                 {i + 1, DemoTexts::tagNames().at(i), i < 8 ? 1 : 0});
    // A popular-search ranking as a site in use has one: the tags, searched many times each.
    for (int i = 0; i < std::min<qsizetype>(12, DemoTexts::tagNames().size()); ++i)
        seed.run(QStringLiteral("INSERT INTO search_words (word, searches) VALUES (?1, ?2)"),
                 {DemoTexts::tagNames().at(i), 3200 - i * 211});

    for (int i = 0; i < articleCount; ++i) {
        // Every category but the series one; covers in three shapes.
        qint64 category = 1 + seed.pick(SeedIds::categoryCount);
        // A draw of the series category falls back to 1, which therefore has a chance of 2 in 8
        // while the others have 1 in 8.
        if (category == SeedIds::seriesCategory)
            category = 1;
        const int shape = i % 3;
        const QString title = seed.any(DemoTexts::titleSubjects()) + seed.any(DemoTexts::titleActions());
        // Shapes 0, 1 and 2 give covers of 640x360, 640x400 and 480x640. The first 40 articles are
        // dated within two days, the rest within 60.
        const qint64 id = addContent(seed, QStringLiteral("post"), title, category, shape == 2 ? 480 : 640,
                                     shape == 0 ? 360 : shape == 1 ? 400 : 640, i < 40 ? 2 : 60);
        QStringList tags;
        addTags(seed, id, &tags);
        // Stored after addTags has filled the list, since the chips in the body repeat those tags.
        seed.run(QStringLiteral("UPDATE contents SET body = ?1 WHERE id = ?2"), {articleBody(seed, id, tags), id});
        if (i < commentedArticles)
            addComments(seed, id);
    }
    for (int s = 0; s < DemoTexts::seriesTitles().size(); ++s)
        addSeries(seed, s);
    // Plot pages: a story told through a timeline of earlier articles.
    for (int p = 0; p < 3; ++p) {
        const qint64 plot = addContent(seed, QStringLiteral("big_went"),
                                       QStringLiteral("专题：%1全记录").arg(seed.any(DemoTexts::titleSubjects())),
                                       2, 640, 360, 10);
        seed.run(QStringLiteral("UPDATE contents SET plot_desc = ?1 WHERE id = ?2"),
                 {seed.any(DemoTexts::paragraphs()), plot});
        // The six draws may repeat an article; OR IGNORE skips a row that would break a unique key
        // instead of failing.
        for (int k = 0; k < 6; ++k)
            seed.run(QStringLiteral("INSERT OR IGNORE INTO plot_items (plot_id, content_id) VALUES (?1, ?2)"),
                     {plot, 1 + seed.pick(articleCount)});
    }
}
