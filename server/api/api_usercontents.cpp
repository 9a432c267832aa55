/*
 * Lets a user preview a contribution, submit it and page through their own. Preview and submission
 * share tagNames and MarkdownHtml::toHtml, so both apply the same tag limits and render the same
 * markup. They part at the picture base: the preview fills in {{img}} for its one answer, while
 * the submission stores the mark unfilled. Refusals are thrown as ApiRefusal, and createUpdate
 * makes its own checks before it opens the transaction.
 */
#include "api/api_support.h"
#include "api/html_text.h"
#include "api/markdown_html.h"
#include "media/media_paths.h"
#include "api/records.h"

#include <QJsonDocument>

namespace {
constexpr int maxBody = 100000;

// Tags arrive as the JSON text of a list of names.
QStringList tagNames(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    // Text that is not JSON parses to a null document, which isArray() turns away just as it does
    // an object. The limit of 10 counts the entries as sent, before repeats are dropped.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray() || doc.array().size() > 10)
        throw ApiRefusal{QStringLiteral("标签格式错误，最多 10 个")};
    QStringList names;
    for (const QJsonValue &value : doc.array()) {
        // An entry that is not a string gives empty text here, so a number in the list is refused
        // like a blank name. Length and repeats are judged on the cleaned form, the one that gets
        // stored.
        const QString name = ApiSupport::cleanText(value.toString());
        if (name.isEmpty() || name.size() > 15)
            throw ApiRefusal{QStringLiteral("标签不能为空，最多 15 个字")};
        // Repeats are dropped quietly and the first order stays: ["Qt","Qt","C++"] gives Qt, C++.
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

ApiAnswer preview(ApiRequest &request)
{
    const QString body = request.requiredText(QStringLiteral("body"), maxBody);
    const QString title = request.optionalText(QStringLiteral("title"), 100);
    // Called only for its refusals; the names do not appear in the preview.
    tagNames(request.optionalText(QStringLiteral("tags"), 1000));
    QString html = MarkdownHtml::toHtml(body, request.config.baseUrls()).replace(QStringLiteral("{{img}}"), request.imgBase());
    // The heading goes on after {{img}} is filled in, so a title that contains that text keeps it
    // as typed.
    if (!title.trimmed().isEmpty())
        html = QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped()) + html;
    return ApiAnswer::ok(html);
}

ApiAnswer createUpdate(ApiRequest &request)
{
    const qint64 me = request.me();
    const QString title = ApiSupport::cleanText(request.requiredText(QStringLiteral("title"), 100));
    const QString body = request.requiredText(QStringLiteral("body"), maxBody);
    const QString cover = request.requiredText(QStringLiteral("cover"), 200).trimmed();
    const QStringList tags = tagNames(request.requiredText(QStringLiteral("tags"), 1000));
    if (tags.isEmpty())
        throw ApiRefusal{QStringLiteral("请至少添加一个标签")};
    // The extension is what follows the last dot, so a name ending in a.b.png is judged by png.
    if (!MediaPaths::isUpload(cover) || !MediaPaths::isPictureExtension(cover.section(QLatin1Char('.'), -1)))
        throw ApiRefusal{QStringLiteral("封面地址无效，请重新上传")};
    qint64 id = 0;
    // The content row and its tag links go in together, so a failure between them cannot leave a
    // contribution with half its tags.
    request.db.sql().transaction([&] {
        SqliteDb &sql = request.db.sql();
        // New contributions wait for review (status 0) before they are published.
        const QString html = MarkdownHtml::toHtml(body, request.config.baseUrls());
        sql.exec(QStringLiteral("INSERT INTO contents (type, title, body, body_text, cover, author_id, category_id, status, "
                                "created_at) VALUES ('post', ?1, ?2, ?3, ?4, ?5, 1, 0, ?6)"),
                 {title, html, HtmlText::of(html), cover, me, ApiSupport::nowText()});
        // Must be read before the tag inserts below, which would move the last insert id on to
        // their own rows.
        id = sql.lastInsertId();
        for (const QString &name : tags) {
            sql.exec(QStringLiteral("INSERT OR IGNORE INTO tags (name) VALUES (?1)"), {name});
            // The tag id is looked up by name because the insert above adds no row, and so gives
            // no id, when the tag exists already.
            sql.exec(QStringLiteral("INSERT OR IGNORE INTO content_tags (content_id, tag_id) "
                                    "SELECT ?1, id FROM tags WHERE name = ?2"),
                     {id, name});
        }
        return true;
    });
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("cid"), id}}, QStringLiteral("投稿成功，审核通过后发布"));
}

// Contribution tabs: 2 published, 3 approved and waiting to go out, 0 in review, 1 refused.
ApiAnswer listOwn(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 status = request.integer(QStringLiteral("status"));
    const int pageNo = request.page();
    if (status < 0 || status > 3)
        throw ApiRefusal{QStringLiteral("参数错误：status 无效")};
    // The picture base is bound as ?1 for the expression that Records::media puts in place of %1,
    // so the other values start at ?2. Page 3 skips (3 - 1) * 15 = 30 rows.
    return ApiAnswer::ok(ApiSupport::page(
        request.db.objects(QStringLiteral("SELECT json_object('cid', c.id, 'title', c.title, 'cover', %1, "
                                          "'created_at', c.created_at, 'income', c.income, 'denied_reason', c.denied_reason, "
                                          "'status', c.status) FROM contents c WHERE c.author_id = ?2 AND c.status = ?3 "
                                          "ORDER BY c.id DESC LIMIT 15 OFFSET ?4")
                               .arg(Records::media(QStringLiteral("c.cover"))),
                           {request.imgBase(), me, status, (pageNo - 1) * 15}),
        QStringLiteral("cid")));
}
} // namespace

void registerUserContentsApi(ApiRegistry &registry)
{
    registry.addRead(QStringLiteral("/api/usercontents/preview"), {preview, true});
    registry.add(QStringLiteral("/api/usercontents/create_update"), {createUpdate, true});
    registry.addRead(QStringLiteral("/api/usercontents/list_usercontents"), {listOwn, true});
}
