/*
 * Maps the release and announcement record between JSON and VersionModel, with one field table for
 * both directions.
 */
#include "records/version_model.h"

#include "records/record_fields.h"

using namespace RecordFields;

namespace {
using V = VersionModel;
// No key is required: a missing "must" or "mstatus" stays 0, which is not the 1 that forces the
// update or shows the announcement.
const QList<Field<V>> &versionFields()
{
    static const QList<Field<V>> list = {
        integer("id", &V::id), text("version", &V::version), text("type", &V::type), text("apk", &V::apk),
        text("tips", &V::tips), integer("must", &V::must), text("created_at", &V::createdAt),
        integer("status", &V::status), text("message", &V::message), integer("mstatus", &V::mstatus),
        text("channel", &V::channel),
    };
    return list;
}
} // namespace

std::optional<VersionModel> VersionModel::fromJson(const QJsonObject &o) { return read(o, versionFields()); }
QJsonObject VersionModel::toJson() const { return write(*this, versionFields()); }
