/*
 * Checks the key-value box on real files in temporary folders: typed values, damage found at
 * opening, file rights, and eviction by last use. Many tests write in one scope and read in
 * another, because closing the box in between forces the values to come from disk. Plain open
 * refuses a damaged file, while openOrRenew sets it aside and starts an empty box. One test goes
 * below the box and builds an older table directly through SqliteDb.
 */
#include "store/kv_box.h"
#include "store/sqlite_db.h"

#include "damaged_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestKvBox : public QObject
{
    Q_OBJECT
private slots:
    void typedValuesSurviveReopening()
    {
        QTemporaryDir dir;
        const QVariantMap advert{{"image", "https://img.example/a.jpg"}, {"url", "https://example.com"}};
        // The 3000 zero bytes at the end would be lost if the value were handled as a
        // zero-terminated string.
        const QByteArray picture = QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(3000, '\0');
        {
            auto box = KvBox::open(dir.path(), "vexabox");
            QVERIFY(box);
            QVERIFY(box->put("vexa_token", QStringLiteral("tok-登录")));
            QVERIFY(box->put("readrule", 1));
            QVERIFY(box->put("lines_url", QStringList{"https://a/api.php", "https://b/api.php"}));
            QVERIFY(box->put("adsmap", advert));
            QVERIFY(box->put("picture", picture));
            // A null string and an empty list are still values: the key must exist afterwards,
            // unlike with an invalid QVariant, which removes it.
            QVERIFY(box->put("empty_text", QString()));
            QVERIFY(box->put("empty_list", QStringList()));
        }
        auto box = KvBox::open(dir.path(), "vexabox");
        QCOMPARE(box->value("vexa_token"), QVariant(QStringLiteral("tok-登录")));
        // An int goes in but a 64-bit integer comes out, so callers can't rely on getting the same
        // integer type back from value().
        QCOMPARE(box->value("readrule"), QVariant(qint64(1)));
        QCOMPARE(box->value("lines_url").toStringList(), (QStringList{"https://a/api.php", "https://b/api.php"}));
        QCOMPARE(box->value("adsmap").toMap(), advert);
        QCOMPARE(box->value("picture").toByteArray(), picture);
        QVERIFY(box->contains("empty_text"));
        QCOMPARE(box->text("empty_text"), QString());
        QVERIFY(box->contains("empty_list"));
        QCOMPARE(box->list("empty_list"), QStringList());
    }

    void absentKeysReadAsDefaults()
    {
        QTemporaryDir dir;
        auto box = KvBox::open(dir.path(), "vexabox");
        QVERIFY(!box->contains("search_record"));
        // The untyped reader answers an absent key with an invalid QVariant; the typed ones below
        // answer with zero or something empty.
        QVERIFY(!box->value("search_record").isValid());
        QCOMPARE(box->text("github_url"), QString());
        QCOMPARE(box->integer("readrule"), 0);
        QCOMPARE(box->list("search_record"), QStringList());
        QVERIFY(box->map("adsmap").isEmpty());
        QVERIFY(box->bytes("x").isEmpty());
        // A value of another type reads as the asked type's default, not as a converted value.
        box->put("readrule", QStringLiteral("1"));
        QCOMPARE(box->integer("readrule"), 0);
    }

    void nothingRemovesAndClearEmpties()
    {
        QTemporaryDir dir;
        auto box = KvBox::open(dir.path(), "vexabox_ImageCache");
        box->put("adsmap", QVariantMap{{"image", "x"}});
        // Putting an invalid QVariant is how a key is removed.
        box->put("adsmap", QVariant());
        QVERIFY(!box->contains("adsmap"));

        // Fifty entries of 64 KiB come to 3,276,800 bytes, so the file must be larger than that
        // before clearing.
        for (int i = 0; i < 50; ++i)
            box->put(QString::number(i), QByteArray(64 * 1024, char(i)));
        const qint64 full = box->fileSize();
        QVERIFY(full > 50 * 64 * 1024);
        QVERIFY(box->clear());
        QVERIFY(!box->contains("0"));
        // Deleting rows in SQLite leaves the freed pages in the file, so clear() also has to
        // shrink it to pass here.
        QVERIFY(box->fileSize() < full / 10);
        box.reset();
        QVERIFY(!KvBox::open(dir.path(), "vexabox_ImageCache")->contains("49"));
    }

    // A damaged box is found as it opens, whatever the damage; it is kept beside for the user,
    // byte for byte, and a new empty box works in its place.
    void damagedBoxIsKeptAndMadeAnew_data()
    {
        using DamagedFiles::Damage;
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<KvBox::Check>("check");
        QTest::newRow("random bytes") << Damage::RandomBytes << KvBox::Check::Whole;
        QTest::newRow("truncated") << Damage::Truncated << KvBox::Check::Whole;
        QTest::newRow("bare header") << Damage::BareHeader << KvBox::Check::Whole;
        // This kind of damage is paired with the full check alone; the rows for the header check
        // leave it out.
        QTest::newRow("zeroed page") << Damage::ZeroedPage << KvBox::Check::Whole;
        // The cache's cheap check still finds what stops a box from opening at all.
        QTest::newRow("cache: random bytes") << Damage::RandomBytes << KvBox::Check::Header;
        QTest::newRow("cache: truncated") << Damage::Truncated << KvBox::Check::Header;
        QTest::newRow("cache: bare header") << Damage::BareHeader << KvBox::Check::Header;
    }
    void damagedBoxIsKeptAndMadeAnew()
    {
        QFETCH(DamagedFiles::Damage, damage);
        QFETCH(KvBox::Check, check);
        QTemporaryDir dir;
        const QString path = DamagedFiles::writeSoundBox(dir.path(), "vexabox");
        QVERIFY(!path.isEmpty());
        QVERIFY(DamagedFiles::damage(path, damage));
        // Taken before the box is opened, so the comparison further down also notices if a refused
        // opening changed the file.
        const QByteArray damaged = DamagedFiles::bytesOf(path);

        // Plain open reports the damage by giving no box and leaves the file in place for
        // openOrRenew.
        QVERIFY(!KvBox::open(dir.path(), "vexabox", check));
        QString keptAs;
        auto box = KvBox::openOrRenew(dir.path(), "vexabox", check, &keptAs);
        QVERIFY(box);
        // The sound box held this key, so its absence shows that a new box was made and not the
        // old one repaired.
        QVERIFY(!box->contains("vexa_token"));
        QVERIFY(box->put("vexa_token", QStringLiteral("new")));
        QCOMPARE(box->text("vexa_token"), QStringLiteral("new"));

        QCOMPARE(QFileInfo(keptAs).dir(), QDir(dir.path()));
        // The kept copy is named after the box, then "-damaged-", eight digits, six digits and the
        // usual ending.
        QVERIFY2(QRegularExpression(R"(^vexabox-damaged-\d{8}-\d{6}\.sqlite$)").match(QFileInfo(keptAs).fileName()).hasMatch(),
                 qPrintable(keptAs));
        QCOMPARE(DamagedFiles::bytesOf(keptAs), damaged);

        // The new box is sound: the next start keeps it.
        box.reset();
        QString keptAgain;
        // An empty keptAgain means that nothing was moved this time, and the folder must still
        // hold just the one copy from before.
        QVERIFY(KvBox::openOrRenew(dir.path(), "vexabox", KvBox::Check::Whole, &keptAgain));
        QCOMPARE(keptAgain, QString());
        QCOMPARE(QDir(dir.path()).entryList({"*damaged*"}).size(), 1);
    }

    void soundBoxIsKept()
    {
        QTemporaryDir dir;
        QVERIFY(!DamagedFiles::writeSoundBox(dir.path(), "vexabox").isEmpty());
        // Both checks run over the same file in turn, so neither may set a sound box aside or
        // change its contents.
        for (const KvBox::Check check : {KvBox::Check::Whole, KvBox::Check::Header}) {
            QString keptAs;
            auto box = KvBox::openOrRenew(dir.path(), "vexabox", check, &keptAs);
            QVERIFY(box);
            QCOMPARE(keptAs, QString());
            QCOMPARE(box->text("vexa_token"), QStringLiteral("token-of-the-old-box"));
            // Reading one large entry besides the token shows that the box came through with more
            // than its first rows.
            QCOMPARE(box->bytes("key-199").size(), 1000);
        }
        QCOMPARE(QDir(dir.path()).entryList({"*damaged*"}), QStringList());
    }

    // A box that cannot be made for want of rights is no damage: nothing is moved, the box
    // is not opened.
    void unwritableFolderIsNoDamage()
    {
        QTemporaryDir dir;
        // Without the write right SQLite can't create its file here, which must not be mistaken
        // for a damaged box.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (QFileInfo(dir.path()).isWritable())
            QSKIP("running with rights that ignore folder permissions");
        QString keptAs;
        QVERIFY(!KvBox::openOrRenew(dir.path(), "vexabox", KvBox::Check::Whole, &keptAs));
        QCOMPARE(keptAs, QString());
        // The write right is given back so that QTemporaryDir can delete its folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void filesAreTheOwnersOnly()
    {
        QTemporaryDir dir;
        // Neither nested nor data exists yet, so opening has to create them, and with closed
        // rights as checked below.
        auto box = KvBox::open(dir.path() + "/nested/data", "vexabox");
        box->put("vexa_token", QStringLiteral("secret"));
        const auto perms = QFileInfo(box->filePath()).permissions();
        QVERIFY(perms & QFileDevice::ReadOwner);
        QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                           | QFileDevice::WriteOther)));
        const auto dirPerms = QFileInfo(dir.path() + "/nested/data").permissions();
        QVERIFY(!(dirPerms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther)));
        // SQLite's write-ahead log can hold the same values as the main file, so it needs the same
        // rights; whether it exists at this moment is left open.
        const QFileInfo wal(box->filePath() + "-wal");
        if (wal.exists())
            QVERIFY(!(wal.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    }

    void evictionDropsTheLeastRecentlyUsedAcrossReopening()
    {
        QTemporaryDir dir;
        const QByteArray kilobyte(1000, 'x');
        {
            auto box = KvBox::open(dir.path(), "vexabox_ImageCache");
            for (const char *key : {"a", "b", "c", "d"})
                box->put(key, kilobyte);
            // Written in the order a, b, c, d. Touching a gives b, c, d, a, and writing c again
            // gives b, d, a, c.
            box->touch("a");
            QVERIFY(box->put("c", kilobyte)); // written again: used again
            // The second write of c replaces the first, so the sum is 4 times 1000 and not 5000.
            QCOMPARE(box->storedBytes(), 4000);
        }
        // The order of use has to come from the file, as the box that recorded it is closed.
        auto box = KvBox::open(dir.path(), "vexabox_ImageCache");
        box->touch("b");
        // Use order, oldest first: d, a, c, b.
        QCOMPARE(box->evictLeastRecentlyUsed(4000), 0);
        // Dropping d leaves 3000, still over 2500; dropping a leaves 2000, and eviction stops. The
        // result is the number of entries dropped.
        QCOMPARE(box->evictLeastRecentlyUsed(2500), 2);
        QVERIFY(!box->contains("d") && !box->contains("a"));
        QVERIFY(box->contains("c") && box->contains("b"));
        QCOMPARE(box->storedBytes(), 2000);
    }

    void boxesFromBeforeRecencyOpenAndEvict()
    {
        QTemporaryDir dir;
        {
            // A box as the earlier versions made it: no recency column, no schema version.
            SqliteDb db;
            // The file name has to be the box name plus ".sqlite", or the box opened below would
            // be a new one.
            QVERIFY(db.open(dir.filePath("vexabox_ImageCache.sqlite")));
            QVERIFY(db.exec("CREATE TABLE entries (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"));
            // Kind 4 must be the number that the box reads as bytes, since bytes("old") has to
            // return this value.
            QVERIFY(db.exec("INSERT INTO entries VALUES ('old', 4, ?1)", {QByteArray(1000, 'o')}));
        }
        auto box = KvBox::open(dir.path(), "vexabox_ImageCache");
        QVERIFY(box);
        QCOMPARE(box->bytes("old"), QByteArray(1000, 'o'));
        QVERIFY(box->put("new", QByteArray(1000, 'n')));
        // Two entries make 2000 bytes against a limit of 1500, so one goes. The row from before
        // recency counts as older than the one just written.
        QCOMPARE(box->evictLeastRecentlyUsed(1500), 1);
        QVERIFY(!box->contains("old"));
        QVERIFY(box->contains("new"));
    }
};

QTEST_GUILESS_MAIN(TestKvBox)
#include "tst_kvbox.moc"
