#pragma once

#include "server_config.h"
#include "db/server_db.h"
#include "db/view_counts.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Thrown by the parameter readers and by handlers to refuse a call with a message for the
// user; the front turns it into a refusal, so a bad input never reaches SQL half-checked.
struct ApiRefusal
{
    QString msg;
};

// One deciphered API call as a handler sees it. Every handler reads its parameters through
// the typed readers below, so every operation refuses wrong types and ranges the same way.
struct ApiRequest
{
    QString path;
    QJsonObject params;
    ServerDb &db;
    const ServerConfig &config;
    ViewCounts &views; // the process's counts of views, written in batches
    std::optional<qint64> userId; // the account behind a valid token
    QString oauthId;
    QString clientAddress; // the address the request came from, for limits per address
    qint64 now = QDateTime::currentSecsSinceEpoch(); // the server's clock, as the envelope was checked

    QString text(const QString &key) const { return params.value(key).toString(); }

    // A whole number given as a JSON number or as decimal text; refuses anything else.
    qint64 integer(const QString &key) const;
    qint64 integer(const QString &key, qint64 fallback) const;
    // A finite number given as a JSON number or as decimal text ("nan" and "inf" are refused).
    double number(const QString &key) const;
    // An id of a stored object: a whole number above 0.
    qint64 id(const QString &key) const;
    // A text of at most maxLength characters; required texts must not be blank.
    QString requiredText(const QString &key, int maxLength) const;
    QString optionalText(const QString &key, int maxLength, const QString &fallback = {}) const;
    // "page" (1 when absent) and the page size: "limit" within 1..50, or the operation's own.
    int page() const;
    int limit(int fallback) const;

    // The caller's account; refuses guests like an ended login.
    qint64 me() const;
    // The caller's account, or 0 for a guest (for "is_like" and the like).
    qint64 viewer() const { return userId.value_or(0); }
    // Where stored pictures are served; every picture path in an answer is prefixed with it.
    QString imgBase() const;
};

// What a handler answers: the wrapper's "status", "msg" and "data".
struct ApiAnswer
{
    int status = 1;
    QString msg;
    QJsonValue data = QJsonValue::Undefined;
    // For a kept answer: where the bytes it is sent as are kept (see ServerDb::kept).
    std::shared_ptr<QByteArray> sent;

    static ApiAnswer ok(const QJsonValue &data = QJsonValue::Undefined, const QString &msg = QStringLiteral("ok"))
    {
        return {1, msg, data, {}};
    }
    static ApiAnswer ok(const ServerDb::Kept &kept) { return {1, QStringLiteral("ok"), kept.data, kept.sent}; }
    static ApiAnswer refuse(const QString &msg) { return {0, msg, QJsonValue::Undefined, {}}; }
    QJsonObject toJson() const;
};

using ApiHandler = std::function<ApiAnswer(ApiRequest &)>;

struct ApiRoute
{
    ApiHandler handler;
    // Operations that work without a login still refuse a token that is unknown or expired,
    // so the client learns that its login has ended.
    bool needsAccount = false;
    // Changes nothing the caller could repeat to effect (counters of views aside), so the same
    // signed body may come again: two pages asking at once, a retry, a refresh.
    bool readsOnly = false;
};

// Every operation the backend answers, by path.
class ApiRegistry
{
public:
    void add(const QString &path, ApiRoute route) { m_routes.insert(path, std::move(route)); }
    // An operation that only reads (see ApiRoute::readsOnly).
    void addRead(const QString &path, ApiRoute route)
    {
        route.readsOnly = true;
        add(path, std::move(route));
    }
    const ApiRoute *find(const QString &path) const
    {
        const auto it = m_routes.constFind(path);
        return it == m_routes.cend() ? nullptr : &*it;
    }
    QStringList paths() const { return m_routes.keys(); }

private:
    QHash<QString, ApiRoute> m_routes;
};

// The areas of the API; each adds its operations to the registry.
void registerHomeApi(ApiRegistry &registry);
void registerUserApi(ApiRegistry &registry);
void registerContentsApi(ApiRegistry &registry);
void registerContentCommentsApi(ApiRegistry &registry);
void registerSeriesApi(ApiRegistry &registry);
void registerCommunityApi(ApiRegistry &registry);
void registerPostCommentsApi(ApiRegistry &registry);
void registerClubsApi(ApiRegistry &registry);
void registerAccountApi(ApiRegistry &registry);
void registerPayoutsApi(ApiRegistry &registry);
void registerOrdersApi(ApiRegistry &registry);
void registerMessagesApi(ApiRegistry &registry);
void registerAppsApi(ApiRegistry &registry);
void registerUserContentsApi(ApiRegistry &registry);
