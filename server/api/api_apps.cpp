/*
 * Serves the app directory: the index gives banners and categories in one answer, and the list
 * gives a single category's apps page by page. SQLite builds the rows as JSON objects, with
 * fragments from Records for adverts and pictures. Those fragments read the image base as ?1, so
 * it must stay the first bound value.
 */
#include "api/api_support.h"
#include "api/records.h"

namespace {
ApiAnswer categories(ApiRequest &request)
{
    return ApiAnswer::ok(QJsonObject{
        {QStringLiteral("banner"),
         request.db.objects(QStringLiteral("SELECT %1 FROM adverts a WHERE a.place = 'apps' ORDER BY a.sort, a.id")
                                .arg(Records::advert()),
                            {request.imgBase(), request.viewer()})},
        {QStringLiteral("categories"),
         request.db.objects(QStringLiteral("SELECT json_object('id', id, 'name', name) FROM app_categories ORDER BY sort, id"))},
    });
}

ApiAnswer list(ApiRequest &request)
{
    const qint64 category = request.id(QStringLiteral("id"));
    const int pageNo = request.page();
    const int limit = request.limit(15);
    // Tells a category that does not exist from one that is merely empty, which would give an
    // empty page.
    ApiSupport::requireRow(request, QStringLiteral("app_categories"), category, QStringLiteral("分类不存在"));
    return ApiAnswer::ok(ApiSupport::page(
        request.db.objects(QStringLiteral("SELECT json_object('id', id, 'name', name, 'intro', intro, 'clicked', clicked, "
                                          "'url', url, 'img_url', %1, 'report_id', id, 'report_type', 2) FROM apps "
                                          "WHERE category_id = ?2 ORDER BY id LIMIT ?3 OFFSET ?4")
                               .arg(Records::media(QStringLiteral("img"))),
                           {request.imgBase(), category, limit, (pageNo - 1) * limit}),
        QStringLiteral("id")));
}
} // namespace

void registerAppsApi(ApiRegistry &registry)
{
    registry.addRead(QStringLiteral("/api/app/index"), {categories});
    registry.addRead(QStringLiteral("/api/app/list"), {list});
}
