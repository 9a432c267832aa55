/*
 * Runs a charge and keeps its answer in one transaction, or replays the answer kept earlier. The
 * key and the parameter fingerprint are prepared before the transaction opens; inside it, run
 * either finds a kept row or calls charge and then stores the result. The flags repeated and
 * committed tell the outcomes apart afterwards, and only a replayed answer is brought up to date.
 */
#include "api/money_once.h"

#include "api/api_support.h"
#include "db/wallet.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {
const QString keyParam = QStringLiteral("idempotency_key");

QString keyOf(const ApiRequest &request)
{
    const QString key = request.optionalText(keyParam, 1000);
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{8,64}$"));
    // An absent key passes as empty and makes run skip the keeping, but a malformed one, such as 7
    // characters, is refused rather than treated as absent.
    if (!key.isEmpty() && !shape.match(key).hasMatch())
        throw ApiRefusal{QStringLiteral("参数错误：idempotency_key 无效")};
    return key;
}

QString compact(const QJsonObject &object)
{
    // QJsonObject holds its names sorted, so equal parameters give equal text whatever order they
    // were inserted in. Types count: 5 and "5" differ.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ApiAnswer answerFrom(const QString &kept)
{
    const QJsonObject wrapper = QJsonDocument::fromJson(kept.toUtf8()).object();
    ApiAnswer answer = ApiAnswer::ok(wrapper.value(QStringLiteral("data")), wrapper.value(QStringLiteral("msg")).toString());
    answer.status = wrapper.value(QStringLiteral("status")).toInt(1);
    return answer;
}
} // namespace

ApiAnswer MoneyOnce::run(ApiRequest &request, const QJsonObject &params, const Charge &charge, const Freshen &freshen)
{
    const qint64 me = request.me();
    const QString key = keyOf(request);
    const QString fingerprint = compact(params);
    SqliteDb &sql = request.db.sql();
    ApiAnswer answer;
    bool repeated = false;
    // The key is looked up inside the write transaction: of two requests with one key at once,
    // the second waits for the first and then finds its answer.
    const bool committed = sql.transaction([&] {
        if (!key.isEmpty()) {
            // The path is part of the match, so one key used on two operations names two
            // purchases. Age is tested here because old rows are deleted only when a keyed charge
            // runs.
            const SqliteDb::Row kept =
                sql.query(QStringLiteral("SELECT fingerprint, answer FROM money_requests "
                                         "WHERE user_id = ?1 AND operation = ?2 AND key = ?3 AND created_at >= ?4"),
                          {me, request.path, key, request.now - keptSeconds})
                    .value(0);
            if (!kept.isEmpty()) {
                if (kept.value(0).toString() != fingerprint)
                    throw ApiRefusal{QStringLiteral("该请求编号已用于另一笔交易，请重新发起")};
                answer = answerFrom(kept.value(1).toString());
                repeated = true;
                return false; // nothing to write
            }
        }
        answer = charge();
        if (key.isEmpty())
            return true;
        // These writes follow the charge in the same transaction, so an exception from them undoes
        // the charge too.
        ApiSupport::mustWrite(sql, QStringLiteral("DELETE FROM money_requests WHERE created_at < ?1"),
                              {request.now - keptSeconds});
        ApiSupport::mustWrite(sql,
                              QStringLiteral("INSERT INTO money_requests (user_id, operation, key, fingerprint, answer, "
                                             "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                              {me, request.path, key, fingerprint, compact(answer.toJson()), request.now});
        return true;
    });
    // A repeat also ends uncommitted, because it returned false above; only without one does that
    // mean the store failed.
    if (!repeated && !committed)
        throw ApiRefusal{ApiSupport::storeFailed()};
    // freshen runs after the balance is replaced, so it sees the current money value.
    if (repeated && answer.data.isObject()) {
        QJsonObject data = answer.data.toObject();
        if (data.contains(QStringLiteral("money")))
            data.insert(QStringLiteral("money"), Wallet::balance(request.db, me));
        if (freshen)
            freshen(data);
        answer.data = data;
    }
    return answer;
}
