#include "account_pages.h"
#include "api/request_api.h"
#include "api_session.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "json_text.h"
#include "mine/mine_set_state.h"
#include "qml_view.h"
#include "records/user_model.h"
#include "screenshots.h"
#include "store/base_store.h"
#include "upload/upload_limits.h"

#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
const QByteArray pageQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 420; height: 700
    MineSetPage { objectName: "page"; anchors.fill: parent }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";
} // namespace

// The settings page against the reference server: its rows, the avatar upload, clearing the
// picture cache, the version check and logging out.
class TestMineSet : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    QTemporaryDir m_dir;

    VexaServer &server() { return *m_client->server(); }
    std::unique_ptr<QQuickView> showPage() { return showQml(pageQml, {}, QSize(420, 700)); }
    static MineSetState *state(QQuickView *view) { return view->rootObject()->findChild<MineSetState *>("mineSetState"); }
    static QQuickItem *item(QQuickView *view, const char *name) { return findItem(view->rootObject(), name); }
    static QString rowValue(QQuickView *view, const char *row)
    {
        return findItem(item(view, row), QStringLiteral("setRowValue"))->property("text").toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        // The configuration hands the upload keys only to a logged-in client.
        signInNew(server());
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait(20000));
        QVERIFY(!AppGlobal::imgUploadUrl.isEmpty());
        Utils::setUploadNoticePresenter([](const QString &message) { UiUtils::instance()->showText(message); });
    }
    void cleanupTestCase()
    {
        Utils::setUploadNoticePresenter({});
        m_client.reset();
    }
    void init() { UiUtils::instance()->closeAllOverlays(); }

    // The rows show the stored user and follow it; the nickname row opens its edit.
    void rows()
    {
        setStoredUser("{'username':'abcdef','nickname':'小明','email':''}");
        PageEffects effects;
        auto view = showPage();
        QCOMPARE(item(view.get(), "page")->property("title").toString(), txt("gerensz"));
        QCOMPARE(rowValue(view.get(), "setNickname"), QStringLiteral("小明"));
        QCOMPARE(rowValue(view.get(), "setEmail"), txt("yxbond"));
        QCOMPARE(rowValue(view.get(), "setVersion"), AppGlobal::appinfo.value("version").toString());
        QVERIFY(!rowValue(view.get(), "setClearCache").isEmpty());
        saveScreenshot(view.get(), QStringLiteral("mine-set-page"));

        setStoredUser("{'username':'abcdef','nickname':'大明','email':'a@b.cd'}");
        QTRY_COMPARE(rowValue(view.get(), "setNickname"), QStringLiteral("大明"));
        QCOMPARE(rowValue(view.get(), "setEmail"), QStringLiteral("a@b.cd"));

        clickItem(view.get(), item(view.get(), "setNickname"));
        QCOMPARE(effects.routes, QStringList{"/mineupdatepage/nickname/" + txt("pnch")});
    }

    // The e-mail row: a guest meets the login prompt; a bound address asks first; an unbound
    // one opens the edit at once.
    void emailRow_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("routes");
        const QString route = "/mineupdatepage/email/" + txt("yxmail");
        QTest::newRow("guest") << QByteArray("{'username':''}") << txt("zcyhcz") << QStringList{"/mineloginpage"};
        QTest::newRow("bound") << QByteArray("{'username':'abcdef','email':'a@b.cd'}") << txt("nybdgh") << QStringList{route};
        QTest::newRow("unbound") << QByteArray("{'username':'abcdef','email':''}") << QString() << QStringList{route};
    }
    void emailRow()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, dialog);
        QFETCH(QStringList, routes);
        setStoredUser(user.constData());
        PageEffects effects;
        auto view = showPage();
        clickItem(view.get(), item(view.get(), "setEmail"));
        QCOMPARE(effects.overlays("dialog").size(), dialog.isEmpty() ? 0 : 1);
        if (!dialog.isEmpty()) {
            QCOMPARE(spansText(effects.overlays("dialog").first().value("content")), dialog);
            QVERIFY(effects.routes.isEmpty());
            QVERIFY(answerDialog(view.get(), true));
        }
        QCOMPARE(effects.routes, routes);
    }

    // Every account action of a guest shows the login prompt instead of running.
    void guestActions_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("avatar picture") << "setAvatarPicture";
        QTest::newRow("avatar text") << "setAvatarText";
        QTest::newRow("nickname") << "setNickname";
        QTest::newRow("email") << "setEmail";
    }
    void guestActions()
    {
        QFETCH(QString, row);
        setStoredUser("{'username':''}");
        PageEffects effects;
        auto view = showPage();
        QSignalSpy picks(state(view.get()), &MineSetState::pickRequested);
        clickItem(view.get(), item(view.get(), row.toLatin1().constData()));
        QCOMPARE(effects.overlays("dialog").size(), 1);
        QCOMPARE(spansText(effects.overlays("dialog").first().value("content")), txt("zcyhcz"));
        QVERIFY(effects.routes.isEmpty());
        QCOMPARE(picks.size(), 0);

        UiUtils::instance()->closeAllOverlays();
        setStoredUser("{'username':'abcdef'}");
        clickItem(view.get(), item(view.get(), row.toLatin1().constData()));
        QCOMPARE(picks.size() + effects.routes.size(), 1);
    }

    // A picked picture goes through the picture upload and becomes the avatar on the server and
    // in the store.
    void avatar()
    {
        const ApiSession session = signInNew(server());
        const QString path = m_dir.filePath("avatar.png");
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path));
        PageEffects effects;
        auto view = showPage();
        state(view.get())->changeAvatar(QUrl::fromLocalFile(path).toString());
        QCOMPARE(effects.overlays("gif").size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(BaseStore::instance().user()->thumb.startsWith(AppGlobal::imgBase + "upload/"), 20000);
        const QString thumb = BaseStore::instance().user()->thumb;
        QCOMPARE(session.call("/api/user/userInfo").data.toObject().value("thumb").toString(), thumb);
        QCOMPARE(item(view.get(), "setAvatarPicture")->property("address").toString(), thumb);
        QVERIFY(effects.notices().isEmpty());
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());

        // A file that is no picture is refused by the upload server; the avatar stays.
        const QString bogus = m_dir.filePath("bogus.png");
        QFile file(bogus);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
        file.close();
        state(view.get())->changeAvatar(bogus);
        QTRY_VERIFY_WITH_TIMEOUT(!effects.notices().isEmpty(), 20000);
        QCOMPARE(BaseStore::instance().user()->thumb, thumb);
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
    }

    // Clearing empties the picture cache, tells the user, and the row shows the new size.
    void clearCache()
    {
        KvBox *box = AppGlobal::imageCacheBox.get();
        QVERIFY(box);
        for (int i = 0; i < 40; ++i)
            box->put(QStringLiteral("picture%1").arg(i), QByteArray(64 * 1024, char('a' + i % 26)));
        PageEffects effects;
        auto view = showPage();
        const QString before = rowValue(view.get(), "setClearCache");
        QVERIFY2(before.endsWith('M'), qPrintable(before));
        clickItem(view.get(), item(view.get(), "setClearCache"));
        QTRY_COMPARE_WITH_TIMEOUT(effects.notices(), QStringList{txt("qhcg")}, 20000);
        QCOMPARE(box->storedBytes(), 0);
        QVERIFY(!box->contains("picture0"));
        QVERIFY(box->fileSize() < 40 * 64 * 1024);
        QVERIFY(rowValue(view.get(), "setClearCache") != before);
    }

    // The version check compares with the configuration's version: newer shows the update alert,
    // equal or older says it is the latest; a version that is no number does nothing.
    void versionCheck_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("own");
        QTest::addColumn<int>("due"); // 1 update, 0 latest, -1 nothing
        QTest::newRow("1.1.0 over 1.0.9") << "1.1.0" << "1.0.9" << 1;
        QTest::newRow("equal") << "1.0.9" << "1.0.9" << 0;
        QTest::newRow("older on the server") << "1.0.8" << "1.0.9" << 0;
        QTest::newRow("not a number") << "1.x" << "1.0.9" << -1;
    }
    void versionCheck()
    {
        QFETCH(QString, latest);
        QFETCH(QString, own);
        QFETCH(int, due);
        const std::optional<bool> result = MineSetState::updateDue(latest, own);
        QCOMPARE(result.has_value(), due >= 0);
        if (result)
            QCOMPARE(*result, due == 1);
    }

    // Against the stored configuration: a newer version opens the update alert, whose update
    // action opens the installer's address; the own version says it is the latest.
    void versionAlert()
    {
        auto config = *BaseStore::instance().config();
        QVERIFY(config.versionMsg);
        const QString own = AppGlobal::appinfo.value("version").toString();
        PageEffects effects;
        auto view = showPage();

        config.versionMsg->version = own;
        BaseStore::instance().setConfig(config);
        clickItem(view.get(), item(view.get(), "setVersion"));
        QCOMPARE(effects.notices(), QStringList{QStringLiteral("您当前已是最新版本")});
        QVERIFY(effects.overlays("update").isEmpty());

        config.versionMsg->version = QStringLiteral("99.0.0");
        config.versionMsg->apk = QStringLiteral("https://download.example/vexa.dmg");
        BaseStore::instance().setConfig(config);
        QStringList opened;
        UiUtils::instance()->setUrlOpener([&opened](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        const auto restore = qScopeGuard([] { UiUtils::instance()->setUrlOpener({}); });
        clickItem(view.get(), item(view.get(), "setVersion"));
        QCOMPARE(effects.overlays("update").size(), 1);
        QCOMPARE(effects.overlays("update").first().value("version").toString(), QStringLiteral("99.0.0"));
        QTest::qWait(300);
        saveScreenshot(view.get(), QStringLiteral("mine-set-update-alert"));
        QQuickItem *update = nullptr;
        QTRY_VERIFY((update = findItem(view.get(), QStringLiteral("updateNow"))));
        clickItem(view.get(), update);
        QCOMPARE(opened, QStringList{"https://download.example/vexa.dmg"});
    }

    // Logging out forgets the token in memory and in the box, shows the guest, closes the page
    // and tells the others, "logout" before "rightBanner".
    void logout()
    {
        signInNew(server());
        PageEffects effects;
        auto view = showPage();
        QVERIFY(item(view.get(), "setLogout")->isVisible());
        clickItem(view.get(), item(view.get(), "setLogout"));
        QTRY_COMPARE_WITH_TIMEOUT(effects.pops(), 1, 20000);
        QCOMPARE(AppGlobal::token, QString());
        QVERIFY(AppGlobal::storedToken().isEmpty());
        QVERIFY(BaseStore::instance().user()->isGuest());
        QTRY_COMPARE(effects.events, (QStringList{"logout", "rightBanner"}));
        QVERIFY(!item(view.get(), "setLogout")->isVisible());
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
    }

    // With the server out of reach the log-out still ends: no token, and the guest is shown
    // instead of the old account's name and balance.
    void logoutWithoutAnswer()
    {
        signInNew(server());
        QVERIFY(!BaseStore::instance().user()->isGuest());
        PageEffects effects;
        auto view = showPage();
        const QString line = AppGlobal::currentLine;
        AppGlobal::currentLine = QStringLiteral("http://127.0.0.1:1/api.php");
        const auto restore = qScopeGuard([line] { AppGlobal::currentLine = line; });
        clickItem(view.get(), item(view.get(), "setLogout"));
        QTRY_COMPARE_WITH_TIMEOUT(effects.pops(), 1, 20000);
        QCOMPARE(AppGlobal::token, QString());
        QVERIFY(AppGlobal::storedToken().isEmpty());
        QVERIFY(BaseStore::instance().user()->isGuest());
        QCOMPARE(BaseStore::instance().user()->money, 0);
        QCOMPARE(BaseStore::instance().user()->nickname, QString());
        QTRY_COMPARE(effects.events, (QStringList{"logout", "rightBanner"}));
    }
};

QTEST_MAIN(TestMineSet)
#include "tst_mine_set.moc"
