#include "app/app_global.h"
#include "app/startup.h"
#include "store/kv_box.h"
#include "store/token_vault.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Where the login token rests. Run plainly, no keyring answers (the tests' session bus leads
// nowhere) and the owner-only box holds it. Run under tests/support/with_keyring.sh
// (VEXA_TEST_KEYRING=1), a real secret-service daemon answers and the box must never hold it.
class TestTokenVault : public QObject
{
    Q_OBJECT

    static bool keyringExpected() { return qEnvironmentVariableIntValue("VEXA_TEST_KEYRING") == 1; }

    static bool start(const QString &dir, TokenVault::Options vault = {})
    {
        AppGlobal::reset();
        return Startup::run({dir, {}}, vault).isEmpty();
    }
    // Every keyring write and deletion made so far has been answered.
    static bool settle(TokenVault &vault)
    {
        return QTest::qWaitFor([&vault] { return vault.pendingWrites() == 0; }, 20000);
    }
    // Whether any file of the data folder holds text in any form SQLite may keep it.
    static bool anyFileHolds(const QString &dir, const QString &text)
    {
        QDirIterator files(dir, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                if (bytes.contains(text.toUtf8()) || bytes.contains(QByteArray::fromRawData(
                                                         reinterpret_cast<const char *>(text.utf16()), text.size() * 2)))
                    return true;
            }
        }
        return false;
    }

