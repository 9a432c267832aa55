/*
 * Issues and checks login sessions, builds the JSON records of users and guests, and converts
 * between user ids, public numbers and invitation codes. A session is written under the hash of a
 * random token, and lookup hashes the presented token the same way before matching it. The own,
 * guest and public records share one SQL fragment that reads its row through the alias u and binds
 * the image base as ?1. The own and guest records then gain share data, adverts and posting rights
 * from further queries.
 */
#include "db/users.h"

#include "net/encdecrypt.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {
QString randomToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // The buffer starts uninitialized, so the fill must cover all of it: 32 / 4 = 8 words. A size
    // that is not a multiple of 4 would leave its last bytes unset. The hex form has 64
    // characters.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}
} // namespace

// createSession and userForToken must both go through this; changing the hash makes every stored
// session unfindable.
QString Users::tokenKey(const QString &token)
{
    return EncDecrypt::toSha256(token);
}

std::optional<qint64> Users::userForToken(ServerDb &db, const QString &token, qint64 nowSeconds)
{
    if (token.isEmpty())
        return std::nullopt;
    // The comparison is strict, so a session made at second 1000 ends at 2593000 and is already
    // refused in that second.
    const QVariant id = db.sql().scalar(
        QStringLiteral("SELECT user_id FROM sessions WHERE token = ?1 AND expires_at > ?2"), {tokenKey(token), nowSeconds});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

QString Users::createSession(ServerDb &db, qint64 userId, qint64 nowSeconds)
{
    const QString token = randomToken();
    db.sql().exec(QStringLiteral("INSERT INTO sessions (token, user_id, expires_at) VALUES (?1, ?2, ?3)"),
                  {tokenKey(token), userId, nowSeconds + sessionSeconds});
    // The row holds only the hash, so this return value is the one chance to hand the token to the
    // client.
    return token;
}

namespace {
// Counters and club figures both the own and the public record show.
QString sharedFields()
{
    // The literal 10000 must equal affOffset, because idForAff subtracts that constant: user 5
    // shows as 10005, while the guest's id 0 stays 0. Here %1 is the membership expression, and
    // the '%.1f' of printf survives arg() because no digit follows its percent sign. With no
    // scores the average is NULL and becomes the text 0.0.
    return QStringLiteral(
        "'uid', u.id, 'aff', CASE WHEN u.id > 0 THEN u.id + 10000 ELSE 0 END, 'uuid', u.uuid, "
        "'username', u.username, 'nickname', u.nickname, "
        "'thumb', CASE WHEN u.thumb = '' THEN '' ELSE ?1 || u.thumb END, "
        "'thumb_bg', CASE WHEN u.thumb_bg = '' THEN '' ELSE ?1 || u.thumb_bg END, "
        "'vip_bg', CASE WHEN u.vip_bg = '' OR %1 = 0 THEN '' ELSE ?1 || u.vip_bg END, "
        "'vip_level', %1, 'vip_str', CASE %1 WHEN 0 THEN '' WHEN 1 THEN 'VIP会员' ELSE '年度会员' END, "
        "'auth_status', u.auth_status, 'is_official', u.is_official, 'tags', u.intro, "
        "'post_club_id', CASE WHEN u.post_club_month > 0 THEN u.id ELSE 0 END, "
        "'post_club_month', u.post_club_month, 'post_club_quarter', u.post_club_quarter, "
        "'post_club_year', u.post_club_year, 'post_club_total', u.post_club_total, "
        "'post_club_number_num', (SELECT COUNT(*) FROM club_members m WHERE m.owner_id = u.id), "
        "'post_num', (SELECT COUNT(*) FROM posts p WHERE p.user_id = u.id AND p.status = 1), "
        "'post_count', (SELECT COUNT(*) FROM posts p WHERE p.user_id = u.id), "
        "'follow_count', (SELECT COUNT(*) FROM follows f WHERE f.follower_id = u.id), "
        "'fans_count', (SELECT COUNT(*) FROM follows f WHERE f.followee_id = u.id), "
        "'followed_count', (SELECT COUNT(*) FROM follows f WHERE f.followee_id = u.id), "
        "'fabulous_count', (SELECT COALESCE(SUM(like_num), 0) FROM posts p WHERE p.user_id = u.id), "
        "'work_score', printf('%.1f', COALESCE((SELECT AVG(score) FROM scores s WHERE s.target_id = u.id), 0)), "
        "'created_at', u.created_at, 'expired_at', u.expired_at")
        .arg(Users::vipLevelSql(QStringLiteral("u")));
}

QJsonObject advert(ServerDb &db, const QString &imgBase, const QString &place)
{
    return db.object(QStringLiteral("SELECT json_object('id', id, 'title', title, 'img_url', ?1 || img, 'url_str', url_str, "
                                    "'redirect_type', redirect_type, 'report_id', id, 'report_type', 1) "
                                    "FROM adverts WHERE place = ?2 ORDER BY sort, id LIMIT 1"),
                     {imgBase, place});
}
// What a guest's record is made from: a users row of nothing, never stored.
const QString guestRow = QStringLiteral(
    "(SELECT 0 AS id, '' AS uuid, '' AS username, '游客' AS nickname, '' AS thumb, '' AS thumb_bg, '' AS vip_bg, "
    "0 AS vip_level, '' AS expired_at, 0 AS auth_status, 0 AS is_official, '' AS intro, 0 AS post_club_month, "
    "0 AS post_club_quarter, 0 AS post_club_year, 0 AS post_club_total, '' AS created_at, '' AS email, 0 AS money, "
    "0 AS income_money, 0 AS income_royalties, 0 AS income_total, 0 AS unread_reply, '' AS invited_by, "
    "0 AS skits_discount)");

// The own record of the one row that source (a users row or guestRow, ?2 its id) yields.
QJsonObject ownJson(ServerDb &db, const QString &source, qint64 userId, const QString &imgBase)
{
    // A guest matches because guestRow has id 0 and userId is 0. Any column read here or in
    // sharedFields must also exist in guestRow, or the guest query fails. The json() call makes
    // new_user a real boolean instead of a string.
    QJsonObject user = db.object(
        QStringLiteral("SELECT json_object(%1, 'email', u.email, 'money', u.money, 'coins', u.money, "
                       "'income_money', u.income_money, 'income_royalties', u.income_royalties, "
                       "'income_total', u.income_total, 'unread_reply', u.unread_reply, 'invited_by', u.invited_by, "
                       "'skits_discount', u.skits_discount, 'post_discount', 0, 'is_club_pop', 0, "
                       "'new_user', json(CASE WHEN u.created_at > datetime('now', 'localtime', '-1 day') THEN 'true' "
                       "ELSE 'false' END)) "
                       "FROM %2 u WHERE u.id = ?2")
            .arg(sharedFields(), source),
        {imgBase, userId});
    // An unknown id gives an empty object, returned before the extras below could make it look
    // like a user.
    if (user.isEmpty())
        return user;
    // The test is the username, not the id, so a stored row without a username is also treated as
    // a guest.
    const bool account = !user.value(QStringLiteral("username")).toString().isEmpty();
    // Only an account can invite: the server takes no code of a guest.
    const QString code = account ? Users::affCode(userId) : QString();
    const QString office = db.setting(QStringLiteral("office_site"));
    const QString shareUrl = code.isEmpty() ? office : office + QStringLiteral("/?code=") + code;
    // Without a code the count is skipped, as an empty one would match every user whose invited_by
    // is empty.
    user.insert(QStringLiteral("invited_num"),
                code.isEmpty() ? 0 : db.count(QStringLiteral("SELECT COUNT(*) FROM users WHERE invited_by = ?1"), {code}));
    user.insert(QStringLiteral("share"),
                QJsonObject{{QStringLiteral("aff_code"), code},
                            {QStringLiteral("share_url"), shareUrl},
                            {QStringLiteral("share_text"),
                             db.setting(QStringLiteral("tips_share_text")) + QStringLiteral(" ") + shareUrl}});
    user.insert(QStringLiteral("navigation"),
                QJsonObject{{QStringLiteral("ad_big"), advert(db, imgBase, QStringLiteral("nav_big"))},
                            {QStringLiteral("ad1"), advert(db, imgBase, QStringLiteral("nav1"))},
                            {QStringLiteral("ad2"), advert(db, imgBase, QStringLiteral("nav2"))}});
    user.insert(QStringLiteral("create_content"),
                QJsonObject{{QStringLiteral("allow"), account ? 1 : 0},
                            {QStringLiteral("msg"), account ? QString() : QStringLiteral("登录后才能投稿")}});
    return user;
}

} // namespace

QJsonObject Users::userJson(ServerDb &db, qint64 userId, const QString &imgBase)
{
    return ownJson(db, QStringLiteral("users"), userId, imgBase);
}

QJsonObject Users::guestJson(ServerDb &db, const QString &imgBase)
{
    return ownJson(db, guestRow, 0, imgBase);
}

QString Users::vipLevelSql(const QString &alias)
{
    // Dates compare as text, so the last day still counts in full, and an empty expired_at sorts
    // before any date and gives level 0. The alias goes into the SQL unescaped and must come from
    // code, not from input.
    return QStringLiteral("(CASE WHEN %1.expired_at >= date('now', 'localtime') THEN %1.vip_level ELSE 0 END)").arg(alias);
}

QJsonObject Users::publicJson(ServerDb &db, qint64 userId, qint64 viewer, const QString &imgBase)
{
    // The three flags describe the viewer's relation to this user; is_fans needs a club membership
    // that has not yet expired.
    QJsonObject user = db.object(
        QStringLiteral("SELECT json_object(%1, "
                       "'is_follow', EXISTS (SELECT 1 FROM follows f WHERE f.followee_id = u.id AND f.follower_id = ?3), "
                       "'is_fans', EXISTS (SELECT 1 FROM club_members m WHERE m.owner_id = u.id AND m.user_id = ?3 "
                       "AND m.expires_at > datetime('now', 'localtime')), "
                       "'is_score', EXISTS (SELECT 1 FROM scores s WHERE s.target_id = u.id AND s.user_id = ?3)) "
                       "FROM users u WHERE u.id = ?2")
            .arg(sharedFields()),
        {imgBase, userId, viewer});
    // Another user's account name is theirs alone.
    user.remove(QStringLiteral("username"));
    // The shared fields serve the owner's record too, so anything private added to them must also
    // be removed here.
    user.remove(QStringLiteral("uuid"));
    return user;
}

qint64 Users::idForAff(ServerDb &db, qint64 aff)
{
    const qint64 id = aff - affOffset;
    // Number 10000 maps to id 0 and is refused without a query, so the guest cannot be looked up
    // as a user.
    if (id <= 0 || db.count(QStringLiteral("SELECT COUNT(*) FROM users WHERE id = ?1"), {id}) == 0)
        throw ApiRefusal{QStringLiteral("用户不存在")};
    return id;
}

QString Users::affCode(qint64 userId)
{
    // User 5 gives 10005, which is 7PX in base 36. ownJson compares invited_by with this exact
    // upper-case text.
    return QString::number(userId + affOffset, 36).toUpper();
}

qint64 Users::idForAffCode(const QString &code)
{
    bool ok = false;
    const qint64 aff = code.trimmed().toLongLong(&ok, 36);
    // Lower case and surrounding spaces are accepted, so " 7px " gives 5. Malformed or overflowing
    // text and values up to the offset, such as 7PS (10000), give 0. Unlike idForAff, this does
    // not check that the user exists.
    return ok && aff > affOffset ? aff - affOffset : 0;
}
