/*
 * Reads the set of demo addresses from the media_names table, filling that table first when it has
 * no rows. gather() goes through the columns of each table that is not SQLite's own and collects
 * the addresses found in their text. load() stores them in one transaction, then reads the table
 * back.
 */
#include "media/media_names.h"

#include "media/media_paths.h"

namespace {
QSet<QString> gather(SqliteDb &sql)
{
    QSet<QString> found;
    for (const SqliteDb::Row &table :
         sql.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
        const QString tableName = table.value(0).toString();
        for (const SqliteDb::Row &column : sql.query(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {tableName})) {
            // Names come from the schema itself, quoted as identifiers.
            const QString select = QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE instr(\"%1\", 'pic/') > 0 OR instr(\"%1\", 'video/') > 0")
                                       .arg(column.value(0).toString(), tableName);
            // The instr() test only narrows down the rows; demoAddressesIn() decides what is an
            // address, and one text may give several.
            for (const SqliteDb::Row &value : sql.query(select))
                found.unite(MediaPaths::demoAddressesIn(value.value(0).toString()));
        }
    }
    return found;
}
} // namespace

QSet<QString> MediaNames::load(ServerDb &db)
{
    SqliteDb &sql = db.sql();
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM media_names")) == 0) {
        const QSet<QString> found = gather(sql);
        // One transaction, so that a stop midway leaves no part of the list behind: load() takes
        // any row at all as a sign that gathering is done.
        sql.transaction([&] {
            for (const QString &path : found)
                sql.exec(QStringLiteral("INSERT OR IGNORE INTO media_names (path) VALUES (?1)"), {path});
            return true;
        });
    }
    QSet<QString> names;
    for (const SqliteDb::Row &row : sql.query(QStringLiteral("SELECT path FROM media_names")))
        names.insert(row.value(0).toString());
    return names;
}
