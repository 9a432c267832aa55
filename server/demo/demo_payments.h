#pragma once

#include "db/server_db.h"

#include <QByteArray>
#include <QString>

// The demo's stand-in for a payment provider: the address an order's "payUrl" names shows the
// order, and confirming it delivers what was bought (coins or membership) exactly once.
namespace DemoPayments {
// The HTML page for GET /pay/<token>; empty when no such order exists.
QByteArray page(ServerDb &db, const QString &token);
// POST /pay/<token>: completes a pending order; the HTML page telling the outcome.
QByteArray confirm(ServerDb &db, const QString &token);
} // namespace DemoPayments
