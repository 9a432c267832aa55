#pragma once

#include "lists/list_fields.h"
#include "records/response_model.h"

#include <QAbstractListModel>
#include <QVariantMap>

#include <functional>

// One request of a paged list: the page asked for, the cursor of cursor-paged lists, the inputs
// the list showed when it was made (category, word, sort, date, tab) and the generation it
// belongs to. A page builds its API call from these, never from its current state, so that what
// it asks for is what the answer is checked against.
struct PagedListRequest
{
    int page = 1;
    QString cursor;
    QVariantMap inputs;
    quint64 generation = 0;
};

// The paged list every list page keeps: page 1 replaces the items, later pages append, an
// empty later page ends the list, a failure shows the error view and a retry asks for the page
// that failed. Cursor-paged lists keep the "last_ix" of the previous answer. Page 1's "data"
// apart from its list stays available as extras (banners, topics, counters).
//
// Each row holds the fields its record type declared, one role per field. Every page-1 request
// (opening, pull-down, new inputs) starts a new generation; an answer of an older generation is
// dropped, so a pull-down during a load-more cannot append the old page after the new items.
//
// A list of the account's own things (its follows, its clubs) asks nothing while nobody is
// logged in: it shows the login invitation instead, and starts over on every login and
// log-out. Any list refused because its login had ended asks again once the account changed.
class PagedListModel : public QAbstractListModel
{
    Q_OBJECT
    // The first answer is awaited: the loading view.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The last request failed: the network-error view, whose tap calls retry().
    Q_PROPERTY(bool error READ error NOTIFY errorChanged)
    // The list needs an account and nobody is logged in: the login invitation, nothing asked.
    Q_PROPERTY(bool loginNeeded READ loginNeeded NOTIFY loginNeededChanged)
    // A later page came back empty: nothing more is asked for until page 1 again.
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY atEndChanged)
    // The page the list has reached (the page in flight while a load-more runs).
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    // The "last_ix" of the last answer, for cursor-paged lists.
    Q_PROPERTY(QString cursor READ cursor NOTIFY cursorChanged)
    // Page 1's "data" without its "list": banners, topics, counters.
    Q_PROPERTY(QVariantMap extras READ extras NOTIFY extrasChanged)
    // What the list shows (category, word, sort, date, tab), handed to every request.
    Q_PROPERTY(QVariantMap inputs READ inputs WRITE setInputs NOTIFY inputsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using Fetch = std::function<void(const PagedListRequest &request, QObject *context, ApiCallback done)>;

    explicit PagedListModel(const ListFields &fields, QObject *parent = nullptr);

    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }
    // Whether a pull-down sends the stored cursor (true) or "" (false, the default).
    void setRefreshKeepsCursor(bool keep) { m_refreshKeepsCursor = keep; }
    // Whether the list holds the account's own things; set before the first request.
    void setNeedsAccount(bool needs) { m_needsAccount = needs; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool loading() const { return m_loading; }
    bool error() const { return m_error; }
    bool loginNeeded() const { return m_loginNeeded; }
    bool atEnd() const { return m_atEnd; }
    int page() const { return m_page; }
    QString cursor() const { return m_cursor; }
    QVariantMap extras() const { return m_extras; }
    QVariantMap inputs() const { return m_inputs; }
    int count() const { return m_rows; }

    // The row's declared fields by role name; empty for a row that does not exist.
    Q_INVOKABLE QVariantMap itemAt(int row) const;
    // The first row whose field role holds value, -1 when none does. An action's answer finds
    // its row again this way, as a pull-down may have moved it while the request was out.
    Q_INVOKABLE int indexOf(const QString &role, const QVariant &value) const;
    // Edits fields of a row in place after a successful action ("is_like", "like_num"),
    // reporting only the roles whose value changed. Undeclared roles are ignored.
    Q_INVOKABLE void updateItem(int row, const QVariantMap &changes);

public slots:
    // Page 1 with the loading view, as the page opens.
    void start();
    // Pull-down: page 1 again, the items stay until it answers; finished() follows.
    void refresh();
    // The next page; finished(atEnd) follows. False when nothing was asked for: an answer is
    // awaited, or the list is loading, failed or at its end.
    bool loadMore();
    // The error view's tap: the page that failed, with the loading view.
    void retry();
    // New inputs start the list over as start() does; the same inputs change nothing.
    void setInputs(const QVariantMap &inputs);

signals:
    void loadingChanged();
    void errorChanged();
    void loginNeededChanged();
    void atEndChanged();
    void pageChanged();
    void cursorChanged();
    void extrasChanged();
    void inputsChanged();
    void countChanged();
    // An answer of the current generation was applied (or the request failed: atEnd false).
    void finished(bool atEnd);

private:
    void requestFirstPage();
    void send(int page);
    // In place of a request while nobody is logged in: no rows (an earlier account's are not
    // this one's), the login invitation.
    void awaitLogin();
    // A login or log-out ("login", "logout" on the event bus).
    void accountChanged();
    void apply(const PagedListRequest &request, const ApiReply &reply);
    void appendRows(const QJsonArray &list);
    int roleOf(qsizetype field) const { return Qt::UserRole + 1 + int(field); }

    // Sets a state property and sends its own change signal, only when the value changes.
    template<class T>
    void setState(T &member, const T &value, void (PagedListModel::*changed)());

    ListFields m_fields;
    QHash<int, QByteArray> m_roleNames;
    // Row-major: row r's field f is m_cells[r * m_fields.size() + f]. One flat list keeps a row
    // at the size of its values, without a container of its own.
    QList<QVariant> m_cells;
    int m_rows = 0;

    Fetch m_fetch;
    QVariantMap m_extras;
    QVariantMap m_inputs;
    QString m_cursor;
    quint64 m_generation = 0;
    // The page the last failed request asked for, which retry() asks for again.
    int m_failedPage = 1;
    int m_page = 1;
    bool m_inFlight = false;
    bool m_loading = true;
    bool m_error = false;
    bool m_atEnd = false;
    bool m_refreshKeepsCursor = false;
    bool m_needsAccount = false;
    bool m_loginNeeded = false;
    // The last failure was the refusal of a login that had ended.
    bool m_loginEnded = false;
};
