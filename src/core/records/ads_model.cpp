/*
 * Maps the two advert records to and from JSON through one field table per record. A table pairs a
 * JSON key with a struct member and its kind, and the same table serves reading and writing, so
 * both directions use the same keys.
 */
#include "records/ads_model.h"

#include "records/record_fields.h"

using namespace RecordFields;

namespace {
using A = AdsModel;
const QList<Field<A>> &adsFields()
{
    // Built on the first call and shared afterwards. A new member needs an entry here, since
    // read() and write() get nothing but the object and this list.
    static const QList<Field<A>> list = {
        integer("id", &A::id), integer("position", &A::position), integer("type", &A::type),
        integer("status", &A::status), integer("oauth_type", &A::oauthType),
        integer("redirect_type", &A::redirectType), integer("report_id", &A::reportId),
        integer("report_type", &A::reportType),
        text("title", &A::title), text("description", &A::description), text("img_url", &A::imgUrl),
        text("url_config", &A::urlConfig), text("android_down_url", &A::androidDownUrl),
        text("ios_down_url", &A::iosDownUrl), text("mv_m3u8", &A::mvM3u8), text("channel", &A::channel),
        text("created_at", &A::createdAt), text("router", &A::router), text("url_str", &A::urlStr),
        text("link_url", &A::linkUrl), text("url", &A::url), text("resource_url", &A::resourceUrl),
    };
    return list;
}

using P = AlertAdsModel;
const QList<Field<P>> &alertFields()
{
    // Here "type" is text, while the table above has it as an integer, so entries cannot be copied
    // between the two unchecked.
    static const QList<Field<P>> list = {
        integer("id", &P::id),
        text("url", &P::url), text("img_url", &P::imgUrl), text("title", &P::title),
        text("content", &P::content), text("router", &P::router), text("type", &P::type),
        text("url_str", &P::urlStr),
        integer("visible_type", &P::visibleType),
        integer("height", &P::height), integer("width", &P::width),
        integer("report_id", &P::reportId), integer("report_type", &P::reportType),
    };
    return list;
}
} // namespace

std::optional<AdsModel> AdsModel::fromJson(const QJsonObject &o) { return read(o, adsFields()); }
QJsonObject AdsModel::toJson() const { return write(*this, adsFields()); }
std::optional<AlertAdsModel> AlertAdsModel::fromJson(const QJsonObject &o) { return read(o, alertFields()); }
QJsonObject AlertAdsModel::toJson() const { return write(*this, alertFields()); }