private slots:
    void cleanup() { AppGlobal::reset(); }

    // Without a keyring the start does not wait for one, the token lives in the box, whose file
    // only its owner can read, and a log-out leaves nothing behind.
    void withoutAKeyringTheOwnerOnlyBoxKeepsIt()
    {
        if (keyringExpected())
            QSKIP("a keyring answers in this run");
        QTemporaryDir dir;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(start(dir.path()));
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(AppGlobal::tokenVault->place(), TokenVault::Place::Box);
        QCOMPARE(AppGlobal::token, QString());

        AppGlobal::keepToken(QStringLiteral("box-token-0123456789"));
        QCOMPARE(AppGlobal::token, QStringLiteral("box-token-0123456789"));
        QCOMPARE(AppGlobal::appBox->text("vexa_token"), QStringLiteral("box-token-0123456789"));
        const auto perms = QFileInfo(AppGlobal::appBox->filePath()).permissions();
        QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther)));

        QVERIFY(start(dir.path()));
        QCOMPARE(AppGlobal::token, QStringLiteral("box-token-0123456789"));
        QCOMPARE(AppGlobal::storedToken(), QStringLiteral("box-token-0123456789"));

        AppGlobal::forgetToken();
        QCOMPARE(AppGlobal::token, QString());
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
        QVERIFY(start(dir.path()));
        QCOMPARE(AppGlobal::token, QString());

        // An empty token from a login answer without data is no token.
        AppGlobal::keepToken(QString(""));
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
    }

    // Asked not to use a keyring, the vault never asks one, even where one answers.
    void keyringCanBeLeftOut()
    {
        QTemporaryDir dir;
        QVERIFY(start(dir.path(), {false, 2000}));
        QCOMPARE(AppGlobal::tokenVault->place(), TokenVault::Place::Box);
        AppGlobal::keepToken(QStringLiteral("only-in-box"));
        QCOMPARE(AppGlobal::appBox->text("vexa_token"), QStringLiteral("only-in-box"));
    }

    void theKeyringKeepsItAndTheBoxNever()
    {
        if (!keyringExpected())
            QSKIP("needs the test keyring (tests/support/with_keyring.sh)");
        QTemporaryDir dir;
        QVERIFY(start(dir.path()));
        QCOMPARE(AppGlobal::tokenVault->place(), TokenVault::Place::Keyring);
        QCOMPARE(AppGlobal::token, QString());

        const QString token = QStringLiteral("keyring-token-5f2a9c");
        AppGlobal::keepToken(token);
        QCOMPARE(AppGlobal::storedToken(), token);
        QVERIFY(settle(*AppGlobal::tokenVault));
        QCOMPARE(AppGlobal::tokenVault->place(), TokenVault::Place::Keyring);
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
        QVERIFY(!anyFileHolds(dir.path(), token));

        QVERIFY(start(dir.path()));
        QCOMPARE(AppGlobal::token, token);

        // Another data folder is another login.
        QTemporaryDir other;
        QVERIFY(start(other.path()));
        QCOMPARE(AppGlobal::token, QString());

        QVERIFY(start(dir.path()));
        AppGlobal::forgetToken();
        QVERIFY(settle(*AppGlobal::tokenVault));
        QVERIFY(start(dir.path()));
        QCOMPARE(AppGlobal::token, QString());
    }

    // A token an older start left in the box moves to the keyring and leaves the box and its
    // file.
    void anOlderBoxTokenMovesToTheKeyring()
    {
        if (!keyringExpected())
            QSKIP("needs the test keyring (tests/support/with_keyring.sh)");
        QTemporaryDir dir;
        const QString token = QStringLiteral("older-start-token-77aa31");
        {
            auto box = KvBox::open(dir.path(), "vexabox");
            QVERIFY(box);
            QVERIFY(box->put("vexa_token", token));
        }
        QVERIFY(anyFileHolds(dir.path(), token)); // the check below can fail
        QVERIFY(start(dir.path()));
        QCOMPARE(AppGlobal::token, token);
        QCOMPARE(AppGlobal::tokenVault->place(), TokenVault::Place::Keyring);
        QVERIFY(settle(*AppGlobal::tokenVault));
        QVERIFY(!AppGlobal::appBox->contains("vexa_token"));
        QVERIFY(!anyFileHolds(dir.path(), token));

        QVERIFY(start(dir.path()));
        QCOMPARE(AppGlobal::token, token);
        AppGlobal::forgetToken();
        QVERIFY(settle(*AppGlobal::tokenVault));
    }

    // A keyring slower than the start: the start goes on at once, and the token arrives when
    // the keyring answers. A log-out made in the meantime holds in the keyring too.
    void aLateKeyringAnswer()
    {
        if (!keyringExpected())
            QSKIP("needs the test keyring (tests/support/with_keyring.sh)");
        QTemporaryDir dir;
        const QString token = QStringLiteral("late-token-90e1");
        QVERIFY(start(dir.path()));
        AppGlobal::keepToken(token);
        QVERIFY(settle(*AppGlobal::tokenVault));
        AppGlobal::reset();

        auto box = KvBox::open(dir.path(), "vexabox");
        {
            TokenVault vault(box.get(), TokenVault::entryFor(dir.path()));
            QSignalSpy late(&vault, &TokenVault::lateToken);
            vault.open({true, 0});
            QCOMPARE(vault.place(), TokenVault::Place::Box);
            QCOMPARE(vault.stored(), QString());
            QVERIFY(late.wait(20000));
            QCOMPARE(vault.place(), TokenVault::Place::Keyring);
            QCOMPARE(vault.stored(), token);
        }
        {
            TokenVault vault(box.get(), TokenVault::entryFor(dir.path()));
            QSignalSpy late(&vault, &TokenVault::lateToken);
            vault.open({true, 0});
            vault.forget();
            QVERIFY(QTest::qWaitFor([&vault] { return vault.place() == TokenVault::Place::Keyring; }, 20000));
            QVERIFY(settle(vault));
            QCOMPARE(late.count(), 0);
            QCOMPARE(vault.stored(), QString());
        }
        {
            TokenVault vault(box.get(), TokenVault::entryFor(dir.path()));
            vault.open({true, 20000});
            QCOMPARE(vault.place(), TokenVault::Place::Keyring);
            QCOMPARE(vault.stored(), QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestTokenVault)
#include "tst_token_vault.moc"
