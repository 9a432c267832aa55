/*
 * Keeps the rows of a paged list in one flat cell array and drives the requests that fill it.
 * start(), refresh(), loadMore() and retry() lead to send(), which hands a request to the fetch
 * function; the answer comes back through apply(), which updates rows, cursor, end and error
 * state. Each page-1 request raises a generation number, by which apply() drops answers to a list
 * since replaced. The fetch function and the account requirement have to be set before the first
 * request, because send() reads both.
 */
#include "lists/paged_list_model.h"

#include "app/token_expiry.h"
#include "store/base_store.h"
#include "store/util_eventbus.h"

#include <QJsonArray>
#include <QJsonObject>

PagedListModel::PagedListModel(const ListFields &fields, QObject *parent)
    : QAbstractListModel(parent)
    , m_fields(fields)
{
    // Fields become consecutive roles from Qt::UserRole + 1, which is 257: field 0 is role 257,
    // field 2 is role 259. data() undoes this by subtraction, so both sides depend on roleOf().
    for (qsizetype f = 0; f < m_fields.size(); ++f)
        m_roleNames.insert(roleOf(f), m_fields.at(f).role);
    UtilEventbus::instance().listen(this, [this](const EventbusClass &event) {
        if (event.name() == QLatin1String("login") || event.name() == QLatin1String("logout"))
            accountChanged();
    });
}

template<class T>
void PagedListModel::setState(T &member, const T &value, void (PagedListModel::*changed)())
{
    if (member == value)
        return;
    // The member is written before the signal goes out, so a directly connected handler already
    // reads the new value.
    member = value;
    emit(this->*changed)();
}

int PagedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // With 3 fields, role 258 at row 2 is field 1, so the cell is 2 * 3 + 1 = 7. Qt::DisplayRole
    // (0) gives -257 and ends as an empty variant.
    const qsizetype field = role - roleOf(0);
    if (field < 0 || field >= m_fields.size())
        return {};
    return m_cells.at(index.row() * m_fields.size() + field);
}

QHash<int, QByteArray> PagedListModel::roleNames() const
{
    return m_roleNames;
}

QVariantMap PagedListModel::itemAt(int row) const
{
    QVariantMap item;
    if (row < 0 || row >= m_rows)
        return item;
    for (qsizetype f = 0; f < m_fields.size(); ++f)
        item.insert(QString::fromLatin1(m_fields.at(f).role), m_cells.at(row * m_fields.size() + f));
    return item;
}

int PagedListModel::indexOf(const QString &role, const QVariant &value) const
{
    const qsizetype field = m_fields.indexOf(role.toLatin1());
    // An undeclared role gives the same -1 as a value that no row holds.
    if (field < 0)
        return -1;
    for (int row = 0; row < m_rows; ++row) {
        if (m_cells.at(row * m_fields.size() + field) == value)
            return row;
    }
    return -1;
}

void PagedListModel::updateItem(int row, const QVariantMap &changes)
{
    if (row < 0 || row >= m_rows)
        return;
    QList<int> changed;
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const qsizetype field = m_fields.indexOf(it.key().toLatin1());
        if (field < 0)
            continue;
        QVariant &cell = m_cells[row * m_fields.size() + field];
        if (cell == it.value())
            continue;
        cell = it.value();
        changed.append(roleOf(field));
    }
    // Views read an empty role list as "every role changed", so nothing is sent when no cell
    // differed.
    if (!changed.isEmpty())
        emit dataChanged(index(row), index(row), changed);
}

void PagedListModel::start()
{
    setState(m_loading, true, &PagedListModel::loadingChanged);
    setState(m_error, false, &PagedListModel::errorChanged);
    // Cleared before the request goes out, because send() copies the cursor into it.
    setState(m_cursor, QString(), &PagedListModel::cursorChanged);
    requestFirstPage();
}

void PagedListModel::refresh()
{
    if (!m_refreshKeepsCursor)
        setState(m_cursor, QString(), &PagedListModel::cursorChanged);
    requestFirstPage();
}

bool PagedListModel::loadMore()
{
    // m_loading starts out true, so this also refuses a load-more before page 1 has been asked
    // for.
    if (m_inFlight || m_loading || m_error || m_atEnd)
        return false;
    setState(m_page, m_page + 1, &PagedListModel::pageChanged);
    send(m_page);
    return true;
}

void PagedListModel::retry()
{
    if (!m_error)
        return;
    setState(m_error, false, &PagedListModel::errorChanged);
    setState(m_loading, true, &PagedListModel::loadingChanged);
    // If page 3 failed, m_failedPage is 3 and apply() set m_page back to 2; the retry moves it to
    // 3 again and stays in the same generation. A failed page 1 starts a new generation instead.
    if (m_failedPage <= 1) {
        requestFirstPage();
    } else {
        setState(m_page, m_failedPage, &PagedListModel::pageChanged);
        send(m_failedPage);
    }
}

void PagedListModel::setInputs(const QVariantMap &inputs)
{
    // The inputs start as an empty map, so passing an empty map at opening starts nothing; start()
    // has to be called then.
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    emit inputsChanged();
    start();
}

void PagedListModel::requestFirstPage()
{
    // Raised before send() copies it into the request. The value 0 means that no page 1 was ever
    // asked for, which accountChanged() relies on.
    ++m_generation;
    setState(m_page, 1, &PagedListModel::pageChanged);
    send(1);
}

