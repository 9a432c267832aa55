/*
 * Maps help groups and their questions between JSON and structs through one field table per
 * struct, used for reading and writing alike.
 */
#include "records/help_model.h"

#include "records/record_fields.h"

using namespace RecordFields;

namespace {
using I = ItemsModel;
const QList<Field<I>> &itemFields()
{
    static const QList<Field<I>> list = {
        integer("id", &I::id), integer("status", &I::status), integer("type", &I::type),
        integer("views", &I::views), text("question", &I::question), text("answer", &I::answer),
        text("created_at", &I::createdAt), text("updated_at", &I::updatedAt),
    };
    return list;
}

// Each element of "items" passes through ItemsModel::fromJson(), so one question with "views" as
// the text "5" makes the whole group unreadable; a missing "items" only leaves the list empty.
const QList<Field<HelpModel>> &helpFields()
{
    static const QList<Field<HelpModel>> list = {
        recordList("items", &HelpModel::items),
        integer("type", &HelpModel::type),
        text("name", &HelpModel::name),
    };
    return list;
}
} // namespace

std::optional<ItemsModel> ItemsModel::fromJson(const QJsonObject &o) { return read(o, itemFields()); }
QJsonObject ItemsModel::toJson() const { return write(*this, itemFields()); }
std::optional<HelpModel> HelpModel::fromJson(const QJsonObject &o) { return read(o, helpFields()); }
QJsonObject HelpModel::toJson() const { return write(*this, helpFields()); }
