/*
 * Shows a series with its episodes and sells the whole series or a single episode for coins. The
 * detail query decides for each episode whether the viewer may play it and leaves the address
 * empty when not. Both unlock handlers take the same path: load the item, refuse what is not on
 * sale, work out the discounted charge, then call purchase inside MoneyOnce::run and answer with
 * the balance that results. The purchase rows written there are what the detail query reads the
 * next time.
 */
#include "api/api_support.h"
#include "api/money_once.h"
#include "api/paid_access.h"
#include "api/records.h"
#include "db/wallet.h"

#include <functional>

QJsonObject contentDetailFor(ApiRequest &request, qint64 cid);

namespace {
const QString noCoins = QStringLiteral("金币不足，请先充值");

// Charges and records one purchase, ownership checked inside the write transaction: of several
// requests for the same thing at once (a double tap, an older client's retry without a key) the
// first buys and the others find it owned, never paying twice nor being told of a shortage.
// True when this request bought it, false when it was owned already.
bool purchase(ApiRequest &request, qint64 me, const std::function<bool()> &owned, qint64 charge,
                 const QString &description, const QString &insertSql, const QVariantList &insertParams)
{
    // Ownership comes before the balance, so an owner with too few coins is told that the item is
    // owned and not that coins are short.
    if (owned())
        return false;
    if (!Wallet::spend(request.db, me, charge, QStringLiteral("解锁短剧"), description))
        throw ApiRefusal{noCoins};
    // The row follows the charge, and a failed insert throws instead of returning, so coins are
    // not kept for a purchase that was never recorded.
    ApiSupport::mustWrite(request.db.sql(), insertSql, insertParams);
    return true;
}

qint64 discountOf(ApiRequest &request, qint64 user)
{
    // count serves here to read a single integer column, not to tally rows.
    return request.db.count(QStringLiteral("SELECT skits_discount FROM users WHERE id = ?1"), {user});
}

ApiAnswer skits(ApiRequest &request)
{
    const qint64 cid = request.id(QStringLiteral("cid"));
    QJsonObject data = contentDetailFor(request, cid);
    // The inner SELECT works out ok once per episode: not a preview (is_pre = 0), and either free,
    // covered by a purchase of the series, or bought singly. An episode of 5 coins in a bought
    // series is ok without a row of its own, while one with is_pre = 1 is not, even at 0 coins. In
    // the list, is_pay carries ok and so is true for free episodes too; on the series it means a
    // purchase of the whole. The json() call keeps the list a nested array instead of quoted text.
    // Guests are looked up as user 0.
    QJsonObject series = request.db.object(
        QStringLiteral("SELECT json_object('id', s.id, 'title', s.title, 'desc', s.descr, 'update_text', s.update_text, "
                       "'is_open', s.is_open, 'coins', s.coins, 'fee_text', '全集解锁 ' || s.coins || ' 金币', "
                       "'is_pay', EXISTS (SELECT 1 FROM series_purchases sp WHERE sp.series_id = s.id AND sp.user_id = ?2), "
                       "'list', json((SELECT json_group_array(json_object('id', e.id, 'thumb', %1, 'is_pre', e.is_pre, "
                       "'coins', e.coins, 'title', '第' || e.position || '集', 'is_pay', ok, "
                       "'play_url', CASE WHEN ok THEN ?1 || e.video ELSE '' END)) FROM ("
                       "SELECT e.*, e.is_pre = 0 AND (e.coins = 0 "
                       "OR EXISTS (SELECT 1 FROM series_purchases sp WHERE sp.series_id = e.series_id AND sp.user_id = ?2) "
                       "OR EXISTS (SELECT 1 FROM episode_purchases ep WHERE ep.episode_id = e.id AND ep.user_id = ?2)) AS ok "
                       "FROM episodes e WHERE e.series_id = s.id ORDER BY e.position) e))) "
                       "FROM series s WHERE s.content_id = ?3")
            .arg(Records::media(QStringLiteral("e.thumb"))),
        {request.imgBase(), request.viewer(), cid});
    if (series.isEmpty())
        throw ApiRefusal{QStringLiteral("短剧不存在")};
    // toArray hands out a separate array, so changes to the addresses reach the answer only
    // because the list is inserted again below.
    QJsonArray episodes = series.value(QStringLiteral("list")).toArray();
    PaidAccess::signPlayUrls(request, episodes);
    series.insert(QStringLiteral("list"), episodes);
    data.insert(QStringLiteral("skits"), series);
    return ApiAnswer::ok(data);
}

ApiAnswer unlockSkits(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 seriesId = request.id(QStringLiteral("skits_id"));
    const QJsonObject series = request.db.object(
        QStringLiteral("SELECT json_object('coins', coins, 'is_open', is_open, 'title', title) FROM series WHERE id = ?1"),
        {seriesId});
    if (series.isEmpty())
        throw ApiRefusal{QStringLiteral("短剧不存在")};
    // Refused before any coins move: a series not open for sale as a whole may still have episodes
    // that are sold singly.
    if (series.value(QStringLiteral("is_open")).toInt() != 1)
        throw ApiRefusal{QStringLiteral("该短剧暂不支持整部解锁")};
    // A lambda and not a stored result, because purchase must ask again at the moment of buying;
    // an answer read here could be stale by then.
    const auto owned = [&] {
        return request.db.count(QStringLiteral("SELECT COUNT(*) FROM series_purchases WHERE user_id = ?1 AND series_id = ?2"),
                                {me, seriesId})
               > 0;
    };
    // Price and discount are read once before the run, and purchase charges exactly this amount.
    const qint64 charge = Wallet::discounted(series.value(QStringLiteral("coins")).toInteger(), discountOf(request, me));
    return MoneyOnce::run(request, {{QStringLiteral("skits_id"), seriesId}}, [&] {
        const bool bought =
            purchase(request, me, owned, charge, QStringLiteral("《%1》全集").arg(series.value(QStringLiteral("title")).toString()),
                     QStringLiteral("INSERT INTO series_purchases (user_id, series_id) VALUES (?1, ?2)"), {me, seriesId});
        // The balance is read after purchase, so it already reflects the charge; for a series
        // owned before, it is simply the current balance.
        return ApiAnswer::ok(QJsonObject{{QStringLiteral("money"), Wallet::balance(request.db, me)}},
                             bought ? QStringLiteral("解锁成功") : QStringLiteral("已解锁全集"));
    });
}

ApiAnswer unlockEpisode(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 episodeId = request.id(QStringLiteral("episode_id"));
    const QJsonObject episode = request.db.object(
        QStringLiteral("SELECT json_object('coins', e.coins, 'is_pre', e.is_pre, 'video', e.video, 'series', e.series_id, "
                       "'title', s.title || ' 第' || e.position || '集') "
                       "FROM episodes e JOIN series s ON s.id = e.series_id WHERE e.id = ?1"),
        {episodeId});
    if (episode.isEmpty())
        throw ApiRefusal{QStringLiteral("剧集不存在")};
    // Matches the detail query, which gives such an episode no address even when it is paid for,
    // so nobody is charged for something that cannot be played.
    if (episode.value(QStringLiteral("is_pre")).toInt() == 1)
        throw ApiRefusal{QStringLiteral("该集尚未上线，敬请期待")};
    // Built on demand, since both a fresh purchase and a repeated answer need an address made at
    // that moment.
    const auto playUrl = [&] { return PaidAccess::address(request, episode.value(QStringLiteral("video")).toString()); };
    const auto owned = [&] {
        // Wider than the check for a series: a free episode and one covered by a purchase of the
        // series count as owned too. The query returns the truth value of the OR as 0 or 1, not a
        // number of rows, hence the comparison with 1.
        return request.db.count(
                   QStringLiteral("SELECT e.coins = 0 OR EXISTS (SELECT 1 FROM episode_purchases WHERE user_id = ?2 AND episode_id = e.id) "
                                  "OR EXISTS (SELECT 1 FROM series_purchases WHERE user_id = ?2 AND series_id = e.series_id) "
                                  "FROM episodes e WHERE e.id = ?1"),
                   {episodeId, me})
               == 1;
    };
    const qint64 charge = Wallet::discounted(episode.value(QStringLiteral("coins")).toInteger(), discountOf(request, me));
    return MoneyOnce::run(
        request, {{QStringLiteral("episode_id"), episodeId}},
        [&] {
            const bool bought = purchase(request, me, owned, charge, episode.value(QStringLiteral("title")).toString(),
                                         QStringLiteral("INSERT INTO episode_purchases (user_id, episode_id) VALUES (?1, ?2)"),
                                         {me, episodeId});
            // An episode that was free or owned already still gets its address here, with nothing
            // spent; only the message differs.
            return ApiAnswer::ok(QJsonObject{{QStringLiteral("playUrl"), playUrl()},
                                             {QStringLiteral("money"), Wallet::balance(request.db, me)}},
                                 bought ? QStringLiteral("解锁成功") : QStringLiteral("已解锁"));
        },
        // The address handed the first time has expired or soon will.
        [&](QJsonObject &data) { data.insert(QStringLiteral("playUrl"), playUrl()); });
}
} // namespace

void registerSeriesApi(ApiRegistry &registry)
{
    // Open to guests, who then see only free episodes as playable. The two unlock routes set
    // needsAccount and stay outside addRead, because they move coins.
    registry.addRead(QStringLiteral("/api/contents/skits"), {skits});
    registry.add(QStringLiteral("/api/contents/unlockSkits"), {unlockSkits, true});
    registry.add(QStringLiteral("/api/contents/unlockEpisode"), {unlockEpisode, true});
}
