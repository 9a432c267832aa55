/*
 * Turns one existing post into a showcase by replacing its title, body and comments, then adds the
 * adverts for the post page. Users and posts must be in the database before it runs. Thread writes
 * the comments in time order and returns each id, so that later calls can hang replies on it; the
 * comment count is stored once the last one is in. Nothing here draws from the seed's generator,
 * so edits do not shift the random content of other parts.
 */
#include "demo/demo_seed_parts.h"
#include "demo/demo_texts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// An empty list becomes [], which is what comments without media store.
QString json(const QJsonArray &medias)
{
    return QString::fromUtf8(QJsonDocument(medias).toJson(QJsonDocument::Compact));
}

// Adds the {{img}} base itself, so callers pass bare addresses. An empty cover stays empty instead
// of becoming a lone base.
QJsonObject media(int type, const QString &url, const QString &cover, int width, int height)
{
    return {{QStringLiteral("type"), type},
            {QStringLiteral("media_url"), QStringLiteral("{{img}}") + url},
            {QStringLiteral("cover"), cover.isEmpty() ? QString() : QStringLiteral("{{img}}") + cover},
            {QStringLiteral("thumb_width"), width},
            {QStringLiteral("thumb_height"), height}};
}

// Writes comments on one post and keeps their clock. It holds a reference to the seed context and
// must not outlive it.
struct Thread
{
    SeedContext &seed;
    qint64 post;
    // Each call steps 7 minutes towards now, the first landing at 393. The 17 calls below end at
    // 281; a 58th would pass now and date a comment in the future.
    int minutesAgo = 400;

