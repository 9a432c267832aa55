/*
 * Makes API calls as one user, identified by the token that is added to the parameters, and waits
 * for the answers in the event loop. The static makers register or log in through the same calls
 * and return a session holding the token from the answer. Setup that fails there ends the program
 * with qFatal, while an ordinary call without an answer gives a model with status -1. Other
 * helpers look past the API into the server's database.
 */
#include "api_session.h"

#include "awaiter.h"
#include "demo/demo_seed.h"
#include "fresh_signature.h"
#include "json_text.h"
#include "net_reply.h"
#include "api/request_api.h"
#include "db/users.h"

#include <QFile>
#include <QJsonDocument>

// The token may be empty: the makers below register and log in through such a session.
ApiSession::ApiSession(VexaServer &server, QString token)
    : m_server(&server)
    , m_token(std::move(token))
{
}

ResponseModel ApiSession::call(const QString &path, const QByteArray &singleQuotedJson) const
{
    // Text that doesn't parse gives a null document, which isn't an object, so a typo in a test's
    // parameters stops the run at once.
    const QJsonDocument doc = QJsonDocument::fromJson(jsonText(singleQuotedJson.constData()));
    if (!doc.isObject())
        qFatal("test parameters are not a JSON object: %s", singleQuotedJson.constData());
    return call(path, doc.object());
}

namespace {
ResponseModel noAnswer()
{
    ResponseModel none;
    none.status = -1;
    none.msg = QStringLiteral("no answer");
    return none;
}
} // namespace

// A token among the parameters wins over the session's own, even an empty one, so a test can call
// with a wrong or missing token.
ParamMap ApiSession::paramsFor(const QJsonObject &params) const
{
    ParamMap map = ParamMap::fromJsonObject(params);
    if (!params.contains(QStringLiteral("token")))
        map.insert(QStringLiteral("token"), m_token);
    return map;
}

ResponseModel ApiSession::call(const QString &path, const QJsonObject &params) const
{
    const ParamMap map = paramsFor(params);
    // Must come before the send, and gets the path with the complete parameters, token included.
    FreshSignature::beforeSending(path.toUtf8() + ' ' + map.toJson());
    Awaiter<ApiReply> reply;
    ApiCall::run(path, map, nullptr, reply.callback());
    if (!reply.wait(20000) || !reply.value().has_value())
        return noAnswer();
    return *reply.value();
}

// Starts every request before waiting for any, so that they overlap at the server. The results
// follow the order of paramsList, not the order of arrival.
QList<ResponseModel> ApiSession::callAll(const QString &path, const QList<QJsonObject> &paramsList) const
{
    // Two layers of optional: the outer is empty until the callback has run, the inner is empty
    // when the call ended without a reply. Sized in advance, so each callback writes to its own
    // slot by index.
    QList<std::optional<ApiReply>> replies(paramsList.size());
    int answered = 0;
    for (qsizetype i = 0; i < paramsList.size(); ++i)
        ApiCall::run(path, paramsFor(paramsList[i]), nullptr, [&replies, &answered, i](const ApiReply &reply) {
            replies[i] = reply;
            ++answered;
        });
    // Runs the event loop, without which no callback would fire. An empty list is complete at
    // once, as 0 equals 0.
    const bool all = QTest::qWaitFor([&] { return answered == paramsList.size(); }, 60000);
    QList<ResponseModel> out;
    for (const std::optional<ApiReply> &reply : replies)
        out.append(all && reply && reply->has_value() ? **reply : noAnswer());
    // Answers that came later would write into this frame after it is gone: stop here instead.
    if (!all)
        qFatal("concurrent calls to %s did not all answer", qPrintable(path));
    return out;
}

ApiSession ApiSession::registered(VexaServer &server, const QString &username)
{
    const ResponseModel reply = ApiSession(server).call(
        QStringLiteral("/api/account/registerByPassword"),
        QJsonObject{{QStringLiteral("username"), username}, {QStringLiteral("password"), QStringLiteral("secret123")}});
    if (!reply.ok())
        qFatal("registration failed: %s", qPrintable(reply.msg));
    return ApiSession(server, reply.data.toString());
}

