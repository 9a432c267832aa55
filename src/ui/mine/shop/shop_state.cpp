/*
 * Fetches the products of one kind, keeps the selection, and words prices and membership for
 * display. start(), retry() and refresh() all end in fetch(), where a generation counter lets only
 * the newest request's answer act. A good answer replaces products, notes and selection together.
 * The user's data takes a separate path: followStore() copies it from the store at construction
 * and on every change. setKind() doesn't fetch, so the kind has to be set before start().
 */
#include "mine/shop/shop_state.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "common/ui_utils.h"
#include "mine/shop/nvideourl_minxin.h"
#include "store/base_store.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

namespace {
// Any kind other than 2 gets the VIP notes.
QString noteKey(int kind)
{
    return kind == 2 ? QStringLiteral("product_coins_text") : QStringLiteral("product_vip_text");
}

// The server writes dates as "yyyy-MM-dd", sometimes with a time.
QString endDate(const QString &written)
{
    const QString text = written.trimmed();
    if (text.isEmpty())
        return QStringLiteral("0000-00-00");
    // The whole text must match a format, so a date without a time fails the first and is taken by
    // the second.
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime moment = QDateTime::fromString(text, format);
        if (moment.isValid())
            return moment.toString(QStringLiteral("yyyy/MM/dd"));
    }
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    // Text that no format can read is shown as the server wrote it.
    return iso.isValid() ? iso.toString(QStringLiteral("yyyy/MM/dd")) : text;
}
} // namespace

ShopState::ShopState(QObject *parent)
    : QObject(parent)
{
    connect(&BaseStore::instance(), &BaseStore::changed, this, &ShopState::followStore);
    // The signal tells of later changes only; this call takes over what the store already holds.
    followStore();
}

void ShopState::setKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
}

QVariantMap ShopState::selected() const
{
    // No upper bound is tested: fetch() resets the index whenever it replaces the list, and
    // select() refuses one outside it.
    return m_selectedIndex >= 0 ? m_products.at(m_selectedIndex).toMap() : QVariantMap();
}

QVariantList ShopState::rights() const
{
    return selected().value(QStringLiteral("right")).toList();
}

QString ShopState::selectedPrice() const
{
    return priceText(selected().value(QStringLiteral("promo_price_yuan")));
}

qint64 ShopState::money() const
{
    return m_user.value(QStringLiteral("money")).toLongLong();
}

QString ShopState::statusLine() const
{
    return vipStatusLine(m_user);
}

QString ShopState::guestTips() const
{
    const bool guest = m_user.value(QStringLiteral("username")).toString().isEmpty();
    return guest ? m_loginTips : QString();
}

QString ShopState::priceText(const QVariant &yuan)
{
    QString text;
    // Strings are tested first because they convert to double too, and the server's own digits
    // would be lost. A number gets two decimals: 29.9 becomes "29.90", 30 becomes "30.00".
    if (yuan.typeId() == QMetaType::QString)
        text = yuan.toString().trimmed();
    else if (yuan.canConvert<double>() && !yuan.isNull() && yuan.isValid())
        text = QString::number(yuan.toDouble(), 'f', 2);
    // Digits with an optional fraction only; a sign, a separator or other text gives an empty
    // result. "30.00" captures "30" and "00", and the all-zero fraction drops, leaving "30".
    static const QRegularExpression amount(QStringLiteral("^(\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch())
        return QString();
    static const QRegularExpression zeros(QStringLiteral("^0+$"));
    return match.captured(2).isEmpty() || zeros.match(match.captured(2)).hasMatch() ? match.captured(1) : text;
}

QString ShopState::vipStatusLine(const QVariantMap &user)
{
    if (user.value(QStringLiteral("vip_level")).toLongLong() <= 0)
        return Utils::txt(QStringLiteral("jindgg"));
    QString line = Utils::txt(QStringLiteral("gfbpf"));
    // The name must go in before the date: a missing end date is written "0000-00-00", and its
    // zeros would themselves match "000".
    line.replace(QStringLiteral("000"), user.value(QStringLiteral("vip_str")).toString());
    line.replace(QStringLiteral("##"), endDate(user.value(QStringLiteral("expired_at")).toString()));
    return line;
}

void ShopState::start()
{
    // Clears an earlier network error as well. refresh() skips this step, so the products stay in
    // view while it fetches.
    setStatus(true, false);
    fetch(false);
}

void ShopState::retry()
{
    start();
}

void ShopState::refresh()
{
    fetch(true);
}

void ShopState::select(int index)
{
    if (index < 0 || index >= m_products.size() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit selectionChanged();
}

void ShopState::pay()
{
    // The guest prompt is asked for only when a product is selected; if it returns true, no sheet
    // opens.
    if (m_selectedIndex >= 0 && !UiUtils::instance()->promptGuest())
        NVideoURLMinxin::instance()->showPayAlert(selected(), m_notes);
}

void ShopState::fetch(bool refreshing)
{
    // With requests 1 and 2 under way the counter is 2, so answer 1 is dropped even if it arrives
    // last.
    const quint64 generation = ++m_generation;
    reqProductOfVipOrGold(m_kind, this, [this, refreshing, generation](const ApiReply &reply) {
        // A later fetch (a retry, another pull) decides what the page shows.
        if (generation != m_generation)
            return;
        // Emits on every return below, refusals and network errors included, once the state is
        // updated.
        const auto done = qScopeGuard([this, refreshing] {
            if (refreshing)
                emit refreshed();
        });
        // A refusal closes the page, with or without data; no answer, or a success without its
        // data, is the network-error view.
        if (reply && !reply->ok()) {
            // The callback may run after the page is gone. The pointer covers the wait for the
            // message, and passing self to the timer covers the 100 ms after it.
            QPointer<ShopState> self(this);
            UiUtils::instance()->showText(reply->msg, std::function<void()>([self] {
                if (self)
                    QTimer::singleShot(100, self, [self] { emit self->finishRequested(); });
            }));
            return;
        }
        if (!reply || !reply->data.isObject()) {
            // loading keeps its value, so after a failed first fetch both flags are true. The
            // products of an earlier fetch stay.
            setStatus(m_loading, true);
            return;
        }
        const QJsonObject data = reply->data.toObject();
        m_products.clear();
        for (const QJsonValue &product : data.value(QStringLiteral("product")).toArray()) {
            if (product.isObject())
                m_products.append(product.toObject().toVariantMap());
        }
        m_notes = data.value(noteKey(m_kind)).toString();
        // Set before the signals: their handlers call selected(), and an old index could lie past
        // the end of a shorter list.
        m_selectedIndex = m_products.isEmpty() ? -1 : 0;
        emit productsChanged();
        emit selectionChanged();
        setStatus(false, false);
    });
}

void ShopState::setStatus(bool loading, bool networkError)
{
    if (loading == m_loading && networkError == m_networkError)
        return;
    m_loading = loading;
    m_networkError = networkError;
    emit statusChanged();
}

void ShopState::followStore()
{
    m_user = BaseStore::instance().userMap();
    const auto &config = BaseStore::instance().config();
    // The configuration and its inner part can both be absent; the tips are then empty.
    m_loginTips = config && config->config ? config->config->loginTips : QString();
    emit userChanged();
}
