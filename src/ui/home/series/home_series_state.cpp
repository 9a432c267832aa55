/*
 * Adds episodes and purchases to the article frame's state. The base class's detail() is the only
 * store of the series: the getters derive their values from it, and both a reload and a finished
 * purchase go back through applyArticle(), which emits seriesChanged. A tap runs through
 * playOrBuy() to the player, to fetchAddress() or to offerPurchase(), whose confirmation starts
 * the unlock request. m_purchasing is set before the dialog opens and must be released on each way
 * out, or the page would ignore further taps.
 */
#include "home/series/home_series_state.h"

#include "api/request_api.h"
#include "common/go_split_routers.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "records/coin_price.h"
#include "store/base_store.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {
const QString skitsKey = QStringLiteral("skits");
const QString listKey = QStringLiteral("list");
const QString idKey = QStringLiteral("id");
const QString isPayKey = QStringLiteral("is_pay");
const QString playUrlKey = QStringLiteral("play_url");
// Announced episodes are not playable and not sold yet.
const QString isPreKey = QStringLiteral("is_pre");

QString txt(const char *key)
{
    return UiUtils::instance()->txt(QString::fromLatin1(key));
}

// A text of the table with its placeholders filled in one pass, so that a value that happens
// to hold "00" or "##" is never filled again.
QString filled(const QString &pattern, const QString &zeros, const QString &hashes = {})
{
    // With "00" as "100" and "##" as "5", the pattern "00/##" becomes "100/5"; repeated replacing
    // would find the "00" inside "100" again. At the last character the pair is one character
    // long, matches neither placeholder and is copied.
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QStringView pair = QStringView(pattern).mid(i, 2);
        if (pair == QLatin1String("00")) {
            out += zeros;
            ++i;
        } else if (pair == QLatin1String("##")) {
            out += hashes;
            ++i;
        } else {
            out += pattern.at(i);
        }
    }
    return out;
}

// Needs both the paid mark and an address. Callers tell the two failures apart: paid without an
// address leads to fetchAddress(), unpaid to a purchase.
bool playable(const QVariantMap &episode)
{
    return episode.value(isPayKey).toInt() == 1 && !episode.value(playUrlKey).toString().isEmpty();
}

// Ids are compared as text, so the number 12 matches the string "12". An invalid id matches
// nothing, not even another invalid one, which keeps an unset current id from selecting an episode
// that has no id.
bool sameId(const QVariant &a, const QVariant &b)
{
    return a.isValid() && b.isValid() && a.toString() == b.toString();
}
} // namespace

HomeSeriesState::HomeSeriesState(QObject *parent)
    : HomeContentDetailState(parent)
{
}

void HomeSeriesState::requestDetail(QObject *context, ApiCallback done)
{
    reqSerieDetail(QVariant(cid()), context, std::move(done));
}

void HomeSeriesState::applyArticle(const QVariantMap &data)
{
    // The current episode is looked up again by its id: the list may have changed under it
    // (a purchase, an episode taken down); when it is gone the first one takes its place.
    const QVariantList list = data.value(skitsKey).toMap().value(listKey).toList();
    // With episodes 5, 6, 7 and current id 6, a new list of 5, 7 makes 5 current, while a list of
    // 6, 7 keeps 6. An empty list resets the id to invalid, and currentIndex() then gives -1.
    bool listed = false;
    for (const QVariant &episode : list)
        listed = listed || sameId(episode.toMap().value(idKey), m_currentId);
    if (!listed)
        m_currentId = list.isEmpty() ? QVariant() : list.first().toMap().value(idKey);
    HomeContentDetailState::applyArticle(data);
    // Emitted after the base class has taken the data, because the properties bound to this signal
    // are computed from detail().
    emit seriesChanged();
}

QVariantMap HomeSeriesState::series() const
{
    return detail().value(skitsKey).toMap();
}

QVariantList HomeSeriesState::episodes() const
{
    return series().value(listKey).toList();
}

bool HomeSeriesState::canUnlockAll() const
{
    // A series without episodes has nothing to sell yet.
    const QVariantMap record = series();
    return record.value(QStringLiteral("is_open")).toInt() == 1 && record.value(isPayKey).toInt() == 0
           && !record.value(listKey).toList().isEmpty();
}

