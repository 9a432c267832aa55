/*
 * Counts login and registration tries per scope in login_failures and works out how long the next
 * one must wait. A scope is a text whose prefix says what it counts and so which limit applies. A
 * caller passes its scopes to admit() before the password check and, if the password was right,
 * the same scopes to succeeded().
 */
#include "db/login_throttle.h"

#include <QStringList>

namespace {
const QString accountPrefix = QStringLiteral("account:");
const QString registrationPrefix = QStringLiteral("register:");

// For an account (5 free tries, 30 seconds) failures 1 to 4 cost nothing, the 5th sets 30 seconds,
// the 6th 60, the 9th 480, and the 10th would be 960 but stops at 900.
qint64 waitAfter(const LoginThrottle::Limit &limit, qint64 failures)
{
    if (failures < limit.freeTries)
        return 0;
    // Capped so that the shift below cannot overflow, however many failures pile up.
    const qint64 doublings = qMin<qint64>(failures - limit.freeTries, 20);
    return qMin(limit.firstWait << doublings, limit.longestWait);
}

// A scope with neither prefix gets the limit of an address.
const LoginThrottle::Limit &limitOf(const QString &scope)
{
    if (scope.startsWith(accountPrefix))
        return LoginThrottle::perAccount;
    return scope.startsWith(registrationPrefix) ? LoginThrottle::perAddressRegistrations : LoginThrottle::perAddress;
}
} // namespace

QString LoginThrottle::accountScope(const QString &username)
{
    return accountPrefix + username;
}

QString LoginThrottle::addressScope(const QString &address)
{
    return QStringLiteral("address:") + address;
}

QString LoginThrottle::registrationScope(const QString &address)
{
    return registrationPrefix + address;
}

qint64 LoginThrottle::admit(ServerDb &db, const QStringList &scopes, qint64 nowSeconds)
{
    qint64 wait = 0;
    SqliteDb &sql = db.sql();
    const bool counted = sql.transaction([&] {
        // A row is forgotten only when it has been quiet long enough and its lock has run out.
        sql.exec(QStringLiteral("DELETE FROM login_failures WHERE last_at < ?1 AND locked_until <= ?2"),
                 {nowSeconds - quietSeconds, nowSeconds});
        // The longest wait of all scopes counts. A scope without a row gives 0 and a lock that has
        // passed gives a negative number, so neither raises it.
        for (const QString &scope : scopes)
            wait = qMax(wait, sql.scalar(QStringLiteral("SELECT locked_until - ?2 FROM login_failures WHERE scope = ?1"),
                                         {scope, nowSeconds})
                                  .toLongLong());
        if (wait > 0)
            return true;
        for (const QString &scope : scopes) {
            const qint64 failures =
                sql.scalar(QStringLiteral("INSERT INTO login_failures (scope, failures, last_at, locked_until) "
                                          "VALUES (?1, 1, ?2, 0) ON CONFLICT(scope) DO UPDATE SET "
                                          "failures = failures + 1, last_at = excluded.last_at RETURNING failures"),
                           {scope, nowSeconds})
                    .toLongLong();
            // The lock is for the next try: wait is still 0, so this one goes ahead.
            if (const qint64 lock = waitAfter(limitOf(scope), failures))
                sql.exec(QStringLiteral("UPDATE login_failures SET locked_until = ?2 WHERE scope = ?1"),
                         {scope, nowSeconds + lock});
        }
        return true;
    });
    // A try that could not be counted is not let through uncounted.
    return counted ? wait : perAccount.firstWait;
}

void LoginThrottle::succeeded(ServerDb &db, const QStringList &scopes)
{
    db.sql().transaction([&] {
        for (const QString &scope : scopes) {
            if (scope.startsWith(accountPrefix)) {
                db.sql().exec(QStringLiteral("DELETE FROM login_failures WHERE scope = ?1"), {scope});
                continue;
            }
            // The try was counted as a failure before its password was checked; take that back.
            db.sql().exec(QStringLiteral("UPDATE login_failures SET failures = max(0, failures - 1), "
                                         "locked_until = CASE WHEN failures - 1 < ?2 THEN 0 ELSE locked_until END "
                                         "WHERE scope = ?1"),
                          {scope, limitOf(scope).freeTries});
        }
        return true;
    });
}
