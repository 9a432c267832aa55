/*
 * Keeps a snapshot of the stored user in m_user and derives the balances, badge and adverts from
 * it. Store changes and bus events lead to redraw, which rebuilds the snapshot and emits
 * userChanged once for all of them. fetch asks the server for the user and then the notices, and
 * redraws when the second answer arrives. The entry list is built once in the constructor and does
 * not depend on the user.
 */
#include "mine/mine_state.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "common/go_split_routers.h"
#include "common/ui_utils.h"
#include "store/base_store.h"

#include <QJsonObject>

namespace {
// title is a key for Utils::txt, while icon and route are passed on as written.
struct Entry
{
    const char *icon;
    const char *title;
    const char *route;
};
// The table's order is the order of the entries property.
constexpr Entry entryTable[] = {
    {"ko_mine_blogger", "grsp", "/minebloggerpage"},
    {"ko_mine_collect", "wdsc", "/minecollectpage"},
    {"ko_mine_focus", "wdgz", "/minefollowpage"},
    {"ko_mine_subscribe", "wddy", "/minesubscribepage"},
    {"ko_mine_contact", "zuxkf", "/mineservicepage"},
    {"ko_mine_comment", "plhf", "/minerepliedcomments_page"},
    {"ko_mine_problems", "chjwt", "/minenorquestionpage"},
    {"ko_mine_share", "fenxag", "/minesharepage"},
    {"ko_mine_post", "wdtg", "/minecontributionpage"},
    {"ko_mine_income", "gfsy", "/minecontributionincomepage"},
};

// An advert entry counts when it is a record with something in it.
QVariantMap advert(const QJsonValue &value)
{
    // A value that is no object and an object without fields both become an empty map, so callers
    // need only isEmpty().
    return value.isObject() ? value.toObject().toVariantMap() : QVariantMap();
}
} // namespace

MineState::MineState(QObject *parent)
    : QObject(parent)
{
    for (const Entry &entry : entryTable)
        m_entries.append(QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(entry.icon)},
                                     {QStringLiteral("title"), Utils::txt(QString::fromLatin1(entry.title))},
                                     {QStringLiteral("route"), QString::fromLatin1(entry.route)}});
    // The handle is kept because the destructor has to cancel the subscription: the callback uses
    // this.
    m_subscription = UtilEventbus::instance().listen(this, [this](const EventbusClass &event) {
        const QString name = event.name();
        if (name == QLatin1String("login") || name == QLatin1String("logout") || name == QLatin1String("unread"))
            redraw();
    });
    connect(&BaseStore::instance(), &BaseStore::changed, this, &MineState::redraw);
    // Fills the fields from what the store already holds, before any answer arrives.
    redraw();
    fetch();
}

MineState::~MineState()
{
    UtilEventbus::instance().cancel(m_subscription);
}

void MineState::fetch()
{
    reqUserInfo(this, [this](const ApiReply &) {
        // Asked from inside the first answer, even a failed one, so the two requests run one after
        // the other.
        reqSystemNotice(this, [this](const ApiReply &) {
            // exchange clears the flag and returns its old value, so loadingChanged goes out after
            // the first fetch only, while fetched goes out after each.
            if (std::exchange(m_loading, false))
                emit loadingChanged();
            redraw();
            emit fetched();
        });
    });
}

void MineState::openCommunity()
{
    if (!UiUtils::instance()->promptGuest())
        GoSplitRouters::instance()->prepJumpRoute(QStringLiteral("/minecommunitypage"));
}

void MineState::redraw()
{
    const auto &user = BaseStore::instance().user();
    m_user = BaseStore::instance().userMap();
    // The adverts are emptied first, so a user without navigation does not keep those of the one
    // before.
    m_smallAds.clear();
    m_bigAd.clear();
    if (user && user->navigation) {
        for (const QJsonValue &value : {user->navigation->ad2, user->navigation->ad1}) {
            const QVariantMap ad = advert(value);
            // Empty adverts leave no gap: with ad2 empty and ad1 filled, the list holds ad1 alone.
            if (!ad.isEmpty())
                m_smallAds.append(ad);
        }
        if (!m_smallAds.isEmpty())
            m_bigAd = advert(user->navigation->adBig);
    }
    // Emitted last, when the fields agree with each other, since the properties are read again on
    // this signal.
    emit userChanged();
}

bool MineState::guest() const
{
    // Judged by the user name, not by the token; before a user is stored the map is empty, which
    // also counts as a guest.
    return m_user.value(QStringLiteral("username")).toString().isEmpty();
}

QString MineState::uid() const
{
    // A user without a uid gives "0", not an empty text.
    return QString::number(m_user.value(QStringLiteral("uid")).toLongLong());
}

qint64 MineState::money() const
{
    return m_user.value(QStringLiteral("money")).toLongLong();
}

qint64 MineState::clubNumber() const
{
    return m_user.value(QStringLiteral("post_club_number_num")).toLongLong();
}

// No count at all gives "0", a count of 0 or less gives no badge, 5 gives "5", 98 gives "98", and
// 99 or more gives "99+".
QString MineState::badgeFor(std::optional<qint64> unread)
{
    if (!unread)
        return QStringLiteral("0");
    if (*unread <= 0)
        return QString();
    return *unread >= 99 ? QStringLiteral("99+") : QString::number(*unread);
}

QString MineState::unreadBadge() const
{
    // Tells no stored user, shown as "0", from a user without unread replies, which shows no
    // badge. Without this check the absent field would read as 0 and both would show none.
    if (m_user.isEmpty())
        return badgeFor(std::nullopt);
    return badgeFor(m_user.value(QStringLiteral("unread_reply")).toLongLong());
}
