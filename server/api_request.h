#pragma once

#include "server_config.h"
#include "server_db.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

// One deciphered API call as a handler sees it.
struct ApiRequest
{
    QString path;
    QJsonObject params;
    ServerDb &db;
    const ServerConfig &config;
    std::optional<qint64> userId; // the account behind a valid token
    QString oauthId;

    QString text(const QString &key) const { return params.value(key).toString(); }
};

// What a handler answers: the wrapper's "status", "msg" and "data".
struct ApiAnswer
{
    int status = 1;
    QString msg;
    QJsonValue data = QJsonValue::Undefined;

    static ApiAnswer ok(const QJsonValue &data = QJsonValue::Undefined, const QString &msg = QStringLiteral("ok"))
    {
        return {1, msg, data};
    }
    static ApiAnswer refuse(const QString &msg) { return {0, msg, QJsonValue::Undefined}; }
    QJsonObject toJson() const;
};

using ApiHandler = std::function<ApiAnswer(ApiRequest &)>;

struct ApiRoute
{
    ApiHandler handler;
    // Operations that work without a login still refuse a token that is unknown or expired,
    // so the client learns that its login has ended.
    bool needsAccount = false;
};

// Every operation the backend answers, by path.
class ApiRegistry
{
public:
    void add(const QString &path, ApiRoute route) { m_routes.insert(path, std::move(route)); }
    const ApiRoute *find(const QString &path) const
    {
        const auto it = m_routes.constFind(path);
        return it == m_routes.cend() ? nullptr : &*it;
    }

private:
    QHash<QString, ApiRoute> m_routes;
};

// The areas of the API; each adds its operations to the registry.
void registerHomeApi(ApiRegistry &registry);
void registerUserApi(ApiRegistry &registry);
