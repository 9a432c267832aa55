#pragma once

#include "records/response_model.h"

#include <QAbstractListModel>
#include <QVariantMap>

#include <functional>

// The paged list every list page keeps: page 1 replaces the items, later pages append, an
// empty later page ends the list, a failure shows the error view and a retry repeats the same
// page. Cursor-paged lists keep the "last_ix" of the previous answer. The whole "data" of page 1
// stays available as extras (banners, topics, counters).
class PagedListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool error READ error NOTIFY stateChanged)
    Q_PROPERTY(bool noMore READ noMore NOTIFY stateChanged)
    Q_PROPERTY(int page READ page NOTIFY stateChanged)
    Q_PROPERTY(QString cursor READ cursor NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap extras READ extras NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
public:
    enum Roles { ItemRole = Qt::UserRole + 1 };

    // Requests one page; cursor is "" for lists that are not cursor-paged.
    using Fetch = std::function<void(int page, const QString &cursor, QObject *context, ApiCallback done)>;

    explicit PagedListModel(QObject *parent = nullptr);

    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    // Whether a pull-down sends the stored cursor (true) or "" (false, the default).
    void setRefreshKeepsCursor(bool keep) { m_refreshKeepsCursor = keep; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loading() const { return m_loading; }
    bool error() const { return m_error; }
    bool noMore() const { return m_noMore; }
    int page() const { return m_page; }
    QString cursor() const { return m_cursor; }
    QVariantMap extras() const { return m_extras; }
    int count() const { return int(m_items.size()); }

    Q_INVOKABLE QVariantMap itemAt(int row) const;
    // Edits a few keys of an item in place after a successful action ("is_like", "like_num"...).
    Q_INVOKABLE void updateItem(int row, const QVariantMap &changes);

public slots:
    // Page 1 as the page opens, with the loading view.
    void start();
    // Pull-down: page 1 again; finished() follows.
    void refresh();
    // The next page; finished(noMore) follows.
    void loadMore();
    // The error view's tap: the same page again.
    void retry();

signals:
    void stateChanged();
    // An answer was applied (or the request failed: noMore false).
    void finished(bool noMore);

private:
    void request();
    void apply(int requestedPage, const ApiReply &reply);

    Fetch m_fetch;
    QList<QVariantMap> m_items;
    QVariantMap m_extras;
    QString m_cursor;
    int m_page = 1;
    bool m_loading = true;
    bool m_error = false;
    bool m_noMore = false;
    bool m_refreshKeepsCursor = false;
};
