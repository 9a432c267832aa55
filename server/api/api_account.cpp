/*
 * Signs people in, registers them and ties e-mail addresses to accounts by mailed codes. Signing
 * in and registering both end in Users::createSession, and LoginThrottle is asked for admission
 * before the password is verified or hashed. An address is set with a code that has to be sent
 * first, and emailParam gives the address the same spelling at both steps. Refusals are thrown as
 * ApiRefusal, so the code after a check may rely on it having passed.
 */
#include "api/api_support.h"
#include "db/email_codes.h"
#include "db/login_throttle.h"
#include "db/passwords.h"
#include "db/users.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {
// Only registration applies these rules. Login does not, so tightening them keeps nobody with an
// older name or password out.
void checkCredentials(const QString &username, const QString &password)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.@-]{3,32}$"));
    if (!name.match(username).hasMatch())
        throw ApiRefusal{QStringLiteral("账号为 3-32 位字母、数字或 _ . @ -")};
    if (password.size() < 6)
        throw ApiRefusal{QStringLiteral("密码至少 6 位")};
}

QString waitText(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 秒").arg(seconds);
    // Rounded up, so that nobody is told to come back too early: 61 seconds give (61 + 59) / 60 =
    // 2 minutes, and 60 give 1.
    return QStringLiteral("%1 分钟").arg((seconds + 59) / 60);
}

ApiAnswer login(ApiRequest &request)
{
    const QString username = request.requiredText(QStringLiteral("username"), 32).trimmed();
    const QString password = request.requiredText(QStringLiteral("password"), 64);
    QStringList scopes{LoginThrottle::accountScope(username)};
    // The account and the address are throttled as separate scopes; when the address is not known,
    // the account's scope stands alone.
    if (!request.clientAddress.isEmpty())
        scopes.append(LoginThrottle::addressScope(request.clientAddress));
    if (const qint64 wait = LoginThrottle::admit(request.db, scopes, request.now))
        throw ApiRefusal{QStringLiteral("尝试次数过多，请 %1后再试").arg(waitText(wait))};
    // An unknown name gives an empty row, so the hash below reads as an empty string and the id as
    // 0. Login depends on verify refusing an empty hash.
    const SqliteDb::Row row = request.db.sql()
                                  .query(QStringLiteral("SELECT id, password_hash FROM users WHERE username = ?1"), {username})
                                  .value(0);
    // The same answer, after the same work, for an unknown account and a wrong password.
    if (!Passwords::verify(password, row.value(1).toString()))
        throw ApiRefusal{QStringLiteral("账号或密码错误")};
    // Reports success for the same scopes that were admitted above, so the list must not change in
    // between.
    LoginThrottle::succeeded(request.db, scopes);
    return ApiAnswer::ok(Users::createSession(request.db, row.value(0).toLongLong(), request.now),
                         QStringLiteral("登录成功"));
}

ApiAnswer registerAccount(ApiRequest &request)
{
    const QString username = request.requiredText(QStringLiteral("username"), 32).trimmed();
    const QString password = request.requiredText(QStringLiteral("password"), 64);
    checkCredentials(username, password);
    // Refuses a taken name before an attempt is counted or a password hashed. It does not reserve
    // the name: another registration may still insert it before the transaction below.
    if (request.db.count(QStringLiteral("SELECT COUNT(*) FROM users WHERE username = ?1"), {username}) > 0)
        throw ApiRefusal{QStringLiteral("账号已被注册")};
    // Counted before the slow hashing, so that a burst in parallel cannot slip past the limit.
    if (!request.clientAddress.isEmpty()) {
        const QStringList scopes{LoginThrottle::registrationScope(request.clientAddress)};
        if (const qint64 wait = LoginThrottle::admit(request.db, scopes, request.now))
            throw ApiRefusal{QStringLiteral("注册次数过多，请 %1后再试").arg(waitText(wait))};
    }
    const QString hash = Passwords::hash(password);
    qint64 id = 0;
    // The name is bound once and used twice, since ?1 also fills the nickname. The new id is read
    // inside the transaction, before another insert can replace it, and id stays 0 when the insert
    // fails, which is then answered as a taken name.
    request.db.sql().transaction([&] {
        if (!request.db.sql().exec(QStringLiteral("INSERT INTO users (uuid, username, password_hash, nickname, created_at) "
                                                  "VALUES (lower(hex(randomblob(16))), ?1, ?2, ?1, ?3)"),
                                   {username, hash, ApiSupport::nowText()}))
            return false;
        id = request.db.sql().lastInsertId();
        return true;
    });
    if (id == 0)
        throw ApiRefusal{QStringLiteral("账号已被注册")};
    // The clock is read again here, so the session is dated after the hashing and not from the
    // start of the request.
    return ApiAnswer::ok(Users::createSession(request.db, id, QDateTime::currentSecsSinceEpoch()), QStringLiteral("注册成功"));
}

