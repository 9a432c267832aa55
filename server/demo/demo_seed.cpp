#include "demo/demo_seed.h"

#include "demo/demo_seed_parts.h"
#include "demo/demo_texts.h"
#include "db/passwords.h"
#include "store/private_files.h"

#include <QDir>
#include <QFile>

QString SeedContext::timeWithin(int days)
{
    return now.addSecs(-qint64(pick(days * 24 * 3600 + 1))).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString SeedContext::picture(int width, int height, const QString &name)
{
    return QStringLiteral("pic/%1x%2/%3.jpg").arg(width).arg(height).arg(name);
}

QString SeedContext::clip(int clip, const QString &tag)
{
    return QStringLiteral("video/clip%1-%2.mp4").arg(clip).arg(tag);
}

void seedUsers(SeedContext &seed, const QString &demoPasswordHash)
{
    const auto add = [&](qint64 id, const QString &username, const QString &hash, const QString &nickname, int money,
                         int vip, int auth, int official, int clubMonth) {
        seed.run(QStringLiteral("INSERT INTO users (id, uuid, username, password_hash, nickname, thumb, money, vip_level, "
                                "expired_at, created_at, auth_status, is_official, post_club_month, post_club_quarter, "
                                "post_club_year, vip_bg, intro) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)"),
                 {id, QStringLiteral("seed-user-%1").arg(id), username, hash, nickname,
                  SeedContext::picture(200, 200, QStringLiteral("avatar-%1").arg(id)), money, vip,
                  vip > 0 ? seed.now.addDays(180).toString(QStringLiteral("yyyy-MM-dd")) : QString(),
                  seed.timeWithin(400), auth, official, clubMonth, clubMonth * 3 - clubMonth / 5,
                  clubMonth * 10, vip > 0 ? SeedContext::picture(96, 32, QStringLiteral("vip-%1").arg(vip)) : QString(),
                  QStringLiteral("记录生活，分享所见。")});
    };
    add(SeedIds::official, QStringLiteral("official"), QString(), QStringLiteral("官方小助手"), 0, 0, 1, 1, 0);
    add(SeedIds::demo, QString::fromLatin1(DemoSeed::demoUsername), demoPasswordHash, QStringLiteral("演示用户"), 500,
        1, 1, 0, 30);
    seed.run(QStringLiteral("UPDATE users SET email = 'demo@vexa.example', income_money = 300, income_royalties = 800, "
                            "income_total = 1100, post_club_total = 640, unread_reply = 2, skits_discount = 80 WHERE id = ?1"),
             {SeedIds::demo});
    const QStringList &names = DemoTexts::nicknames();
    // Every fifth author runs a club, dearer along the list: the demo account's coins pay for
    // any month, but not for the dearest years, so the subscription sheet shows both ways.
    for (int i = 0; i < SeedIds::authorCount; ++i) {
        const qint64 id = SeedIds::firstAuthor + i;
        add(id, QString(), QString(), names.at(i % names.size()), seed.between(0, 300), i % 4 == 0 ? 2 : 0,
            i % 3 == 0 ? 1 : 0, 0, i % 5 == 0 ? 20 + 2 * i : 0);
    }
    // Nobody paid for the demo balances: they can be spent, never withdrawn as income.
    seed.run(QStringLiteral("UPDATE users SET gift_money = money"), {});
}

namespace {
bool writeAccountFile(const QString &dataDir, const QString &username, const QString &password)
{
    const QString file = DemoSeed::accountFile(dataDir);
    if (!PrivateFiles::ensureFile(file))
        return false;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return out.write(QStringLiteral("%1\n%2\n").arg(username, password).toUtf8()) > 0;
}

// The first seeds named the demo account "demo", shorter than the login page takes. Its
// account keeps everything but the name, which becomes today's unless someone registered
// that name meanwhile.
bool renameShortDemoAccount(ServerDb &db, const QString &dataDir)
{
    QFile in(DemoSeed::accountFile(dataDir));
    if (!in.open(QIODevice::ReadOnly))
        return true;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    in.close();
    const QString newName = QString::fromLatin1(DemoSeed::demoUsername);
    if (lines.value(0) != QLatin1String("demo")
        || db.count(QStringLiteral("SELECT COUNT(*) FROM users WHERE username = ?1"), {newName}) > 0)
        return true;
    return db.sql().exec(QStringLiteral("UPDATE users SET username = ?1 WHERE id = ?2 AND username = 'demo'"),
                         {newName, SeedIds::demo})
           && writeAccountFile(dataDir, newName, lines.value(1));
}
} // namespace

bool DemoSeed::seedIfEmpty(ServerDb &db, const QString &dataDir)
{
    // Demo content goes only into a database that holds no users yet: an existing
    // installation keeps exactly its own accounts and content.
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM categories")) > 0
        || db.count(QStringLiteral("SELECT COUNT(*) FROM users")) > 0)
        return renameShortDemoAccount(db, dataDir);
    // Lower-case letters and digits: the login page's fields keep every character of it.
    const QString password = Passwords::randomText(12);
    SeedContext seed{db, QDateTime::currentDateTime()};
    const bool ok = db.sql().transaction([&] {
        seedSite(seed);
        seedUsers(seed, Passwords::hash(password));
        seedContents(seed);
        seedComments(seed);
        seedFeed(seed);
        seedCommunity(seed);
        seedPostThreads(seed);
        seedShop(seed);
        seedDemoRecords(seed);
        seedArticles(seed);
        return true;
    });
    return ok && writeAccountFile(dataDir, QString::fromLatin1(demoUsername), password);
}

QString DemoSeed::accountFile(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("demo-account.txt"));
}
