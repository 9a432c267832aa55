#include "lists/paged_list_model.h"

#include <QJsonArray>
#include <QJsonObject>

PagedListModel::PagedListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PagedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == ItemRole)
        return m_items.at(index.row());
    return {};
}

QHash<int, QByteArray> PagedListModel::roleNames() const
{
    return {{ItemRole, "item"}};
}

QVariantMap PagedListModel::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : QVariantMap();
}

void PagedListModel::updateItem(int row, const QVariantMap &changes)
{
    if (row < 0 || row >= m_items.size())
        return;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        m_items[row].insert(it.key(), it.value());
    emit dataChanged(index(row), index(row), {ItemRole});
}

void PagedListModel::start()
{
    m_page = 1;
    m_loading = true;
    m_error = false;
    emit stateChanged();
    request();
}

void PagedListModel::refresh()
{
    m_page = 1;
    if (!m_refreshKeepsCursor)
        m_cursor.clear();
    request();
}

void PagedListModel::loadMore()
{
    ++m_page;
    emit stateChanged();
    request();
}

void PagedListModel::retry()
{
    m_error = false;
    m_loading = true;
    emit stateChanged();
    request();
}

void PagedListModel::request()
{
    if (!m_fetch)
        return;
    const int requested = m_page;
    m_fetch(requested, m_cursor, this, [this, requested](const ApiReply &reply) { apply(requested, reply); });
}

void PagedListModel::apply(int requestedPage, const ApiReply &reply)
{
    if (!reply || !reply->data.isObject()) {
        m_error = true;
        emit stateChanged();
        emit finished(false);
        return;
    }
    const QJsonObject data = reply->data.toObject();
    QList<QVariantMap> list;
    for (const QJsonValue &item : data.value(QStringLiteral("list")).toArray())
        list.append(item.toObject().toVariantMap());
    const QJsonValue lastIx = data.value(QStringLiteral("last_ix"));
    m_cursor = lastIx.isDouble() ? QString::number(lastIx.toInteger()) : lastIx.toString();

    if (requestedPage == 1) {
        beginResetModel();
        m_items = list;
        endResetModel();
        m_noMore = false;
        m_extras = data.toVariantMap();
    } else if (!list.isEmpty()) {
        beginInsertRows({}, int(m_items.size()), int(m_items.size() + list.size() - 1));
        m_items.append(list);
        endInsertRows();
    } else {
        m_noMore = true;
    }
    m_loading = false;
    m_error = false;
    emit stateChanged();
    emit finished(m_noMore);
}
