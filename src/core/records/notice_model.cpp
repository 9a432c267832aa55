/*
 * Maps the unread counts and the newest entry of each thread between JSON and structs.
 * SysNoticeModel nests NoticeFeedModel twice, so the entry's rules, above all its required "id",
 * also decide whether the counts can be read.
 */
#include "records/notice_model.h"

#include "records/record_fields.h"

using namespace RecordFields;

namespace {
using N = NoticeFeedModel;
const QList<Field<N>> &feedFields()
{
    static const QList<Field<N>> list = {
        integer("id", &N::id),
        text("uuid", &N::uuid), text("user_ip", &N::userIp), text("question", &N::question),
        text("image_1", &N::image1), text("created_at", &N::createdAt), text("updated_at", &N::updatedAt),
        integer("message_type", &N::messageType), integer("status", &N::status),
        integer("is_read", &N::isRead), integer("evaluation", &N::evaluation),
        integer("is_replay", &N::isReplay),
        any("help_type", &N::helpType),
    };
    return list;
}

using S = SysNoticeModel;
const QList<Field<S>> &countFields()
{
    // An absent or null "feed" leaves the optional empty, but an empty object {} is a present
    // entry without "id" and fails the counts as well.
    static const QList<Field<S>> list = {
        integer("systemNoticeCount", &S::systemNoticeCount), integer("feedCount", &S::feedCount),
        record("systemNotice", &S::systemNotice), record("feed", &S::feed),
    };
    return list;
}
} // namespace

std::optional<NoticeFeedModel> NoticeFeedModel::fromJson(const QJsonObject &o)
{
    // The third argument is the plain default record, needed to reach the list of required keys. A
    // null "id" fails like a missing one, while an "id" of 0 passes.
    return read(o, feedFields(), NoticeFeedModel(), {QStringLiteral("id")});
}
QJsonObject NoticeFeedModel::toJson() const { return write(*this, feedFields()); }
std::optional<SysNoticeModel> SysNoticeModel::fromJson(const QJsonObject &o) { return read(o, countFields()); }
QJsonObject SysNoticeModel::toJson() const { return write(*this, countFields()); }
