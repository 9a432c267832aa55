#include "http/replay_guard.h"

#include "http/envelope.h"

#include <atomic>

namespace {
constexpr qint64 pruneEverySeconds = 60;

// Signatures whose timestamp has left the window are refused as stale anyway; dropping them
// now and then keeps the table at a few minutes of traffic. One thread of the process does it.
void pruneNowAndThen(ServerDb &db, qint64 nowSeconds)
{
    static std::atomic<qint64> lastPrune{0};
    qint64 last = lastPrune.load();
    if (nowSeconds - last < pruneEverySeconds || !lastPrune.compare_exchange_strong(last, nowSeconds))
        return;
    db.sql().exec(QStringLiteral("DELETE FROM used_signatures WHERE sent_at < ?1"),
                  {nowSeconds - Envelope::maxSkewSeconds});
}
} // namespace

bool ReplayGuard::admit(ServerDb &db, const QString &path, const QByteArray &sign, qint64 timestamp, qint64 nowSeconds)
{
    pruneNowAndThen(db, nowSeconds);
    // The signature covers the parameters but not the operation, so the same parameters sent to
    // two operations in one second (registering, then logging in) sign alike: a body counts as
    // used for the operation it was sent to.
    if (!db.sql().exec(QStringLiteral("INSERT OR IGNORE INTO used_signatures (sign, sent_at) VALUES (?1, ?2)"),
                       {QString::fromLatin1(sign) + QLatin1Char(' ') + path, timestamp}))
        return false;
    return db.sql().changes() == 1;
}
