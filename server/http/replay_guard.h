#pragma once

#include "db/server_db.h"

#include <QByteArray>
#include <QString>

// Envelope signatures already used by operations that change something. A body is accepted
// while its timestamp is fresh, so a captured one could otherwise act again and again for
// minutes (buy twice, post twice); a read may repeat, and is not recorded. The
// set lives in the database under a unique key: every connection, thread and process that
// shares the file refuses the same repeat, and exactly one of two racing copies gets through.
namespace ReplayGuard {
// The answer text of a refused repeat, beside the envelope's other refusals.
inline constexpr char refusal[] = "repeated request: this signature was already used\n";

// True the first time a signature is seen for the operation at path inside the envelope's
// window (it is recorded with the body's timestamp); false for a repeat, or when the record
// cannot be written.
bool admit(ServerDb &db, const QString &path, const QByteArray &sign, qint64 timestamp, qint64 nowSeconds);
} // namespace ReplayGuard
