#pragma once

#include "param_map.h"
#include "response_model.h"

#include <QObject>

// The backend's operations. Each posts its parameters through the main client, reads the
// answer as a ResponseModel and hands it to done, or nothing on any failure; a refusal
// (status other than 1) is handed on for the caller to show its "msg". done is dropped when
// context is destroyed first.
namespace ApiCall {
// Turns an answer's "data" into its record (stored in ResponseModel::record); false fails the
// operation.
using Converter = std::function<bool(ResponseModel &)>;
// The operation's own effect on the store, applied before the caller sees the wrapper.
using Effect = std::function<void(const ResponseModel &)>;

void run(const QString &path, const ParamMap &params, QObject *context, ApiCallback done,
         Converter converter = {}, Effect effect = {});
} // namespace ApiCall

void reqUserInfo(QObject *context, ApiCallback done);
void reqReportLine(const QVariantList &list, QObject *context, ApiCallback done);