void PagedListModel::send(int page)
{
    if (!m_fetch)
        return;
    if (m_needsAccount && BaseStore::instance().isGuest())
        return awaitLogin();
    setState(m_loginNeeded, false, &PagedListModel::loginNeededChanged);
    // Set before the call, since a fetch that answers at once runs apply() inside it; set
    // afterwards, the flag would stay true and block loadMore().
    m_inFlight = true;
    const PagedListRequest request{page, m_cursor, m_inputs, m_generation};
    m_fetch(request, this, [this, request](const ApiReply &reply) { apply(request, reply); });
}

void PagedListModel::awaitLogin()
{
    // An answer still out was asked for by the account before.
    ++m_generation;
    m_inFlight = false;
    if (m_rows > 0) {
        beginResetModel();
        m_cells = QList<QVariant>();
        m_rows = 0;
        endResetModel();
        emit countChanged();
    }
    if (!m_extras.isEmpty()) {
        m_extras.clear();
        emit extrasChanged();
    }
    setState(m_page, 1, &PagedListModel::pageChanged);
    setState(m_loading, false, &PagedListModel::loadingChanged);
    setState(m_error, false, &PagedListModel::errorChanged);
    // Makes loadMore() refuse while the invitation shows; the first page 1 answered after a login
    // clears it again.
    setState(m_atEnd, true, &PagedListModel::atEndChanged);
    setState(m_loginNeeded, true, &PagedListModel::loginNeededChanged);
    emit finished(true);
}

void PagedListModel::accountChanged()
{
    // A list that has not asked for anything yet starts with its inputs, later.
    if (m_generation == 0)
        return;
    // An account's own list restarts, as its rows belong to the previous account. Other lists ask
    // again only if an ended login caused their failure; other errors wait for the user's retry.
    if (m_needsAccount)
        start();
    else if (m_error && m_loginEnded)
        retry();
}

void PagedListModel::apply(const PagedListRequest &request, const ApiReply &reply)
{
    // A pull-down or new inputs were asked for after this request: its answer belongs to a list
    // that is no longer shown.
    if (request.generation != m_generation)
        return;
    m_inFlight = false;

    // Worked out anew for each accepted answer, so a success or a different failure clears the
    // flag.
    m_loginEnded = reply && reply->msg == TokenExpiry::message;
    if (!reply || !reply->data.isObject()) {
        // Put the page back, so that a retry or the next load-more asks for this page again
        // instead of skipping it.
        m_failedPage = request.page;
        if (request.page > 1)
            setState(m_page, request.page - 1, &PagedListModel::pageChanged);
        setState(m_error, true, &PagedListModel::errorChanged);
        emit finished(false);
        return;
    }
    const QJsonObject data = reply->data.toObject();
    const QJsonArray list = data.value(QStringLiteral("list")).toArray();
    const QJsonValue lastIx = data.value(QStringLiteral("last_ix"));
    // A numeric last_ix of 42 is kept as "42"; a missing one empties the cursor. A failed answer
    // returns above and leaves the cursor as it was for the retry.
    setState(m_cursor, lastIx.isDouble() ? QString::number(lastIx.toInteger()) : lastIx.toString(),
             &PagedListModel::cursorChanged);

    const int rowsBefore = m_rows;
    if (request.page == 1) {
        beginResetModel();
        m_cells = QList<QVariant>(); // drops the capacity of a long list too
        m_rows = 0;
        appendRows(list);
        endResetModel();
        // Even an empty page 1 leaves the end open; an empty page 2 then closes it.
        setState(m_atEnd, false, &PagedListModel::atEndChanged);
        QVariantMap extras = data.toVariantMap();
        extras.remove(QStringLiteral("list"));
        if (extras != m_extras) {
            m_extras = extras;
            emit extrasChanged();
        }
    } else if (!list.isEmpty()) {
        // Both bounds are inclusive and taken before m_rows grows: 20 rows plus 10 new ones
        // announce rows 20 to 29.
        beginInsertRows({}, m_rows, m_rows + int(list.size()) - 1);
        appendRows(list);
        endInsertRows();
    } else {
        setState(m_atEnd, true, &PagedListModel::atEndChanged);
    }
    // Compared with the count from before the reset, so a page 1 that brings the same number of
    // rows sends no countChanged().
    if (m_rows != rowsBefore)
        emit countChanged();
    m_failedPage = 1;
    setState(m_loading, false, &PagedListModel::loadingChanged);
    setState(m_error, false, &PagedListModel::errorChanged);
    emit finished(m_atEnd);
}

// Has to run between the caller's begin and end calls, as it changes m_rows. Each element adds one
// cell per field, even one that is not an object (it is read as an empty record), which keeps
// m_cells.size() equal to m_rows * m_fields.size().
void PagedListModel::appendRows(const QJsonArray &list)
{
    m_cells.reserve(m_cells.size() + list.size() * m_fields.size());
    for (const QJsonValue &value : list) {
        const QJsonObject record = value.toObject();
        for (qsizetype f = 0; f < m_fields.size(); ++f)
            m_cells.append(m_fields.at(f).read(record));
        ++m_rows;
    }
}
