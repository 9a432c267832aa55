/*
 * Runs the chat between a user and the service: it stores what the user writes, lists the
 * conversation and counts the unread answers. Both sides live in chat_messages, where status 1 is
 * the user's message and status 2 the service's. feeding() writes a message and may add an
 * automatic answer, unreadCount() counts the unread answers, and reading the first page through
 * feedback() marks them read.
 */
#include "api/api_support.h"
#include "media/media_paths.h"

namespace {
// The user center asks for the counts on every visit, guests included: a guest has none.
ApiAnswer unreadCount(ApiRequest &request)
{
    const qint64 me = request.viewer();
    // This picks the newest message from the service, read or not, so the preview stays after the
    // count has dropped to 0.
    const QString entry = QStringLiteral(
        "SELECT json_object('id', id, 'question', message, 'message_type', message_type, 'status', status, "
        "'is_read', is_read, 'created_at', created_at, 'updated_at', created_at, 'help_type', help_type) "
        "FROM chat_messages WHERE user_id = ?1 AND status = 2 ORDER BY id DESC LIMIT 1");
    QJsonObject data{
        {QStringLiteral("systemNoticeCount"), 0},
        {QStringLiteral("feedCount"),
         request.db.count(QStringLiteral("SELECT COUNT(*) FROM chat_messages WHERE user_id = ?1 AND status = 2 AND is_read = 0"),
                          {me})},
    };
    // A user the service has not written to gets no feed key at all, rather than an empty object.
    const QJsonObject feed = request.db.object(entry, {me});
    if (!feed.isEmpty())
        data.insert(QStringLiteral("feed"), feed);
    return ApiAnswer::ok(data);
}

ApiAnswer resetUnread(ApiRequest &request)
{
    // This clears the counter on the user's row only; the is_read marks that unreadCount() goes by
    // are set in feedback().
    request.db.sql().exec(QStringLiteral("UPDATE users SET unread_reply = 0 WHERE id = ?1"), {request.me()});
    return ApiAnswer::ok(QJsonObject{});
}

// A message to the service. A picture message carries an uploaded path and its size.
ApiAnswer feeding(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 type = request.integer(QStringLiteral("type"));
    const qint64 helpType = request.integer(QStringLiteral("helpType"), 0);
    QString content = ApiSupport::cleanText(request.requiredText(QStringLiteral("content"), 1000));
    if (type != 1 && type != 2)
        throw ApiRefusal{QStringLiteral("参数错误：type 只能是 1（文字）或 2（图片）")};
    if (type == 2) {
        const QString path = content.section(QStringLiteral("??"), 0, 0);
        if (!MediaPaths::isUpload(path))
            throw ApiRefusal{QStringLiteral("图片地址无效，请重新上传")};
        content = QStringLiteral("{{img}}") + content;
    }
    // The message and the automatic answer belong to one transaction, so the test for a recent
    // answer and the answer itself go together.
    request.db.sql().transaction([&] {
        SqliteDb &sql = request.db.sql();
        // The user's own message is stored as read. The automatic answer below is written only
        // when the service has said nothing for 10 minutes: a second message after 3 minutes gets
        // none. The comparison is between texts, so nowText() has to give local time in the form
        // of SQLite's datetime().
        sql.exec(QStringLiteral("INSERT INTO chat_messages (user_id, status, message_type, help_type, message, is_read, created_at) "
                                "VALUES (?1, 1, ?2, ?3, ?4, 1, ?5)"),
                 {me, type, helpType, content, ApiSupport::nowText()});
        // The service answers the first message of a conversation at once, so the chat
        // never looks dead.
        if (request.db.count(QStringLiteral("SELECT COUNT(*) FROM chat_messages WHERE user_id = ?1 AND status = 2 "
                                            "AND created_at > datetime('now', 'localtime', '-10 minutes')"),
                             {me})
            == 0)
            sql.exec(QStringLiteral("INSERT INTO chat_messages (user_id, status, message_type, message, created_at) "
                                    "VALUES (?1, 2, 1, '收到您的留言，客服会尽快回复您。', ?2)"),
                     {me, ApiSupport::nowText()});
        return true;
    });
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("发送成功"));
}

ApiAnswer feedback(ApiRequest &request)
{
    const qint64 me = request.me();
    const int pageNo = request.page();
    // Pages hold 20 messages, newest first: page 3 skips 40. The picture base is bound as a value
    // and put in place of {{img}} by the query.
    const QJsonArray list = request.db.objects(
        QStringLiteral("SELECT json_object('id', id, 'status', status, 'messageType', message_type, 'createdAt', created_at, "
                       // Only a picture message carries the picture base; words come back as typed.
                       "'message', CASE WHEN message_type = 2 THEN replace(message, '{{img}}', ?2) ELSE message END) "
                       "FROM chat_messages WHERE user_id = ?1 "
                       "ORDER BY id DESC LIMIT 20 OFFSET ?3"),
        {me, request.imgBase(), (pageNo - 1) * 20});
    // The marks are set after the list was read, so the answer is not affected by them. Opening
    // page 1 marks the whole conversation as read, older pages included; loading further pages
    // writes nothing.
    if (pageNo == 1)
        request.db.sql().exec(QStringLiteral("UPDATE chat_messages SET is_read = 1 WHERE user_id = ?1"), {me});
    return ApiAnswer::ok(list);
}
} // namespace

void registerMessagesApi(ApiRegistry &registry)
{
    registry.addRead(QStringLiteral("/api/message/getUnreadCount"), {unreadCount});
    registry.add(QStringLiteral("/api/message/reset_unread_msg"), {resetUnread, true});
    registry.add(QStringLiteral("/api/message/feeding"), {feeding, true});
    // Although it returns a list, this is registered with add() and not addRead(), because its
    // first page writes the read marks.
    registry.add(QStringLiteral("/api/message/feedback"), {feedback, true});
}