int HomeSeriesState::indexOf(const QVariant &id) const
{
    const QVariantList list = episodes();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (sameId(list.at(i).toMap().value(idKey), id))
            return int(i);
    }
    return -1;
}

// An unknown id gives an empty map, which playOrBuy() ignores and from which currentThumb() reads
// an empty string.
QVariantMap HomeSeriesState::episodeById(const QVariant &id) const
{
    const int index = indexOf(id);
    return index < 0 ? QVariantMap() : episodes().at(index).toMap();
}

int HomeSeriesState::currentIndex() const
{
    return indexOf(m_currentId);
}

QString HomeSeriesState::currentThumb() const
{
    return episodeById(m_currentId).value(QStringLiteral("thumb")).toString();
}

QVariantList HomeSeriesState::tiles() const
{
    QVariantList out;
    const QVariantList list = episodes();
    // Looked up once and compared by position, so at most one tile is current even if two episodes
    // share an id. The tile's number counts from 1, while tapEpisode() takes an index from 0.
    const int current = currentIndex();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QVariantMap episode = list.at(i).toMap();
        const bool paid = episode.value(isPayKey).toInt() == 1;
        out.append(QVariantMap{
            {QStringLiteral("number"), int(i + 1)},
            {QStringLiteral("pre"), episode.value(isPreKey).toInt() == 1},
            {QStringLiteral("paid"), paid},
            {QStringLiteral("price"),
             paid ? QString() : QString::number(CoinPrice::coinsOf(episode.value(QStringLiteral("coins")))) + txt("jinb")},
            {QStringLiteral("current"), i == current},
        });
    }
    return out;
}

QString HomeSeriesState::playerRoute(const QVariantMap &episode)
{
    // Percent-encoding also covers "/", so a poster "a/b" becomes "a%2Fb" and each value stays a
    // single segment of the route.
    return QStringLiteral("/homeplayerpage/")
           + QString::fromLatin1(QUrl::toPercentEncoding(episode.value(QStringLiteral("thumb")).toString()))
           + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(episode.value(playUrlKey).toString()));
}

void HomeSeriesState::setPurchasing(bool purchasing)
{
    if (m_purchasing == purchasing)
        return;
    m_purchasing = purchasing;
    emit purchasingChanged();
}

void HomeSeriesState::playCurrent()
{
    playOrBuy(episodeById(m_currentId));
}

void HomeSeriesState::tapEpisode(int index, bool play)
{
    const QVariantList list = episodes();
    // The index comes from the view and is checked against the list as it stands now. A pending
    // purchase also blocks a mere change of the current episode.
    if (index < 0 || index >= list.size() || m_purchasing)
        return;
    const QVariantMap episode = list.at(index).toMap();
    if (episode.value(isPreKey).toInt() == 1)
        return;
    m_currentId = episode.value(idKey);
    // Emitted before playing or buying, so the poster and the tiles follow the tap even when play
    // is false.
    emit seriesChanged();
    if (play)
        playOrBuy(episode);
}

void HomeSeriesState::playOrBuy(const QVariantMap &episode)
{
    // The announced mark is checked here too, because playCurrent() does not pass through
    // tapEpisode() and applyArticle() may have made an announced episode the current one.
    if (episode.isEmpty() || m_purchasing || episode.value(isPreKey).toInt() == 1)
        return;
    if (playable(episode)) {
        GoSplitRouters::instance()->prepJumpRoute(playerRoute(episode));
        return;
    }
    // Owned, but the answer carried no address (it was not signed, or has expired): asking
    // again is the way to a playable one; selling it a second time is not.
    if (episode.value(isPayKey).toInt() == 1) {
        fetchAddress(episode.value(idKey));
        return;
    }
    // Only the id is kept for the confirmation, since a reload may replace the record while the
    // dialog is open.
    const QVariant id = episode.value(idKey);
    offerPurchase(CoinPrice::coinsOf(episode.value(QStringLiteral("coins"))), [this, id] {
        // begin() belongs to the confirmation and not to buyEpisode(): a retry after a lost answer
        // enters buyEpisode() again and has to count as the same purchase.
        m_purchase.begin();
        buyEpisode(id);
    });
}

