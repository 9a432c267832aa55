/*
 * Seeds what surrounds the content: settings, keys, adverts, help and apps, the products on sale,
 * and a history for the demo account. Much of it points at rows by fixed id, such as articles, the
 * first series or products 1 and 12, so these numbers must stay in step with the code that creates
 * the rows. seedDemoRecords raises the comment count of content 1 and therefore belongs after
 * seedContents. Redeem codes come from Passwords::randomText, which is given no seed context,
 * while the ordinary random values use the shared generator.
 */
#include "demo/demo_seed_parts.h"
#include "demo/demo_texts.h"
#include "db/passwords.h"
#include "media/media_signing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// QJsonDocument takes an array or an object, hence the two branches. Any other value ends in
// toObject(), which yields an empty object, and is stored as {}.
QString jsonText(const QJsonValue &value)
{
    return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// Picture addresses take lower-case letters, digits and hyphens only.
QString pictureName(QString place)
{
    return place.replace(QLatin1Char('_'), QLatin1Char('-'));
}

// Draws twice per call, so an added advert shifts the random values after it. The number in the
// picture name lets adverts of one place have different pictures, though two can draw the same.
// sort is 0 to 99 and does not follow the order of the calls.
void addAdvert(SeedContext &seed, const QString &place, const QString &title, int width, int height,
               const QString &urlStr, int redirectType, int type = 0, const QString &content = {})
{
    seed.run(QStringLiteral("INSERT INTO adverts (place, title, content, img, url_str, redirect_type, type, width, height, "
                            "sort) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
             {place, title, content,
              SeedContext::picture(width, height, QStringLiteral("ad-%1-%2").arg(pictureName(place)).arg(seed.pick(1000))), urlStr,
              redirectType, type, width, height, seed.pick(100)});
}
} // namespace

void seedSite(SeedContext &seed)
{
    // Each value is stored as text: numbers are quoted, and community_sort_tab is a JSON array
    // written by hand, so its quotes need escaping. A # between two sentences is part of the
    // stored value.
    const QList<QPair<QString, QString>> settings = {
        {QStringLiteral("office_site"), QStringLiteral("https://vexa.example")},
        {QStringLiteral("official_group"), QStringLiteral("https://vexa.example/group")},
        {QStringLiteral("forever_www"), QStringLiteral("https://vexa.example")},
        {QStringLiteral("solution"), QStringLiteral("https://vexa.example/help")},
        {QStringLiteral("tips_share_text"), QStringLiteral("发现一个好看的内容平台，快来一起看看吧")},
        {QStringLiteral("post_rule"), QStringLiteral("请遵守社区规则，文明发言，禁止发布违法违规内容。#帖子审核通过后才会公开显示。")},
        {QStringLiteral("secret_tips"), QStringLiteral("本栏目为会员专享内容，开通会员即可畅读全部文章。")},
        {QStringLiteral("login_tips"), QStringLiteral("登录账号后购买，换设备也不会丢失会员和金币。")},
        {QStringLiteral("version"), QStringLiteral("1.4.0")},
        {QStringLiteral("version_tips"), QStringLiteral("全新的桌面版体验#修复已知问题")},
        {QStringLiteral("version_apk"), QStringLiteral("https://vexa.example/download")},
        {QStringLiteral("version_must"), QStringLiteral("0")},
        {QStringLiteral("notice_message"), QStringLiteral("欢迎来到 Vexa#本站内容每日更新，短剧上新中")},
        {QStringLiteral("notice_status"), QStringLiteral("1")},
        {QStringLiteral("community_sort_tab"),
         QStringLiteral("[{\"name\":\"最新\",\"sort\":\"new\"},{\"name\":\"最热\",\"sort\":\"hot\"},"
                        "{\"name\":\"精华\",\"sort\":\"best\"}]")},
        {QStringLiteral("zm_img"), SeedContext::picture(1200, 400, QStringLiteral("blogger-banner"))},
    };
    for (const auto &entry : settings)
        seed.db.setSetting(entry.first, entry.second);
    // Keys made per database: no two installations accept each other's uploads.
    for (const QString &key : {QStringLiteral("upload_img_key"), QStringLiteral("upload_mp4_key"), QStringLiteral("r2_secret"),
                               MediaSigning::mediaSecret})
        seed.db.secret(key);

    // Banners to articles 1, 8, 15 and 22, from i * 7 + 1. In these calls redirect type 1 goes
    // with a page name, and 0 with a web address or none.
    for (int i = 0; i < 4; ++i)
        addAdvert(seed, QStringLiteral("home"), DemoTexts::pictureWords().at(i), 1200, 400,
                  QStringLiteral("homecontentdetailpage??cid=%1").arg(i * 7 + 1), 1);
    // 321 is the first series, which seedContents puts right after its 320 articles. The link goes
    // astray if that count changes.
    addAdvert(seed, QStringLiteral("home"), QStringLiteral("新剧上线"), 1200, 400, QStringLiteral("homeseriespage??cid=321"), 1);
    // Takes picture words 4 to 6, and the community banners take 8 to 10, so the list needs at
    // least 11 entries.
    for (int i = 0; i < 3; ++i)
        addAdvert(seed, QStringLiteral("detail"), DemoTexts::pictureWords().at(4 + i), 600, 300,
                  QStringLiteral("https://vexa.example/activity/%1").arg(i), 0);
    for (int i = 0; i < 3; ++i)
        addAdvert(seed, QStringLiteral("community"), DemoTexts::pictureWords().at(8 + i), 1200, 400,
                  QStringLiteral("hometopicdetailpage??id=%1").arg(i + 1), 1);
    for (int i = 0; i < 2; ++i)
        addAdvert(seed, QStringLiteral("apps"), QStringLiteral("精选应用"), 1200, 400, QStringLiteral("https://vexa.example/apps"), 0);
    addAdvert(seed, QStringLiteral("search"), QStringLiteral("热搜榜"), 1200, 300, QStringLiteral("homelabelpage??mid=1&title=热门"), 1);
    addAdvert(seed, QStringLiteral("launch"), QStringLiteral("启动推荐"), 720, 1280, QStringLiteral("https://vexa.example/launch"), 0);
    // Title and size are tied to the update below: it finds the row by this title and turns
    // 600x800 in its picture address into 300x400. With another size here that replacement would
    // find nothing to change.
    addAdvert(seed, QStringLiteral("pop"), QStringLiteral("新人福利"), 600, 800, QStringLiteral("minevipcenterpage"), 1, 1);
    // Goes in at 600x600 and is then halved to 300x300 along with the other pop-up. The halving
    // reaches the rows present at that moment, so a pop-up inserted after it would keep its full
    // size.
    addAdvert(seed, QStringLiteral("pop"), QStringLiteral("金币大礼包"), 600, 600, QStringLiteral("minegoldcenterpage"), 1, 1);
    // One animated pop-up, so the client's animated picture path has something to show.
    // Drawn at half size: this encoder writes GIFs without compression, and the alert scales it.
    seed.run(QStringLiteral("UPDATE adverts SET img = replace(replace(img, '.jpg', '.gif'), '600x800', '300x400') "
                            "WHERE place = 'pop' AND title = ?1"),
             {QStringLiteral("新人福利")});
    // Pop-ups are shown at their width and height in design units: half their pixels, so the
    // pictures stay sharp on high-density screens and fit the window.
    seed.run(QStringLiteral("UPDATE adverts SET width = width / 2, height = height / 2 WHERE place = 'pop'"), {});
    addAdvert(seed, QStringLiteral("qun"), QStringLiteral("加入官方交流群"), 600, 160, QStringLiteral("https://vexa.example/group"), 0);
    // Has no address to open and is the one advert here of type 3; the pop-ups have type 1 and the
    // rest 0.
    addAdvert(seed, QStringLiteral("redbag"), QStringLiteral("订阅邮件，新内容第一时间送达"), 600, 160, QString(), 0, 3);
    addAdvert(seed, QStringLiteral("nav_big"), QStringLiteral("会员特惠"), 1000, 300, QStringLiteral("minevipcenterpage"), 1);
    addAdvert(seed, QStringLiteral("nav1"), QStringLiteral("邀请好友"), 480, 200, QStringLiteral("minesharepage"), 1);
    addAdvert(seed, QStringLiteral("nav2"), QStringLiteral("充值金币"), 480, 200, QStringLiteral("minegoldcenterpage"), 1);
    // The type is spelled out as 0 to reach the content parameter behind it, as this advert
    // carries text.
    addAdvert(seed, QStringLiteral("notice"), QStringLiteral("评论须知"), 600, 300, QString(), 0, 0,
              QStringLiteral("请文明评论，理性发言。"));

    const QList<QPair<QString, QString>> ranks = {
        {QStringLiteral("热度榜"), QStringLiteral("view")},
        {QStringLiteral("点赞榜"), QStringLiteral("like")},
        {QStringLiteral("评论榜"), QStringLiteral("comment")},
    };
    // Ids follow the list order, and the first entry is the current one. params holds an object
    // such as {"type":"view"}.
    for (int i = 0; i < ranks.size(); ++i)
        seed.run(QStringLiteral("INSERT INTO rank_lists (id, name, current, params) VALUES (?1, ?2, ?3, ?4)"),
                 {i + 1, ranks[i].first, i == 0 ? 1 : 0, jsonText(QJsonObject{{QStringLiteral("type"), ranks[i].second}})});

    const QList<QPair<QString, QString>> help = {
        {QStringLiteral("如何开通会员？"), QStringLiteral("在“我的”页面点击会员中心，选择套餐并完成支付即可。")},
        {QStringLiteral("金币有什么用？"), QStringLiteral("金币可以解锁付费短剧、加入创作者的付费圈子，也可以兑换会员。")},
        {QStringLiteral("为什么我的帖子看不到？"), QStringLiteral("新发布的帖子需要审核，审核通过后会公开显示。")},
        {QStringLiteral("怎样提现收益？"), QStringLiteral("绑定银行卡或 USDT 地址后，在收益页面申请提现，1-3 个工作日到账。")},
        {QStringLiteral("忘记密码怎么办？"), QStringLiteral("如已绑定邮箱，可通过邮箱验证码找回；否则请联系在线客服。")},
    };
    for (const auto &item : help)
        seed.run(QStringLiteral("INSERT INTO help_items (group_type, group_name, question, answer, views, created_at) "
                                "VALUES (1, '常见问题', ?1, ?2, ?3, ?4)"),
                 {item.first, item.second, seed.between(10, 5000), seed.timeWithin(90)});

    const QJsonArray channels{
        QJsonObject{{QStringLiteral("type"), QStringLiteral("Telegram")}, {QStringLiteral("name"), QStringLiteral("官方频道")},
                    {QStringLiteral("decs"), QStringLiteral("最新公告与活动")}, {QStringLiteral("url"), QStringLiteral("https://vexa.example/tg")}},
        QJsonObject{{QStringLiteral("type"), QStringLiteral("Potato")}, {QStringLiteral("name"), QStringLiteral("交流群")},
                    {QStringLiteral("decs"), QStringLiteral("和其他用户一起聊聊")}, {QStringLiteral("url"), QStringLiteral("https://vexa.example/chat")}},
    };
    seed.run(QStringLiteral("INSERT INTO contact_groups (name, decs, channels) VALUES (?1, ?2, ?3)"),
             {QStringLiteral("官方交流群"), QStringLiteral("第一时间获取更新"), jsonText(channels)});
    // The single channel is wrapped in an array again, because jsonText would store a bare channel
    // as an object while the first group holds a list.
    seed.run(QStringLiteral("INSERT INTO contact_groups (name, decs, channels) VALUES (?1, ?2, ?3)"),
             {QStringLiteral("创作者社区"), QStringLiteral("创作心得与收益答疑"), jsonText(QJsonArray{channels.at(0)})});

    const QStringList appCategories = {QStringLiteral("效率工具"), QStringLiteral("生活服务"), QStringLiteral("休闲娱乐")};
    for (int c = 0; c < appCategories.size(); ++c) {
        seed.run(QStringLiteral("INSERT INTO app_categories (id, name, sort) VALUES (?1, ?2, ?1)"), {c + 1, appCategories[c]});
        for (int a = 0; a < 20; ++a) {
            // Shifts the start by four per category, so the second one begins at name 4, and wraps
            // at the end of the list, which must not be empty.
            const QString name = DemoTexts::appNames().at((a + c * 4) % DemoTexts::appNames().size());
            // From the thirteenth app on, its number is appended to the name; with a list of
            // twelve names this tells the second round from the first. The intro keeps the bare
            // name.
            seed.run(QStringLiteral("INSERT INTO apps (category_id, name, intro, img, url, clicked) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                     {c + 1, a < 12 ? name : name + QString::number(a), QStringLiteral("简单好用的%1，每天都离不开。").arg(name),
                      SeedContext::picture(160, 160, QStringLiteral("app-%1-%2").arg(c).arg(a)),
                      QStringLiteral("https://vexa.example/app/%1/%2").arg(c + 1).arg(a + 1), seed.between(100, 99999)});
        }
    }
}

void seedShop(SeedContext &seed)
{
    const QJsonArray payWays{
        QJsonObject{{QStringLiteral("channel"), QStringLiteral("alipay")}, {QStringLiteral("name"), QStringLiteral("支付宝")}},
        QJsonObject{{QStringLiteral("channel"), QStringLiteral("wechat")}, {QStringLiteral("name"), QStringLiteral("微信支付")}},
        QJsonObject{{QStringLiteral("channel"), QStringLiteral("usdt")}, {QStringLiteral("name"), QStringLiteral("USDT")}},
    };
    // Appending to this copy leaves payWays as it is. Coin exchange is thereby offered for
    // memberships and not for coin packs, which would otherwise be paid for in coins.
    QJsonArray vipWays = payWays;
    vipWays.append(QJsonObject{{QStringLiteral("channel"), QStringLiteral("money")}, {QStringLiteral("name"), QStringLiteral("金币兑换")}});
    QJsonArray rights;
    const QStringList rightNames = {QStringLiteral("会员专区"), QStringLiteral("短剧折扣"), QStringLiteral("专属标识"), QStringLiteral("免广告")};
    for (int r = 0; r < rightNames.size(); ++r)
        rights.append(QJsonObject{{QStringLiteral("name"), rightNames[r]},
                                  {QStringLiteral("desc"), QStringLiteral("尊享%1特权").arg(rightNames[r])},
                                  {QStringLiteral("img"), SeedContext::picture(96, 96, QStringLiteral("right-%1").arg(r))}});
    // Prices are in cents. coins includes the bonus named in the tip: 500 + 50 = 550. coinPrice is
    // the promo price at 10 coins per 1.00, so 1800 cents, or 18.00, make 180 coins. Coin packs
    // leave days, level and coinPrice at 0; memberships leave coins at 0.
    struct Product { int id; int type; QString name; int price; int promo; QString tip; int coins; int days; int level; int coinPrice; };
    // Type 1 is a membership, type 2 a coin pack. The ids are fixed because seedDemoRecords writes
    // orders for 1 and 12, and the id also serves as sort.
    const QList<Product> products = {
        {1, 1, QStringLiteral("月卡会员"), 3000, 1800, QString(), 0, 30, 1, 180},
        {2, 1, QStringLiteral("季卡会员"), 9000, 4800, QStringLiteral("省20%"), 0, 90, 1, 480},
        {3, 1, QStringLiteral("年卡会员"), 36000, 16800, QStringLiteral("限时特惠"), 0, 365, 2, 1680},
        {11, 2, QStringLiteral("100 金币"), 1000, 1000, QString(), 100, 0, 0, 0},
        {12, 2, QStringLiteral("500 金币"), 5000, 4800, QStringLiteral("送50"), 550, 0, 0, 0},
        {13, 2, QStringLiteral("1000 金币"), 10000, 9000, QStringLiteral("送150"), 1150, 0, 0, 0},
        {14, 2, QStringLiteral("3000 金币"), 30000, 25800, QStringLiteral("送600"), 3600, 0, 0, 0},
    };
    // Coin packs store [] for rights, so the column holds a JSON list for both types.
    for (const Product &p : products)
        seed.run(QStringLiteral("INSERT INTO products (id, type, pname, price_cents, promo_price_cents, give_tip, coins, "
                                "vip_days, vip_level, coin_price, pay_ways, rights, sort) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?1)"),
                 {p.id, p.type, p.name, p.price, p.promo, p.tip, p.coins, p.days, p.level, p.coinPrice,
                  jsonText(p.type == 1 ? vipWays : payWays), p.type == 1 ? jsonText(rights) : QStringLiteral("[]")});
}

// The demo account's history, so every page of the user center has something to show.
void seedDemoRecords(SeedContext &seed)
{
    const qint64 me = SeedIds::demo;
    const QString now = seed.now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    seed.run(QStringLiteral("INSERT INTO bankcards (user_id, type, bank, card, card_type, name, is_default, created_at) "
                            "VALUES (?1, 0, '招商银行', '6225880212345678', '储蓄卡', '张三', 1, ?2)"),
             {me, now});
    for (int i = 0; i < 12; ++i) {
        // Entries 0, 3, 6 and 9 are spending, the other eight are top-ups. The amount is positive
        // in both cases; type 1 or 2 tells the direction.
        const bool credit = i % 3 != 0;
        seed.run(QStringLiteral("INSERT INTO coin_log (user_id, type, coin, source_str, descr, created_at) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                 {me, credit ? 1 : 2, seed.between(10, 200), credit ? QStringLiteral("充值") : QStringLiteral("解锁短剧"),
                  credit ? QStringLiteral("购买金币套餐") : QStringLiteral("解锁剧集"), seed.timeWithin(60)});
        // Odd entries are club income from posts, even ones royalties. Type 2 falls on entries 3,
        // 7 and 11, status 6 on 0 and 6. tag_list is JSON built by hand, which holds as long as
        // tag names contain no quote or backslash.
        seed.run(QStringLiteral("INSERT INTO income_log (user_id, source, type, coin, from_user_id, descr, title, status, "
                                "tag_list, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"),
                 {me, i % 2 ? QStringLiteral("post") : QStringLiteral("royalty"), i % 4 == 3 ? 2 : 1, seed.between(5, 120),
                  SeedIds::firstAuthor + seed.pick(SeedIds::authorCount),
                  i % 2 ? QStringLiteral("订阅了你的圈子（月卡）") : QStringLiteral("稿件收益结算"),
                  seed.any(DemoTexts::titleSubjects()) + seed.any(DemoTexts::titleActions()), i % 6 == 0 ? 6 : 2,
                  QStringLiteral("[\"%1\",\"%2\"]").arg(seed.any(DemoTexts::tagNames()), seed.any(DemoTexts::tagNames())),
                  seed.timeWithin(60)});
    }
    // Order 0 is for product 1, the other two for product 12. The amounts are typed in and have to
    // match the promo prices in seedShop: 1800 cents is 18.00, 4800 is 48.00. The last order
    // differs by its status 0.
    for (int i = 0; i < 3; ++i)
        seed.run(QStringLiteral("INSERT INTO orders (order_no, user_id, product_id, descp, amount, pay_way, status, created_at) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, 'alipay', ?6, ?7)"),
                 {QStringLiteral("VX%1").arg(20240000 + i * 37), me, i == 0 ? 1 : 12, i == 0 ? QStringLiteral("月卡会员") : QStringLiteral("500 金币"),
                  i == 0 ? QStringLiteral("18.00") : QStringLiteral("48.00"), i == 2 ? 0 : 1, seed.timeWithin(90)});
    const QStringList chat = {QStringLiteral("您好，欢迎联系在线客服，请问有什么可以帮您？"), QStringLiteral("我的金币充值后没有到账"),
                              QStringLiteral("已为您查询，金币已补发到账，请刷新查看。")};
    // The middle line is the account's own and has status 1; the answers have 2. Times run 3, 2
    // and 1 hours before now, and the last answer is left unread.
    for (int i = 0; i < chat.size(); ++i)
        seed.run(QStringLiteral("INSERT INTO chat_messages (user_id, status, message_type, message, is_read, created_at) "
                                "VALUES (?1, ?2, 1, ?3, ?4, ?5)"),
                 {me, i == 1 ? 1 : 2, chat[i], i == 2 ? 0 : 1, seed.now.addSecs(-3600 * (3 - i)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    // The steps pick articles 3, 14, 25, 36 and 47, posts 2, 11, 20, 29 and 38, and authors 3, 7,
    // 11, 15 and 19. Larger steps must keep the articles within 320 and the authors within 26.
    for (int i = 0; i < 5; ++i) {
        seed.run(QStringLiteral("INSERT OR IGNORE INTO content_favorites (user_id, content_id, created_at) VALUES (?1, ?2, ?3)"),
                 {me, 3 + i * 11, now});
        seed.run(QStringLiteral("INSERT OR IGNORE INTO post_favorites (user_id, post_id, created_at) VALUES (?1, ?2, ?3)"),
                 {me, 2 + i * 9, now});
        seed.run(QStringLiteral("INSERT OR IGNORE INTO follows (follower_id, followee_id, created_at) VALUES (?1, ?2, ?3)"),
                 {me, SeedIds::firstAuthor + i * 4, now});
    }
    // Club members of the demo account's club, and one club it joined.
    seed.run(QStringLiteral("INSERT INTO club_members (user_id, owner_id, period, expires_at) VALUES (?1, ?2, 'month', ?3)"),
             {me, SeedIds::firstAuthor, seed.now.addDays(30).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    // The roles turn round here: user_id is the member and owner_id the club's owner, so author 4
    // is in the demo account's club, while the row before puts the demo account in the club of
    // author 3.
    seed.run(QStringLiteral("INSERT INTO club_members (user_id, owner_id, period, expires_at) VALUES (?1, ?2, 'year', ?3)"),
             {SeedIds::firstAuthor + 1, me, seed.now.addDays(300).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    // Replies to the demo account, which the unread counter counts.
    seed.run(QStringLiteral("INSERT INTO content_comments (content_id, user_id, text, created_at) VALUES (1, ?1, ?2, ?3)"),
             {me, QStringLiteral("这篇写得真好，期待更多"), now});
    // Read before the reply goes in, since that insert replaces the last id. The reply uses it
    // twice through ?2, as parent_id and reply_to_id.
    const qint64 mine = seed.db.sql().lastInsertId();
    seed.run(QStringLiteral("INSERT INTO content_comments (content_id, user_id, parent_id, reply_to_id, text, created_at) "
                            "VALUES (1, ?1, ?2, ?2, ?3, ?4)"),
             {SeedIds::firstAuthor + 2, mine, QStringLiteral("同感，作者太用心了"), now});
    // Adds 2 for the comment and the reply just inserted. Another comment on content 1 in this
    // function would have to raise the number.
    seed.run(QStringLiteral("UPDATE contents SET comment_num = comment_num + 2 WHERE id = 1"), {});
    // Redeem codes work once each, like the printed cards they stand for; the server names the
    // unused ones as it starts.
    for (int i = 0; i < 10; ++i)
        seed.run(QStringLiteral("INSERT INTO redeem_codes (code, coins, vip_days, uses_left) VALUES (?1, 100, 7, 1)"),
                 {Passwords::randomText(10, QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"))});
}
