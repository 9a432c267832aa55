/*
 * Puts load on one database file from eight threads and then counts what landed. Each thread opens
 * its own connection and repeats a fixed round of inserts, counts and transactions, one of which
 * is rolled back on purpose. The threads only add to a shared failure counter; the comparisons are
 * made after they have been joined.
 */
#include "store/sqlite_db.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

class TestSqliteDb : public QObject
{
    Q_OBJECT
private slots:
    // Threads of one process, each with its own connection to one file, write at once in every
    // way the callers do: single statements, statements that answer rows, whole transactions,
    // and reads between them. Every write lands once, none fails, and nobody waits for ever.
    void concurrentWritersOnOneFileAllLand()
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("shared.sqlite");
        {
            // The tables are created and this connection closed before a thread starts, so the
            // writers meet a finished schema.
            SqliteDb setup;
            QVERIFY(setup.open(path));
            QVERIFY(setup.exec("CREATE TABLE rows (id INTEGER PRIMARY KEY, writer INTEGER NOT NULL)"));
            QVERIFY(setup.exec("CREATE TABLE counter (n INTEGER NOT NULL)"));
            QVERIFY(setup.exec("INSERT INTO counter (n) VALUES (0)"));
        }
        constexpr int writers = 8;
        constexpr int rounds = 60;
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w) {
            // w is copied because the loop changes it while threads run; the rest is captured by
            // reference and outlives the threads, which are joined below.
            threads.emplace_back([&, w] {
                SqliteDb db;
                if (!db.open(path)) {
                    // Counted instead of checked with QVERIFY, which would merely return from this
                    // lambda.
                    ++failures;
                    return;
                }
                for (int i = 0; i < rounds; ++i) {
                    // The chain stops at the first step that fails, so a bad round counts once. A
                    // round leaves three rows per writer, two of them by the time of the count: 3
                    // * i + 2 gives 2 in round 0 and 5 in round 1. The last transaction adds 100
                    // but returns false, so it must be undone.
                    const bool ok =
                        db.exec("INSERT INTO rows (writer) VALUES (?1)", {w})
                        && !db.query("INSERT INTO rows (writer) VALUES (?1) RETURNING id", {w}).isEmpty()
                        && db.scalar("SELECT COUNT(*) FROM rows WHERE writer = ?1", {w}).toInt() == 3 * i + 2
                        && db.transaction([&] {
                               return db.exec("UPDATE counter SET n = n + 1")
                                      && db.scalar("SELECT n FROM counter").toInt() > 0
                                      && db.exec("INSERT INTO rows (writer) VALUES (?1)", {w});
                           })
                        && db.transaction([&] { return db.exec("UPDATE counter SET n = n + 100") && false; }) == false;
                    if (!ok)
                        ++failures;
                    else
                        static_cast<void>(db.scalar("SELECT COUNT(*) FROM rows WHERE writer = ?1", {w}));
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
        SqliteDb check;
        QVERIFY(check.open(path));
        // 8 writers times 60 rounds times 3 rows make 1440; the counter below must be 480, one for
        // each committed transaction.
        QCOMPARE(check.scalar("SELECT COUNT(*) FROM rows").toInt(), writers * rounds * 3);
        // The rolled-back transactions left nothing.
        QCOMPARE(check.scalar("SELECT n FROM counter").toInt(), writers * rounds);
    }
};

QTEST_GUILESS_MAIN(TestSqliteDb)
#include "tst_sqlite_db.moc"