void HomeSeriesState::unlockAll()
{
    if (m_purchasing || !canUnlockAll())
        return;
    offerPurchase(CoinPrice::coinsOf(series().value(QStringLiteral("coins"))), [this] {
        m_purchase.begin();
        buySeries();
    });
}

void HomeSeriesState::offerPurchase(qint64 price, std::function<void()> buy)
{
    // A guest is asked to log in, not told that its balance of none falls short; without any
    // user record there is no balance to offer from.
    if (UiUtils::instance()->promptGuest())
        return;
    const std::optional<UserModel> &user = BaseStore::instance().user();
    if (!user)
        return;
    const qint64 discount = user->skitsDiscount;
    // A balance of 50 against a charge of 80 leaves -30 and leads to the shortage dialog; a
    // balance equal to the charge leaves 0 and can still buy.
    const qint64 remaining = user->money - CoinPrice::charge(price, discount);
    const UiUtils::TextSpan balance{filled(txt("jbbzqcz"), QString::number(user->money)), 14, StyleTheme::red246Color()};
    UiUtils *utils = UiUtils::instance();
    QPointer<HomeSeriesState> self(this);
    // Set before either dialog is shown, so a second tap cannot open another one. The shortage
    // dialog releases it whatever the answer, the price dialog only on refusal.
    setPurchasing(true);
    if (remaining < 0) {
        utils->showDialog(UiUtils::paragraph({{txt("kyjbzqwcz") + QStringLiteral("，"), 14, StyleTheme::gray153Color()}, balance}),
                          txt("quxao"), std::function<void(bool)>([self](bool confirmed) {
                              if (self)
                                  self->setPurchasing(false);
                              if (confirmed)
                                  GoSplitRouters::instance()->prepJumpRoute(QStringLiteral("/minegoldcenterpage"));
                          }),
                          txt("jinbcz"));
        return;
    }
    QList<UiUtils::TextSpan> spans;
    if (discount > 0)
        spans.append({filled(txt("ndqhyxs"), user->vipStr, CoinPrice::discountText(discount)) + QStringLiteral("，"), 14,
                      StyleTheme::gray153Color()});
    spans.append({filled(txt("bcgmxh"), CoinPrice::discountedPriceText(price, discount)) + QStringLiteral("，"), 14,
                  StyleTheme::gray153Color()});
    spans.append(balance);
    utils->showDialog(UiUtils::paragraph(spans), txt("quxao"),
                      std::function<void(bool)>([self, buy = std::move(buy)](bool confirmed) {
                          if (!self)
                              return;
                          // On confirmation the purchasing mark stays set and passes to the unlock
                          // request, which releases it once the outcome is known.
                          if (confirmed)
                              buy();
                          else
                              self->setPurchasing(false);
                      }),
                      txt("ljzf"));
}

void HomeSeriesState::buyEpisode(const QVariant &id)
{
    UiUtils *utils = UiUtils::instance();
    utils->startGif(txt("jzz"));
    QPointer<HomeSeriesState> self(this);
    // Answered through the helpers' lifetime, so that the loading overlay closes even when the
    // page went away meanwhile.
    reqSerieSingleUnlock(id.toLongLong(), m_purchase.key(), utils, [self, utils, id](const ApiReply &reply) {
        utils->closeAllOverlays();
        if (!self)
            return;
        // No reply leaves it open whether the coins were taken, so the purchase is neither ended
        // nor released here. afterSilence() settles it by looking for the paid mark on this
        // episode.
        if (!reply) {
            self->afterSilence([self, id] { self->buyEpisode(id); },
                               [self, id] { return self->episodeById(id).value(isPayKey).toInt() == 1; },
                               [self, id] { self->playBought(id); });
            return;
        }
        // Any answer, a refusal included, settles the purchase, so its retry state ends before the
        // result is looked at.
        self->m_purchase.end();
        self->setPurchasing(false);
        if (!reply->ok()) {
            utils->showText(reply->msg);
            return;
        }
        const QString playUrl = reply->data.toObject().value(QStringLiteral("playUrl")).toString();
        // These are copies, so the edited list has to be put back into the record and the record
        // into the detail before applyArticle() can publish them. The episode is marked paid even
        // when the answer holds no address; playBought() then fetches one.
        QVariantMap detail = self->detail();
        QVariantMap record = self->series();
        QVariantList list = record.value(listKey).toList();
        for (QVariant &item : list) {
            QVariantMap episode = item.toMap();
            if (!sameId(episode.value(idKey), id))
                continue;
            episode.insert(playUrlKey, playUrl);
            episode.insert(isPayKey, 1);
            item = episode;
        }
        record.insert(listKey, list);
        detail.insert(skitsKey, record);
        self->applyArticle(detail);
        self->playBought(id);
    });
}