QString emailParam(ApiRequest &request, const QString &key)
{
    static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString email = request.requiredText(key, 100).trimmed().toLower();
    if (!shape.match(email).hasMatch())
        throw ApiRefusal{QStringLiteral("邮箱格式不正确")};
    return email;
}

ApiAnswer sendCode(ApiRequest &request)
{
    const QString email = emailParam(request, QStringLiteral("username"));
    // The result is the text of a refusal, and an empty one means that the code went out.
    const QString refusal = EmailCodes::send(request.db, request.config.dataDir, email);
    if (!refusal.isEmpty())
        throw ApiRefusal{refusal};
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("验证码已发送，请查收邮件"));
}

ApiAnswer validateCode(ApiRequest &request)
{
    const QString email = emailParam(request, QStringLiteral("username"));
    const QString code = request.requiredText(QStringLiteral("code"), 10);
    if (!EmailCodes::check(request.db, email, code, false))
        throw ApiRefusal{QStringLiteral("验证码错误或已过期")};
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("验证通过"));
}

// Binding and changing differ only in whether the account must already have an address.
ApiAnswer setEmail(ApiRequest &request, bool change)
{
    const qint64 me = request.me();
    const QString email = emailParam(request, QStringLiteral("email"));
    const QString code = request.requiredText(QStringLiteral("code"), 10);
    const QString current = request.db.sql().scalar(QStringLiteral("SELECT email FROM users WHERE id = ?1"), {me}).toString();
    // Both wrong cases in one comparison: changing with no address yet (true == true) and binding
    // over an existing one (false == false).
    if (change == current.isEmpty())
        throw ApiRefusal{change ? QStringLiteral("还没有绑定邮箱") : QStringLiteral("已绑定邮箱，请使用更换邮箱")};
    if (request.db.count(QStringLiteral("SELECT COUNT(*) FROM users WHERE email = ?1 AND id <> ?2"), {email, me}) > 0)
        throw ApiRefusal{QStringLiteral("该邮箱已被其他账号绑定")};
    // Comes after the other refusals, so that a request turned down for its address never gets as
    // far as the code.
    if (!EmailCodes::check(request.db, email, code, true))
        throw ApiRefusal{QStringLiteral("验证码错误或已过期")};
    request.db.sql().exec(QStringLiteral("UPDATE users SET email = ?1 WHERE id = ?2"), {email, me});
    return ApiAnswer::ok(QJsonObject{}, change ? QStringLiteral("更换成功") : QStringLiteral("绑定成功"));
}
} // namespace

void registerAccountApi(ApiRegistry &registry)
{
    registry.add(QStringLiteral("/api/account/loginByPassword"), {login});
    registry.add(QStringLiteral("/api/account/registerByPassword"), {registerAccount});
    registry.add(QStringLiteral("/api/account/sendEmailCode"), {sendCode});
    registry.add(QStringLiteral("/api/account/validateEmailCode"), {validateCode});
    // The entries with true are those whose handler asks for request.me(); the ones above it have
    // to work for callers without a session.
    registry.add(QStringLiteral("/api/account/bindEmail"), {[](ApiRequest &r) { return setEmail(r, false); }, true});
    registry.add(QStringLiteral("/api/account/changeEmail"), {[](ApiRequest &r) { return setEmail(r, true); }, true});
}
