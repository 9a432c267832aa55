/*
 * Turns an author record and the coin balance in the store into the rows, texts and button action
 * of the subscription sheet. The selected index picks a row of the fixed period table, that row
 * names the price key to read from the record, and comparing the price with the balance decides
 * both texts and the branch press() takes. Nothing derived is cached: a change of balance, record
 * or selection emits stateChanged, and the getters compute afresh.
 */
#include "community/clubs/alert_subscript_state.h"

#include "common/go_split_routers.h"
#include "common/ui_utils.h"
#include "store/base_store.h"

AlertSubscriptState::AlertSubscriptState(QObject *parent)
    : QObject(parent)
{
    // The balance can change while the sheet is open (a reloaded user): the texts follow it.
    connect(&BaseStore::instance(), &BaseStore::changed, this, &AlertSubscriptState::stateChanged);
}

const QList<AlertSubscriptState::Option> &AlertSubscriptState::periods()
{
    static const QList<Option> table = {
        {QStringLiteral("yuek"), QStringLiteral("month"), QStringLiteral("post_club_month")},
        {QStringLiteral("jijk"), QStringLiteral("quarter"), QStringLiteral("post_club_quarter")},
        {QStringLiteral("niank"), QStringLiteral("year"), QStringLiteral("post_club_year")},
    };
    return table;
}

void AlertSubscriptState::setUser(const QVariantMap &user)
{
    m_user = user;
    // The rows of options() follow userChanged, while the price comparison and its texts follow
    // stateChanged, so a new record has to emit both.
    emit userChanged();
    emit stateChanged();
}

void AlertSubscriptState::setSheetId(int id)
{
    m_sheetId = id;
    emit userChanged();
}

QVariantList AlertSubscriptState::options() const
{
    QVariantList out;
    for (const Option &option : periods())
        out.append(QVariantMap{{QStringLiteral("title"), UiUtils::instance()->txt(option.titleKey)},
                               {QStringLiteral("type"), option.type},
                               {QStringLiteral("price"), m_user.value(option.priceKey).toLongLong()}});
    return out;
}

void AlertSubscriptState::select(int index)
{
    // Keeps m_selected a valid row of periods(): price() and press() index the table with it
    // unchecked.
    if (index < 0 || index >= periods().size() || index == m_selected)
        return;
    m_selected = index;
    emit stateChanged();
}

qint64 AlertSubscriptState::balance() const
{
    const auto &user = BaseStore::instance().user();
    // No user counts as a balance of 0, which still covers a price of 0.
    return user ? user->money : 0;
}

qint64 AlertSubscriptState::price() const
{
    return m_user.value(periods().at(m_selected).priceKey).toLongLong();
}

QString AlertSubscriptState::balanceText() const
{
    // Every "00" in the looked-up text is replaced, so a translation may hold it only where the
    // balance belongs.
    return UiUtils::instance()
        ->txt(enough() ? QStringLiteral("fbdzxjb") : QStringLiteral("jbbzqcz"))
        .replace(QStringLiteral("00"), QString::number(balance()));
}

QString AlertSubscriptState::buttonText() const
{
    return UiUtils::instance()->txt(enough() ? QStringLiteral("querzf") : QStringLiteral("kyjbzqwcz"));
}

void AlertSubscriptState::press()
{
    if (m_pressed)
        return;
    m_pressed = true;
    // Both decided before the sheet goes: closing it may end this state.
    const bool pay = enough();
    // A balance of 500 and a price of 300 leave 200; when the balance falls short this is
    // negative, and the branch below returns without using it.
    const qint64 left = balance() - price();
    const qint64 aff = m_user.value(QStringLiteral("aff")).toLongLong();
    const QString type = periods().at(m_selected).type;
    const int sheet = m_sheetId;
    if (!pay) {
        emit closeRequested();
        GoSplitRouters::instance()->prepJumpRoute(QStringLiteral("/minegoldcenterpage"));
        return;
    }
    UiUtils::instance()->subscriptConfirmed(sheet, aff, type, left);
    emit closeRequested();
}