// Only the month has a price; quarter and year are sent as "0". The prices go as strings, so 30
// becomes "30".
ApiSession ApiSession::clubOwner(VexaServer &server, const QString &username, int monthPrice)
{
    const ApiSession owner = registered(server, username);
    const QJsonObject prices{{QStringLiteral("month"), QString::number(monthPrice)},
                             {QStringLiteral("quarter"), QStringLiteral("0")},
                             {QStringLiteral("year"), QStringLiteral("0")}};
    if (!owner.call(QStringLiteral("/api/postclub/create_club"), prices).ok())
        qFatal("club owner %s could not be set up", qPrintable(username));
    return owner;
}

ApiSession ApiSession::demo(VexaServer &server)
{
    QFile file(DemoSeed::accountFile(server.config().dataDir));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no demo account file");
    // The name is on the first line and the password on the second. value() gives an empty string
    // for a missing line, so a short file shows up as a failed login.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const ResponseModel reply = ApiSession(server).call(
        QStringLiteral("/api/account/loginByPassword"),
        QJsonObject{{QStringLiteral("username"), lines.value(0)}, {QStringLiteral("password"), lines.value(1)}});
    if (!reply.ok())
        qFatal("demo login failed: %s", qPrintable(reply.msg));
    return ApiSession(server, reply.data.toString());
}

// Paying takes two steps: the order is created, then an empty POST goes to the payUrl from its
// answer. The second is skipped if the first fails, and true needs status 200 from it.
bool ApiSession::pay(int product) const
{
    const ResponseModel paying = call(QStringLiteral("/api/order/createPaying"),
                                      QJsonObject{{QStringLiteral("pay_way"), QStringLiteral("alipay")},
                                                  {QStringLiteral("pay_type"), QStringLiteral("online")},
                                                  {QStringLiteral("product_id"), product}});
    return paying.ok()
           && httpPost(paying.data.toObject().value(QStringLiteral("payUrl")).toString(), QByteArray()).status == 200;
}

qint64 ApiSession::userId() const
{
    // Sessions are looked up by the key derived from the token, not by the token itself. With no
    // matching row the result is 0.
    return m_server->db()
        .sql()
        .scalar(QStringLiteral("SELECT user_id FROM sessions WHERE token = ?1"), {Users::tokenKey(m_token)})
        .toLongLong();
}

qint64 ApiSession::userColumn(const QString &column) const
{
    // Column names come from the tests themselves.
    return m_server->db()
        .sql()
        .scalar(QStringLiteral("SELECT %1 FROM users WHERE id = ?1").arg(column), {userId()})
        .toLongLong();
}

// Sums up the database as one string, so that a test can compare it before and after a call that
// should change nothing.
QString databaseFingerprint(VexaServer &server)
{
    SqliteDb &sql = server.db().sql();
    QStringList parts;
    // Sessions and used_signatures are left out, so rows added there don't alter the result.
    for (const SqliteDb::Row &table :
         sql.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                  "AND name NOT IN ('sessions', 'used_signatures') ORDER BY name"))) {
        const QString name = table.value(0).toString();
        // A row count shows inserts and deletes but not edits in place; the queries below add
        // chosen columns for those.
        parts.append(name + QLatin1Char('=') + sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)).toString());
    }
    parts.append(sql.scalar(QStringLiteral("SELECT group_concat(money || '/' || gift_money || '/' || income_money || '/' "
                                           "|| income_royalties || '/' || nickname || '/' || thumb || '/' || email || '/' || invited_by, ';') FROM users"))
                     .toString());
    // Totals only: a like moved from one row to another leaves the sum as it was.
    parts.append(sql.scalar(QStringLiteral("SELECT SUM(like_num) + SUM(comment_num) + SUM(favorite_num) FROM contents")).toString());
    parts.append(sql.scalar(QStringLiteral("SELECT SUM(like_num) + SUM(comment_num) FROM posts")).toString());
    return parts.join(QLatin1Char(' '));
}
