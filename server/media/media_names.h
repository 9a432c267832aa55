#pragma once

#include "db/server_db.h"

#include <QSet>
#include <QString>

// The demo picture and video addresses the demo content gives, kept in the database. The media
// store draws, makes and serves these and no others: any address can be asked for, and were
// every name drawn, anyone could fill the disk with pictures of names of their own.
namespace MediaNames {
// The addresses of this database. When none are kept yet (a database just seeded, or one from
// before they were kept) they are gathered first from every text it holds, once; content added
// later through the API gives no new ones.
QSet<QString> load(ServerDb &db);
} // namespace MediaNames
