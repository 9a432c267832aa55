/*
 * Fills the settings table of a new database with demo values, and leaves a database that already
 * has settings as it is. The row count decides, so calling it at every start does no harm to
 * values changed since.
 */
#include "demo_seed.h"

#include "server_db.h"

bool DemoSeed::seedIfEmpty(ServerDb &db)
{
    // A single row is enough to count as seeded: an entry added to the list below does not reach a
    // database that was filled before.
    if (db.sql().scalar(QStringLiteral("SELECT COUNT(*) FROM settings")).toInt() > 0)
        return true;
    // One transaction for all rows, because a half-filled table would pass the check above and
    // never be completed.
    return db.sql().transaction([&] {
        // Values are stored as text, the flags "0" and "1" included.
        const QList<QPair<QString, QString>> settings = {
            {QStringLiteral("office_site"), QStringLiteral("https://vexa.example")},
            {QStringLiteral("official_group"), QStringLiteral("https://vexa.example/group")},
            {QStringLiteral("forever_www"), QStringLiteral("https://vexa.example")},
            {QStringLiteral("solution"), QStringLiteral("https://vexa.example/help")},
            {QStringLiteral("tips_share_text"), QStringLiteral("发现一个好看的内容平台，快来一起看看吧")},
            {QStringLiteral("upload_img_key"), QStringLiteral("demo-image-upload-key")},
            {QStringLiteral("upload_mp4_key"), QStringLiteral("demo-video-upload-key")},
            {QStringLiteral("post_rule"), QStringLiteral("请遵守社区规则，文明发言，禁止发布违法违规内容。")},
            {QStringLiteral("secret_tips"), QStringLiteral("请妥善保管您的账号，切勿向他人透露密码。")},
            {QStringLiteral("login_tips"), QStringLiteral("登录账号后购买，换设备也不会丢失会员和金币。")},
            {QStringLiteral("version"), QStringLiteral("1.4.0")},
            {QStringLiteral("version_tips"), QStringLiteral("全新的桌面版体验#修复已知问题")},
            {QStringLiteral("version_apk"), QStringLiteral("https://vexa.example/download")},
            {QStringLiteral("version_must"), QStringLiteral("0")},
            {QStringLiteral("notice_message"), QStringLiteral("欢迎来到 Vexa#本站内容每日更新")},
            {QStringLiteral("notice_status"), QStringLiteral("1")},
        };
        for (const auto &entry : settings)
            db.setSetting(entry.first, entry.second);
        return true;
    });
}
