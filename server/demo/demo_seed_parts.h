#pragma once

#include "db/server_db.h"

#include <QDateTime>
#include <QStringList>

#include <random>

// What the parts of the demo seed share: the database, one seeded generator (so every fresh
// database holds the same content) and the moment the content is dated from.
struct SeedContext
{
    ServerDb &db;
    QDateTime now;
    std::mt19937 rng{20240601};

    int pick(int count) { return int(rng() % quint32(count)); }
    int between(int low, int high) { return low + pick(high - low + 1); }
    const QString &any(const QStringList &list) { return list.at(pick(int(list.size()))); }
    // A time within the last days, as the database stores times.
    QString timeWithin(int days);
    // A picture of the given size, drawn on first request.
    static QString picture(int width, int height, const QString &name);
    // One of the demo clips under an address of its own (see MediaStore).
    static QString clip(int clip, const QString &tag);
    void run(const QString &sql, const QVariantList &params) { db.sql().exec(sql, params); }
};

// Fixed accounts the other parts refer to.
namespace SeedIds {
inline constexpr qint64 official = 1;
inline constexpr qint64 demo = 2;
inline constexpr qint64 firstAuthor = 3;
inline constexpr int authorCount = 24;
inline constexpr int categoryCount = 8;
inline constexpr qint64 seriesCategory = 7;
} // namespace SeedIds

void seedUsers(SeedContext &seed, const QString &demoPasswordHash);
void seedContents(SeedContext &seed);
void seedComments(SeedContext &seed);
void seedFeed(SeedContext &seed);
void seedCommunity(SeedContext &seed);
void seedPostThreads(SeedContext &seed);
void seedShop(SeedContext &seed);
void seedSite(SeedContext &seed);
void seedDemoRecords(SeedContext &seed);
void seedArticles(SeedContext &seed);
