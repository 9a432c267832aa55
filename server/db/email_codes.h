#pragma once

#include "db/server_db.h"

#include <QString>

// E-mail verification codes. This backend sends no mail: a "sent" message is appended to the
// private file mail-outbox.txt in the data folder, where a developer reads the code. Codes are
// stored only as hashes, expire after ten minutes and allow five wrong tries.
namespace EmailCodes {
// "" when a code was issued, else the refusal (too soon after the last one).
QString send(ServerDb &db, const QString &dataDir, const QString &email);
// consume removes the code after a successful check.
bool check(ServerDb &db, const QString &email, const QString &code, bool consume);
QString outboxFile(const QString &dataDir);
} // namespace EmailCodes