void HomeSeriesState::playBought(const QVariant &id)
{
    QPointer<HomeSeriesState> self(this);
    // The timer is bound to this object and does not fire once it is destroyed. The episode is
    // looked up after the delay, so a list that changed meanwhile is respected, and an episode no
    // longer listed is passed over in silence.
    QTimer::singleShot(100, this, [self, id] {
        const QVariantMap episode = self->episodeById(id);
        if (playable(episode))
            GoSplitRouters::instance()->prepJumpRoute(playerRoute(episode));
        else if (!episode.isEmpty())
            self->fetchAddress(id);
    });
}

void HomeSeriesState::buySeries()
{
    UiUtils *utils = UiUtils::instance();
    utils->startGif(txt("jzz"));
    QPointer<HomeSeriesState> self(this);
    const qint64 seriesId = series().value(idKey).toLongLong();
    reqSerieUnlock(seriesId, m_purchase.key(), utils, [self, utils](const ApiReply &reply) {
        // Three cases share this branch: the page is gone, no answer came, or the server refused.
        // Success skips it and leaves the overlay open until the reload below has finished.
        if (!self || !reply || !reply->ok()) {
            // Every way out closes the overlay: a refusal keeps the page as it was.
            utils->closeAllOverlays();
            if (!self)
                return;
            if (!reply) {
                // Nothing has to follow a purchase found this way: the reloaded record is marked
                // paid, which already turns canUnlockAll() off.
                self->afterSilence([self] { self->buySeries(); },
                                   [self] { return self->series().value(isPayKey).toInt() == 1; });
                return;
            }
            self->m_purchase.end();
            self->setPurchasing(false);
            utils->showText(reply->msg);
            return;
        }
        self->m_purchase.end();
        // Bought: the answer again without the comments, the overlay closing with it.
        self->reloadQuietly([self, utils](bool ok, const QString &message) {
            utils->closeAllOverlays();
            if (!self)
                return;
            self->setPurchasing(false);
            if (!ok)
                utils->showText(message);
        });
    });
}

void HomeSeriesState::fetchAddress(const QVariant &id)
{
    // A flag of its own is needed because m_purchasing is not set during this fetch, and repeated
    // taps would otherwise start further reloads.
    if (m_fetchingAddress)
        return;
    m_fetchingAddress = true;
    UiUtils *utils = UiUtils::instance();
    utils->startGif(txt("jzz"));
    QPointer<HomeSeriesState> self(this);
    reloadQuietly([self, utils, id](bool ok, const QString &message) {
        utils->closeAllOverlays();
        if (!self)
            return;
        self->m_fetchingAddress = false;
        // The requested id is used, not the current one, which another tap may have changed
        // meanwhile. A successful reload that still brings no address gets its own notice, a
        // failed one shows its message.
        const QVariantMap episode = self->episodeById(id);
        if (playable(episode))
            GoSplitRouters::instance()->prepJumpRoute(playerRoute(episode));
        else
            utils->showText(ok ? txt("bfdzhqsb") : message);
    });
}

void HomeSeriesState::afterSilence(std::function<void()> retry, std::function<bool()> bought, std::function<void()> onBought)
{
    QPointer<HomeSeriesState> self(this);
    m_purchase.afterSilence(
        this,
        [self, bought, onBought](auto done) {
            // The reload's own result is ignored: bought() judges by the record held afterwards.
            // The page is released before onBought goes on, and done() reports the verdict to
            // m_purchase, which holds the retry.
            self->reloadQuietly([self, bought, onBought, done](bool, const QString &) {
                const bool made = bought();
                if (made) {
                    self->setPurchasing(false);
                    if (onBought)
                        onBought();
                }
                done(made);
            });
        },
        std::move(retry), [self] { self->setPurchasing(false); });
}
