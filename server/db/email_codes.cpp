/*
 * Issues six-digit codes for e-mail addresses and checks them later, with one row per address in
 * email_codes. send() stores the hash of a code and then writes the message to the outbox file;
 * check() hashes what the user typed and compares. The address is both the row's key and part of
 * the hashed text, so both calls must be given it in the same spelling.
 */
#include "db/email_codes.h"

#include "net/encdecrypt.h"
#include "store/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {
constexpr qint64 lifetimeSeconds = 600;
constexpr qint64 resendSeconds = 60;
constexpr int maxTries = 5;
} // namespace

QString EmailCodes::send(ServerDb &db, const QString &dataDir, const QString &email)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM email_codes WHERE email = ?1 AND sent_at > ?2"),
                 {email, now - resendSeconds})
        > 0)
        return QStringLiteral("发送太频繁，请 60 秒后再试");
    // The draw runs from 0 to 999999 and is padded with zeros to six digits: 42 becomes "000042".
    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
    // A new code takes the place of the old one and clears its wrong tries, so only the latest
    // code for an address works.
    db.sql().exec(QStringLiteral("INSERT INTO email_codes (email, code_hash, expires_at, sent_at, tries) "
                                 "VALUES (?1, ?2, ?3, ?4, 0) ON CONFLICT(email) DO UPDATE SET code_hash = excluded.code_hash, "
                                 "expires_at = excluded.expires_at, sent_at = excluded.sent_at, tries = 0"),
                  {email, EncDecrypt::toSha256(email + QLatin1Char(':') + code), now + lifetimeSeconds, now});
    const QString file = outboxFile(dataDir);
    QFile out(file);
    if (!PrivateFiles::ensureFile(file) || !out.open(QIODevice::Append))
        return QStringLiteral("邮件发送失败，请稍后再试");
    out.write(QStringLiteral("To: %1\nSubject: Vexa 验证码\n\n您的验证码是 %2，10 分钟内有效。\n\n").arg(email, code).toUtf8());
    return {};
}

bool EmailCodes::check(ServerDb &db, const QString &email, const QString &code, bool consume)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const SqliteDb::Row row =
        db.sql().query(QStringLiteral("SELECT code_hash, expires_at, tries FROM email_codes WHERE email = ?1"), {email}).value(0);
    // No row, an expired code and a used-up one are refused alike. After five wrong tries even the
    // right code fails until a new one is sent.
    if (row.isEmpty() || row.value(1).toLongLong() < now || row.value(2).toInt() >= maxTries)
        return false;
    if (row.value(0).toString() != EncDecrypt::toSha256(email + QLatin1Char(':') + code)) {
        db.sql().exec(QStringLiteral("UPDATE email_codes SET tries = tries + 1 WHERE email = ?1"), {email});
        return false;
    }
    // Without consume the code stays valid, so a caller can check it first and use it up in a
    // later step.
    if (consume)
        db.sql().exec(QStringLiteral("DELETE FROM email_codes WHERE email = ?1"), {email});
    return true;
}

QString EmailCodes::outboxFile(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("mail-outbox.txt"));
}
