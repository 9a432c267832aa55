/*
 * Reads and writes the wrapper around an answer through one field table. No key is required: a
 * missing "status" stays 0, so ok() is false. The members record and sameLogin have no row in the
 * table, so fromJson() leaves them at their defaults and toJson() omits them.
 */
#include "records/response_model.h"

#include "records/record_fields.h"

namespace {
const QList<RecordFields::Field<ResponseModel>> &fields()
{
    using namespace RecordFields;
    static const QList<Field<ResponseModel>> list = {
        integer("status", &ResponseModel::status),
        text("msg", &ResponseModel::msg),
        any("data", &ResponseModel::data),
        checkedBoolean<ResponseModel>("crypt"),
        checkedBoolean<ResponseModel>("isVip"),
    };
    return list;
}
} // namespace

std::optional<ResponseModel> ResponseModel::fromJson(const QJsonObject &object)
{
    return RecordFields::read(object, fields());
}

QJsonObject ResponseModel::toJson() const
{
    return RecordFields::write(*this, fields());
}
