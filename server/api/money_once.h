#pragma once

#include "api/api_request.h"

#include <QJsonObject>

#include <functional>

// Operations that move money (an exchange, a club join, an unlock, an order, a withdrawal) act
// once per purchase, also when the answer was lost and the client asks again. The client names
// each intended purchase with a random "idempotency_key" and keeps it across the retries of that
// purchase; the first request that carries it runs, and its answer is kept with the key in the
// same transaction as the charge. A repeat of the key moves nothing and gets that answer again;
// the key sent with other parameters is refused. Keys are kept for two days. A request
// without a key runs as it always did.
namespace MoneyOnce {
// The operation's own part, run inside the write transaction: checks, charges and records what
// was bought, and gives the answer to keep. A refusal is thrown (ApiRefusal), which rolls
// everything back and keeps nothing, so the same key may try again later.
using Charge = std::function<ApiAnswer()>;
// Brings a kept answer up to date before it is sent again (an address that expires, a balance
// that moved since). A kept "money" is always replaced by the balance now.
using Freshen = std::function<void(QJsonObject &data)>;

// params: the operation's parameters as it read them; a key sent again with others is refused.
ApiAnswer run(ApiRequest &request, const QJsonObject &params, const Charge &charge, const Freshen &freshen = {});

// How long a kept answer is kept, in seconds.
constexpr qint64 keptSeconds = 48 * 3600;
} // namespace MoneyOnce
