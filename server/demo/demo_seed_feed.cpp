#include "demo/demo_seed_parts.h"
#include "demo/demo_texts.h"

namespace {
// Promotions that stand in the feed like articles but lead to an outside page.
struct Promotion
{
    const char *title;
    const char *address;
    bool hot;
};
} // namespace

// What the home feed shows beside ordinary articles: items that open an outside page instead
// of their detail page, hot ones among them, and an article filed under no category (it shows
// on the front page only).
void seedFeed(SeedContext &seed)
{
    static const Promotion promotions[] = {
        {"限时活动：新用户领取七天会员", "https://vexa.example/promo/vip", true},
        {"下载桌面版，阅读更顺手", "https://vexa.example/download", false},
        {"创作者招募：投稿赢取现金奖励", "https://vexa.example/promo/creators", true},
    };
    int n = 0;
    for (const Promotion &promotion : promotions) {
        const qint64 category = 1 + (n * 2) % (SeedIds::categoryCount - 2);
        seed.run(QStringLiteral("INSERT INTO contents (type, title, cover, author_id, category_id, hot, redirect, view_num, "
                                "created_at) VALUES ('post', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                 {QString::fromUtf8(promotion.title),
                  SeedContext::picture(750, 260, QStringLiteral("promotion-%1").arg(n)), SeedIds::official, category,
                  promotion.hot ? 1 : 0, QString::fromLatin1(promotion.address), seed.between(1000, 50000),
                  seed.timeWithin(3)});
        ++n;
    }
    seed.run(QStringLiteral("INSERT INTO contents (type, title, body, cover, author_id, category_id, view_num, created_at) "
                            "VALUES ('post', ?1, ?2, ?3, ?4, NULL, ?5, ?6)"),
             {QStringLiteral("编辑部随笔：写在本周更新之后"), QStringLiteral("<p>%1</p>").arg(seed.any(DemoTexts::paragraphs())),
              SeedContext::picture(640, 360, QStringLiteral("essay")), SeedIds::official, seed.between(100, 900),
              seed.timeWithin(2)});
}