    // A parent of 0 makes a top-level comment. answered is the comment being replied to and
    // differs from parent when a reply answers another reply.
    qint64 add(qint64 user, qint64 parent, qint64 answered, const QString &text, int likes = 0, int pinned = 0,
               const QJsonArray &medias = {})
    {
        minutesAgo -= 7;
        seed.run(QStringLiteral("INSERT INTO post_comments (post_id, user_id, parent_id, reply_to_id, comment, medias, "
                                "like_num, is_top, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
                 {post, user, parent, answered, text, json(medias), likes, pinned,
                  seed.now.addSecs(-60 * minutesAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        return seed.db.sql().lastInsertId();
    }
};

// Wraps around the 24 authors: 1 gives id 4, and 24 gives id 3 again.
qint64 author(int n)
{
    return SeedIds::firstAuthor + n % SeedIds::authorCount;
}

// A body with everything the post page draws: pictures, a topic chip, a playable video and one
// kept for club members (no address).
QString showcaseBody()
{
    // The five values go in through one arg call, so a percent sign in one of them is not taken
    // for a placeholder.
    return QStringLiteral(
               "<p>周末去了一趟海边，记录一下路上的风景和一些小感想。</p>"
               "<p><img src=\"{{img}}%1\"></p>"
               "<p>傍晚的光线特别好，随手拍了几张。<span class=\"topic\" "
               "router='{\"url_str\":\"homesearchpage\",\"redirect_type\":1}'>#旅行日记</span></p>"
               "<p><img src=\"{{img}}%2\"></p>"
               "<p>下面是一段路上拍的小视频：</p>"
               "<video pic=\"{{img}}%3\" src=\"{{img}}%4\"></video>"
               "<p>完整版只给圈子成员看：</p>"
               "<video pic=\"{{img}}%5\" src=\"\"></video>"
               "<p>欢迎在评论区分享你的旅行故事。</p>")
        .arg(SeedContext::picture(800, 600, QStringLiteral("post-showcase-1")),
             SeedContext::picture(600, 800, QStringLiteral("post-showcase-2")),
             SeedContext::picture(640, 360, QStringLiteral("post-showcase-cover")), SeedContext::clip(1, QStringLiteral("ps")),
             SeedContext::picture(640, 360, QStringLiteral("post-showcase-members")));
}
} // namespace

// The post whose page shows every shape of thread: a pinned comment, a comment with exactly
// three replies and one with five (some naming whom they answer, one by the post's author), a
// comment with three pictures, one with a video, an advert, an official one and a quoted reply.
// Its page also carries the two advert tiles and the notice.
void seedPostThreads(SeedContext &seed)
{
    // count serves here to fetch a single number, the lowest fitting post id. 0 means no post
    // fits, and then the adverts are not added either.
    const qint64 post = seed.db.count(QStringLiteral(
        "SELECT p.id FROM posts p JOIN users u ON u.id = p.user_id WHERE p.status = 1 AND p.is_subscribe = 0 "
        "AND u.post_club_month > 0 ORDER BY p.id LIMIT 1"));
    if (post == 0)
        return;
    const qint64 writer = seed.db.count(QStringLiteral("SELECT user_id FROM posts WHERE id = ?1"), {post});
    seed.run(QStringLiteral("DELETE FROM post_comments WHERE post_id = ?1"), {post});
    seed.run(QStringLiteral("UPDATE posts SET title = ?2, content = ?3, like_num = 128 WHERE id = ?1"),
             {post, QStringLiteral("帖子示例：海边的周末"), showcaseBody()});

    // The list must not be empty; the modulo below lets a short one repeat.
    const QStringList &texts = DemoTexts::comments();
    Thread thread{seed, post};
    thread.add(author(1), 0, 0, texts.at(0), 3);

    const qint64 three = thread.add(author(2), 0, 0, texts.at(1 % texts.size()), 41);
    for (int r = 0; r < 3; ++r)
        thread.add(author(3 + r), three, three, texts.at((2 + r) % texts.size()), r);

    const qint64 five = thread.add(author(7), 0, 0, texts.at(5 % texts.size()), 128);
    // Holds whom the next reply names: replies 0, 2 and 4 answer the comment, reply 1 answers
    // reply 0, and reply 3 answers reply 2, the one by the post's author.
    qint64 answered = five;
    for (int r = 0; r < 5; ++r) {
        const qint64 id = thread.add(r == 2 ? writer : author(8 + r), five, answered, texts.at((6 + r) % texts.size()), r * 2);
        answered = r % 2 ? five : id;
    }

    QJsonArray pictures;
    for (int m = 0; m < 3; ++m) {
        const QString picture = SeedContext::picture(m == 1 ? 600 : 800, m == 1 ? 800 : 600,
                                                     QStringLiteral("post-comment-%1").arg(m));
        pictures.append(media(1, picture, picture, m == 1 ? 600 : 800, m == 1 ? 800 : 600));
    }
    thread.add(author(14), 0, 0, QStringLiteral("补几张我拍的照片"), 12, 0, pictures);
    // The media is given as 1600x900 and its cover as 640x360; both are 16:9, so the cover fits
    // the same frame.
    thread.add(author(15), 0, 0, QStringLiteral("视频也来一段"), 6, 0,
               {media(2, SeedContext::clip(2, QStringLiteral("pc")),
                      SeedContext::picture(640, 360, QStringLiteral("post-comment-video")), 1600, 900)});
    QJsonObject advert = media(3, SeedContext::picture(600, 300, QStringLiteral("post-comment-ad")),
                               SeedContext::picture(600, 300, QStringLiteral("post-comment-ad")), 600, 300);
    advert.insert(QStringLiteral("ads_url"), QStringLiteral("https://vexa.example/"));
    advert.insert(QStringLiteral("redirect_type"), 0);
    thread.add(SeedIds::official, 0, 0, QStringLiteral("官方推荐：旅行装备特惠"), 0, 0, {advert});
    const qint64 byWriter = thread.add(writer, 0, 0, texts.at(11 % texts.size()), 9);
    // Parent 0 with an answered id makes the quoted reply: a top-level comment naming another,
    // unlike the replies above that sit under a parent.
    thread.add(author(16), 0, byWriter, texts.at(12 % texts.size()), 0);
    const qint64 pinned = thread.add(writer, 0, 0, QStringLiteral("楼主置顶：谢谢大家的喜欢！"), 0, 1);
    // The demo account already likes the pinned comment, whose count still says 0.
    seed.run(QStringLiteral("INSERT INTO post_comment_likes (user_id, comment_id) VALUES (?1, ?2)"), {SeedIds::demo, pinned});
    seed.run(QStringLiteral("UPDATE posts SET comment_num = (SELECT COUNT(*) FROM post_comments WHERE post_id = ?1) "
                            "WHERE id = ?1"),
             {post});

    // The place keeps its underscore in the table but loses it in the picture name, post_qun
    // becoming ad-post-qun. QString(place) makes a copy because replace changes the string it is
    // called on.
    const auto advertOf = [&seed](const QString &place, const QString &title, const QString &urlStr, int redirect,
                                  const QString &content) {
        seed.run(QStringLiteral("INSERT INTO adverts (place, title, content, img, url_str, redirect_type, width, height) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 600, 600)"),
                 {place, title, content, SeedContext::picture(600, 600, QStringLiteral("ad-%1").arg(QString(place).replace(QLatin1Char('_'), QLatin1Char('-')))), urlStr,
                  redirect});
    };
    advertOf(QStringLiteral("post_qun"), QStringLiteral("加入交流群"), QStringLiteral("https://vexa.example/group"), 0,
             QString());
    advertOf(QStringLiteral("post_redbag"), QStringLiteral("领取红包"), QStringLiteral("minesharepage"), 1, QString());
    advertOf(QStringLiteral("post_notice"), QStringLiteral("社区公约"), QStringLiteral("communityrulepage"), 1,
             QStringLiteral("发帖评论前请先阅读社区公约。"));
}
