#include "demo/demo_seed_parts.h"
#include "demo/demo_texts.h"

namespace {
// The article whose thread shows every kind of comment a reader meets.
constexpr qint64 showcaseArticle = 1;

qint64 addComment(SeedContext &seed, qint64 user, qint64 parent, qint64 answered, const QString &text, int likes,
                  int pinned, int minutesAgo)
{
    seed.run(QStringLiteral("INSERT INTO content_comments (content_id, user_id, parent_id, reply_to_id, text, like_num, "
                            "is_top, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
             {showcaseArticle, user, parent, answered, text, likes, pinned,
              seed.now.addSecs(-60 * minutesAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    return seed.db.sql().lastInsertId();
}

qint64 author(int n)
{
    return SeedIds::firstAuthor + n % SeedIds::authorCount;
}
} // namespace

// One thread with a known shape on the showcase article, newest first as the list serves it: a
// comment without replies, one with exactly three, one with five (some answering a reply, so
// they name whom they answer), one by the article's author, one answering another comment (a
// quoted reply), one the official account wrote, and a pinned one on top.
void seedComments(SeedContext &seed)
{
    const qint64 writer = seed.db.count(QStringLiteral("SELECT author_id FROM contents WHERE id = ?1"), {showcaseArticle});
    if (writer == 0)
        return;
    const QStringList &texts = DemoTexts::comments();
    addComment(seed, author(1), 0, 0, texts.at(0), 3, 0, 300);

    const qint64 three = addComment(seed, author(2), 0, 0, texts.at(1 % texts.size()), 41, 0, 240);
    for (int r = 0; r < 3; ++r)
        addComment(seed, author(3 + r), three, three, texts.at((2 + r) % texts.size()), r, 0, 230 - r);

    const qint64 five = addComment(seed, author(7), 0, 0, texts.at(5 % texts.size()), 128, 0, 200);
    qint64 answered = five;
    for (int r = 0; r < 5; ++r) {
        const qint64 id = addComment(seed, r == 2 ? writer : author(8 + r), five, answered,
                                     texts.at((6 + r) % texts.size()), r * 2, 0, 190 - r);
        answered = r % 2 ? five : id;
    }

    const qint64 byWriter = addComment(seed, writer, 0, 0, texts.at(11 % texts.size()), 9, 0, 120);
    addComment(seed, author(14), 0, byWriter, texts.at(12 % texts.size()), 0, 0, 90);
    addComment(seed, SeedIds::official, 0, 0, QStringLiteral("欢迎理性讨论，友善发言。详情见 https://vexa.example/rules"), 56,
               0, 60);
    const qint64 pinned = addComment(seed, writer, 0, 0, QStringLiteral("作者置顶：感谢大家的阅读与讨论！"), 230, 1, 30);
    // The demo account already likes the pinned comment.
    seed.run(QStringLiteral("INSERT INTO content_comment_likes (user_id, comment_id) VALUES (?1, ?2)"),
             {SeedIds::demo, pinned});
    seed.run(QStringLiteral("UPDATE contents SET comment_num = (SELECT COUNT(*) FROM content_comments WHERE "
                            "content_id = ?1) WHERE id = ?1"),
             {showcaseArticle});
}
