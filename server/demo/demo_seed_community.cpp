/*
 * Fills the community: boards, topics, 160 generated posts with media and comment threads, three
 * posts of the demo account and a fixed set of showcase posts. seedCommunity() drives it and
 * passes the id of a freshly inserted post to the helpers, which hang comments, pictures or a
 * video on it. Post bodies hold text only; the media are rows in post_medias, whose id order is
 * the order DemoPostBodies::fill() appends them in. Authors are referred to by number from
 * SeedIds::firstAuthor, so seedUsers() runs before this.
 */
#include "demo/demo_seed_parts.h"
#include "demo/demo_texts.h"

namespace {
constexpr int postCount = 160;

// Builds threads two levels deep: a reply keeps the top comment as parent_id, while reply_to_id
// names the comment it answers. The author passed in must be the post's own, since the second
// reply of a thread is written in that name.
void addPostComments(SeedContext &seed, qint64 post, qint64 author)
{
    const int top = seed.between(0, 6);
    for (int c = 0; c < top; ++c) {
        // Only the first comment can be pinned, and only where the post id divides by four, so a
        // post has at most one pinned comment.
        seed.run(QStringLiteral("INSERT INTO post_comments (post_id, user_id, comment, like_num, is_top, created_at) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                 {post, SeedIds::firstAuthor + seed.pick(SeedIds::authorCount), seed.any(DemoTexts::comments()),
                  seed.between(0, 80), c == 0 && post % 4 == 0 ? 1 : 0, seed.timeWithin(15)});
        // Read straight after the insert, before the replies below move lastInsertId() on.
        const qint64 parent = seed.db.sql().lastInsertId();
        qint64 answered = parent;
        const int replies = seed.between(0, 4);
        for (int r = 0; r < replies; ++r) {
            // The post's author answers now and then, so the landlord mark shows.
            const qint64 writer = r == 1 ? author : SeedIds::firstAuthor + seed.pick(SeedIds::authorCount);
            seed.run(QStringLiteral("INSERT INTO post_comments (post_id, user_id, parent_id, reply_to_id, comment, "
                                    "like_num, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                     {post, writer, parent, answered, seed.any(DemoTexts::comments()), seed.between(0, 20),
                      seed.timeWithin(7)});
            // The next reply answers this one, so the replies form a chain: the first answers the
            // top comment, the second answers the first.
            answered = seed.db.sql().lastInsertId();
        }
    }
    // Counted from the table once the threads are in, so the stored number includes the replies.
    seed.run(QStringLiteral("UPDATE posts SET comment_num = (SELECT COUNT(*) FROM post_comments WHERE post_id = ?1) "
                            "WHERE id = ?1"),
             {post});
}
// n only tells the pictures of one post apart: post 12 with n = 0 gets the name post-12-0.
void addPicture(SeedContext &seed, qint64 post, int n)
{
    seed.run(QStringLiteral("INSERT INTO post_medias (post_id, type, media_url, thumb_width, thumb_height) "
                            "VALUES (?1, 1, ?2, 800, 600)"),
             {post, SeedContext::picture(800, 600, QStringLiteral("post-%1-%2").arg(post).arg(n))});
}

// Type 2 marks a video and type 1 a picture. Clip 1 of post 12 becomes video/clip1-p12.mp4, with a
// cover named after the post.
void addVideo(SeedContext &seed, qint64 post, int clip)
{
    seed.run(QStringLiteral("INSERT INTO post_medias (post_id, type, media_url, cover, thumb_width, thumb_height) "
                            "VALUES (?1, 2, ?2, ?3, 640, 360)"),
             {post, SeedContext::clip(clip, QStringLiteral("p%1").arg(post)),
              SeedContext::picture(640, 360, QStringLiteral("post-video-%1").arg(post))});
}

// The newest posts of the feed, one for each way a post item draws: no media, one video, three
// pictures, seven media with a video among them, a featured post, one whose text is its title,
// and a club author's members-only post. They take nothing from the generator, so that the
// parts seeded after them stay as they were.
void seedShowcasePosts(SeedContext &seed)
{
    struct Showcase
    {
        QString title;
        QString text;
        int best;
        // Stored as is_subscribe; it also hands the post to the second club's author.
        int membersOnly;
        int pictures;
        int videoAt; // -1: none
    };
    // Both authors run a club (see seedUsers); the demo account belongs to the first one's only.
    const qint64 joinedClub = SeedIds::firstAuthor;
    // seedUsers() gives a club to every author whose index divides by five, so index 5 is the next
    // one after index 0. Changing that step there means changing this number.
    const qint64 otherClub = SeedIds::firstAuthor + 5;
    const QList<Showcase> posts = {
        {QStringLiteral("周末去了趟海边，拍了一组照片"), QStringLiteral("天气很好，海水很蓝，随手拍了几张，和大家分享一下这次的行程和路线。"), 1, 0, 6, 1},
        {QStringLiteral("今天的晚霞"), QStringLiteral("今天的晚霞"), 1, 0, 0, -1},
        {QStringLiteral("新买的相机试拍"), QStringLiteral("三张样张，没有后期，大家看看成色怎么样。"), 0, 0, 3, -1},
        {QStringLiteral("一段骑行的小视频"), QStringLiteral("沿着河边骑了二十公里，风景很好。"), 0, 0, 0, 0},
        {QStringLiteral("求推荐几本适合入门的书"), QStringLiteral("最近想系统地学点东西，有没有好的入门书推荐？"), 0, 0, 0, -1},
        {QStringLiteral("圈子专享：本月拍摄花絮"), QStringLiteral("只给圈子成员看的花絮和原图，感谢大家的支持。"), 0, 1, 4, -1},
    };
    for (qsizetype i = 0; i < posts.size(); ++i) {
        const Showcase &p = posts.at(i);
        // The times step by ten minutes with the last entry newest: of six posts, the first is an
        // hour old and the last ten minutes. Views and likes are computed from the index too, so
        // that no value is drawn.
        seed.run(QStringLiteral("INSERT INTO posts (user_id, topic_id, title, content, is_best, is_subscribe, status, "
                                "view_num, like_num, created_at) VALUES (?1, 1, ?2, ?3, ?4, ?5, 1, ?6, ?7, ?8)"),
                 {i == 0 ? joinedClub : p.membersOnly ? otherClub : SeedIds::firstAuthor + 1 + i, p.title,
                  QStringLiteral("<p>%1</p>").arg(p.text.toHtmlEscaped()), p.best, p.membersOnly, 1200 + 3100 * i,
                  40 + 17 * i, seed.now.addSecs(-600 * (posts.size() - i)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        const qint64 post = seed.db.sql().lastInsertId();
        // The video takes its place among the pictures, so that a grid shows it where it stands.
        for (int m = 0; m < p.pictures + (p.videoAt >= 0 ? 1 : 0); ++m) {
            // For the first entry, six pictures and videoAt 1 make seven media: m = 0 is a
            // picture, 1 the video, 2 to 6 pictures. A videoAt of -1 matches no m.
            if (m == p.videoAt)
                addVideo(seed, post, 1);
            else
                addPicture(seed, post, m);
        }
    }
}
} // namespace

// The order matters: topics refer to boards by id, and posts refer to topics by id, so each group
// is inserted after the one it points to.
void seedCommunity(SeedContext &seed)
{
    const QList<QPair<QString, QString>> boards = {
        {QStringLiteral("关注"), QStringLiteral("follow")},  {QStringLiteral("推荐"), QStringLiteral("recommend")},
        {QStringLiteral("生活"), QStringLiteral("life")},    {QStringLiteral("影音"), QStringLiteral("media")},
        {QStringLiteral("技术"), QStringLiteral("tech")},    {QStringLiteral("订阅"), QStringLiteral("subscription")},
    };
    // The list position gives both the id and the sort value, so moving an entry also changes
    // which board the topics below belong to. The second board is the one marked current.
    for (int i = 0; i < boards.size(); ++i)
        seed.run(QStringLiteral("INSERT INTO boards (id, name, type, current, sort) VALUES (?1, ?2, ?3, ?4, ?1)"),
                 {i + 1, boards[i].first, boards[i].second, i == 1 ? 1 : 0});
    const QStringList &topics = DemoTexts::topicNames();
    // 2 + t % 4 spreads the topics over boards 2 to 5; the first board (follow) and the sixth
    // (subscription) get none.
    for (int t = 0; t < topics.size(); ++t)
        seed.run(QStringLiteral("INSERT INTO topics (id, board_id, name, intro, thumb, view_num) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                 {t + 1, 2 + t % 4, topics.at(t), QStringLiteral("欢迎来到「%1」，在这里分享你的日常。").arg(topics.at(t)),
                  SeedContext::picture(160, 160, QStringLiteral("topic-%1").arg(t + 1)), seed.between(100, 50000)});

    // The random values are drawn in sequence, so one draw more or less in this loop changes what
    // the parts seeded later receive.
    for (int i = 0; i < postCount; ++i) {
        const qint64 author = SeedIds::firstAuthor + seed.pick(SeedIds::authorCount);
        const QString title = seed.any(DemoTexts::titleSubjects()) + seed.any(DemoTexts::titleActions());
        const QString body = QStringLiteral("<p>%1</p><p>%2</p>")
                                 .arg(seed.any(DemoTexts::paragraphs()), seed.any(DemoTexts::paragraphs()));
        // Featured and members-only posts come at fixed steps, every ninth and every eleventh;
        // posts 0 and 99 are both.
        seed.run(QStringLiteral("INSERT INTO posts (user_id, topic_id, title, content, is_best, is_subscribe, status, "
                                "view_num, like_num, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1, ?7, ?8, ?9)"),
                 {author, 1 + seed.pick(int(topics.size())), title, body, i % 9 == 0 ? 1 : 0, i % 11 == 0 ? 1 : 0,
                  seed.between(10, 20000), seed.between(0, 500), seed.timeWithin(30)});
        const qint64 post = seed.db.sql().lastInsertId();
        // Every fifth post has no pictures, but the video below goes by sevenths: post 5 has no
        // media at all, post 35 only a video.
        const int pictures = i % 5 == 0 ? 0 : seed.between(1, 3);
        for (int m = 0; m < pictures; ++m)
            seed.run(QStringLiteral("INSERT INTO post_medias (post_id, type, media_url, thumb_width, thumb_height) "
                                    "VALUES (?1, 1, ?2, ?3, ?4)"),
                     {post, SeedContext::picture(m % 2 ? 600 : 800, m % 2 ? 800 : 600,
                                                 QStringLiteral("post-%1-%2").arg(post).arg(m)),
                      m % 2 ? 600 : 800, m % 2 ? 800 : 600});
        // Inserted after the pictures, so the video comes last in the post. i % 4 + 1 keeps the
        // clip number within 1 to 4; post 7 gets clip 4.
        if (i % 7 == 0)
            seed.run(QStringLiteral("INSERT INTO post_medias (post_id, type, media_url, cover, thumb_width, thumb_height) "
                                    "VALUES (?1, 2, ?2, ?3, 640, 360)"),
                     {post, SeedContext::clip(i % 4 + 1, QStringLiteral("p%1").arg(post)),
                      SeedContext::picture(640, 360, QStringLiteral("post-video-%1").arg(post))});
        addPostComments(seed, post, author);
    }
    // The demo account's own posts in every review state, with pictures (four on the refused one,
    // so that its grid shows "+1").
    const QList<QPair<int, QString>> own = {{1, QString()}, {0, QString()}, {2, QStringLiteral("图片不清晰，请重新上传")}};
    // Each pair is a status and its refuse_reason; only status 2 carries a reason.
    for (qsizetype k = 0; k < own.size(); ++k) {
        seed.run(QStringLiteral("INSERT INTO posts (user_id, topic_id, title, content, status, refuse_reason, created_at) "
                                "VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6)"),
                 {SeedIds::demo, QStringLiteral("我的第一篇帖子：%1").arg(seed.any(DemoTexts::titleSubjects())),
                  QStringLiteral("<p>%1</p>").arg(seed.any(DemoTexts::paragraphs())), own[k].first, own[k].second,
                  seed.timeWithin(5)});
        const qint64 post = seed.db.sql().lastInsertId();
        // The picture counts are matched to the entries of own by position, so a fourth entry
        // there needs a fourth count here.
        for (int m = 0; m < QList<int>{2, 1, 4}.at(k); ++m)
            addPicture(seed, post, m);
    }
    // Uses topic 1, so it has to follow the topics; being last, it also gives these posts the
    // highest ids of this part.
    seedShowcasePosts(seed);
}
