#include "account_pages.h"
#include "api_session.h"
#include "app/app_global.h"
#include "client_fixture.h"
#include "mine/mine_login_state.h"
#include "qml_view.h"
#include "screenshots.h"
#include "server_program.h"
#include "store/base_store.h"
#include "app/utils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
const QByteArray pageQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 420; height: 760
    MineLoginPage { objectName: "page"; anchors.fill: parent }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

const QByteArray fieldQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 300; height: 60
    AccountField { objectName: "field"; width: 300; kind: theKind }
}
)QML";
} // namespace

// The login page against the reference server: the field rules, the checks before a request,
// login and registration with the token, the user and the events they leave, and the login
// prompt that sends guests here.
class TestMineLogin : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;

    VexaServer &server() { return *m_client->server(); }

    // The page once laid out: taps land on the buttons they aim at.
    std::unique_ptr<QQuickView> showPage()
    {
        auto view = showQml(pageQml, {}, QSize(420, 760));
        QQuickItem *submit = item(view.get(), "loginSubmit");
        if (!submit || !QTest::qWaitFor([submit] { return submit->x() > 0; }, 10000))
            qWarning("the login form was never laid out");
        return view;
    }
    static QQuickItem *item(QQuickView *view, const char *name) { return findItem(view->rootObject(), name); }

    // Types the account and password as the user would, then taps the named button.
    static void submit(QQuickView *view, const QString &account, const QString &password, const char *button)
    {
        item(view, "loginAccount")->setProperty("text", account);
        item(view, "loginPassword")->setProperty("text", password);
        clickItem(view, item(view, button));
    }

    static QString storedToken() { return AppGlobal::storedToken(); }
    // Types text key by key into the window's focused field.
    static void type(QQuickWindow *window, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
    }
    void cleanupTestCase() { m_client.reset(); }
    void init()
    {
        UiUtils::instance()->closeAllOverlays();
        AppGlobal::forgetToken();
        BaseStore::instance().reset();
    }

    // Each field keeps only the characters of its kind, at most its length, typed or pasted.
    void fieldRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("account drops hyphens, underscores, spaces") << "account" << "ab-cd_ef gh.1" << "abcdefgh1";
        QTest::newRow("account stops at 20") << "account" << "abcdefghij0123456789XYZ" << "abcdefghij0123456789";
        QTest::newRow("account: a long paste full of dropped characters") << "account" << "a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q-r-s-t-u-v"
                                                                         << "abcdefghijklmnopqrst";
        QTest::newRow("account drops ideographs") << "account" << "张abc" << "abc";
        QTest::newRow("name keeps ideographs, drops punctuation") << "name" << "小明 the_1st!" << "小明the1st";
        QTest::newRow("name stops at 10") << "name" << "一二三四五六七八九十十一" << "一二三四五六七八九十";
        QTest::newRow("name drops ideographs beyond U+9FA5") << "name" << QString("a") + QChar(0x9FA6) + "b" << "ab";
        QTest::newRow("email keeps an address's characters") << "email" << "a.b+c@x-y.org，中文 ()" << "a.b+c@x-y.org";
        QTest::newRow("email stops at 30") << "email" << "abcdefghijklmnopqrstuvwxyz@example.com" << "abcdefghijklmnopqrstuvwxyz@exa";
        QTest::newRow("code stops at 6") << "code" << "12 34-56789" << "123456";
    }
    void fieldRules()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        auto view = showQml(fieldQml, {{"theKind", kind}}, QSize(300, 60));
        QQuickItem *field = item(view.get(), "field");
        QVERIFY(field);
        field->setProperty("text", typed);
        QCOMPARE(field->property("text").toString(), kept);
    }

    // Too short an account or no password stops before any request, with its notice; exactly six
    // characters pass the check and reach the server.
    void checksBeforeRequest_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("requested");
        QTest::newRow("login, five characters") << "abcde" << "secret1" << "loginSubmit" << txt("qsrzh") << false;
        QTest::newRow("register, five characters") << "abcde" << "secret1" << "loginRegister" << txt("qsrzh") << false;
        QTest::newRow("login, no password") << "abcdef" << "" << "loginSubmit" << txt("qsrmm") << false;
        QTest::newRow("login, six characters") << "abcdef" << "secret1" << "loginSubmit" << QStringLiteral("账号或密码错误") << true;
    }
    void checksBeforeRequest()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, button);
        QFETCH(QString, notice);
        QFETCH(bool, requested);
        PageEffects effects;
        auto view = showPage();
        submit(view.get(), account, password, button.toLatin1().constData());
        QTRY_VERIFY_WITH_TIMEOUT(!effects.notices().isEmpty(), 10000);
        QCOMPARE(effects.notices().last(), notice);
        QCOMPARE(effects.overlays("sloading").size(), requested ? 1 : 0);
        QCOMPARE(effects.pops(), 0);
        QCOMPARE(storedToken(), QString());
        // What was typed stays for another try.
        QCOMPARE(item(view.get(), "loginAccount")->property("text").toString(), account);
    }

    // A wrong password keeps the guest; the right one keeps the token in memory and in the box,
    // loads the account's user, closes the page and tells the others, "login" before "rightBanner".
    void loginRoundTrip()
    {
        ApiSession::registered(server(), QStringLiteral("loginuser01"));
        PageEffects effects;
        auto view = showPage();
        saveScreenshot(view.get(), QStringLiteral("mine-login-page"));

        submit(view.get(), QStringLiteral("loginuser01"), QStringLiteral("wrong123"), "loginSubmit");
        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(QStringLiteral("账号或密码错误")), 10000);
        QCOMPARE(AppGlobal::token, QString());
        QCOMPARE(storedToken(), QString());
        QVERIFY(effects.events.isEmpty());
        QCOMPARE(effects.pops(), 0);
        // Every overlay the request opened is gone.
        QTRY_VERIFY(overlaysNamed(view.get(), QStringLiteral("loadingOverlay")).isEmpty());

        effects.clear();
        submit(view.get(), QStringLiteral("loginuser01"), QStringLiteral("secret123"), "loginSubmit");
        QTRY_COMPARE_WITH_TIMEOUT(effects.pops(), 1, 10000);
        QVERIFY(effects.notices().contains(txt("cgdl")));
        QVERIFY(!AppGlobal::token.isEmpty());
        QCOMPARE(storedToken(), AppGlobal::token);
        QVERIFY(BaseStore::instance().user());
        QCOMPARE(BaseStore::instance().user()->username, QStringLiteral("loginuser01"));
        QTRY_COMPARE(effects.events, (QStringList{"login", "rightBanner"}));
        // The token is the account's own: the server knows who sends it.
        QCOMPARE(ApiSession(server(), AppGlobal::token).call("/api/user/userInfo").data.toObject().value("username").toString(),
                 QStringLiteral("loginuser01"));
        for (const QString &route : effects.routes)
            QVERIFY(!route.contains(AppGlobal::token));
    }

    // The demo account exactly as the vexa-server program prints it at start, typed into the
    // login page's fields as a user types: Enter in the account field goes on to the password,
    // Enter there logs in, once.
    void demoAccountLogsInAsPrinted()
    {
        ServerProgram program(QStringLiteral(VEXA_SERVER_BINARY), {"--quiet"});
        QVERIFY(program.waitReady());
        const QString ownLine = AppGlobal::currentLine;
        auto back = qScopeGuard([ownLine] { AppGlobal::currentLine = ownLine; });
        AppGlobal::currentLine = program.line();

        PageEffects effects;
        auto view = showPage();
        QQuickItem *accountField = item(view.get(), "loginAccount");
        QQuickItem *passwordField = item(view.get(), "loginPassword");
        clickItem(view.get(), accountField);
        QTRY_VERIFY(accountField->hasActiveFocus());
        type(view.get(), program.demoName());
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_VERIFY(passwordField->hasActiveFocus());
        QCOMPARE(effects.overlays("sloading").size(), 0);
        type(view.get(), program.demoPassword());
        QCOMPARE(accountField->property("text").toString(), program.demoName());
        QCOMPARE(passwordField->property("text").toString(), program.demoPassword());
        // A second Enter while the login is out (a held key) sends nothing more.
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTest::keyClick(view.get(), Qt::Key_Return);
        QCOMPARE(effects.overlays("sloading").size(), 1);

        QTRY_COMPARE_WITH_TIMEOUT(effects.pops(), 1, 20000);
        QVERIFY2(effects.notices().contains(txt("cgdl")), qPrintable(effects.notices().join(" | ")));
        QVERIFY(BaseStore::instance().user());
        QCOMPARE(BaseStore::instance().user()->username, program.demoName());
        QVERIFY(!storedToken().isEmpty());
        QTRY_COMPARE(effects.events, (QStringList{"login", "rightBanner"}));
    }

    // A login that answers after its page has gone still keeps the token and the user and tells
    // the others, but asks no page to close.
    void loginAfterPageClosed()
    {
        ApiSession::registered(server(), QStringLiteral("loginuser02"));
        PageEffects effects;
        auto view = showPage();
        submit(view.get(), QStringLiteral("loginuser02"), QStringLiteral("secret123"), "loginSubmit");
        QVERIFY(effects.overlays("sloading").size() == 1);
        view.reset();
        QTRY_COMPARE_WITH_TIMEOUT(effects.events, (QStringList{"login", "rightBanner"}), 10000);
        QVERIFY(!storedToken().isEmpty());
        QCOMPARE(BaseStore::instance().user()->username, QStringLiteral("loginuser02"));
        QCOMPARE(effects.pops(), 0);
    }

    // A new account: the token is kept at once; the details dialog copies the share address,
    // the account and the password (marked secret for clipboard managers), then the page closes
    // and tells the others. The same name again is refused and changes nothing.
    void registerRoundTrip()
    {
        PageEffects effects;
        auto view = showPage();
        submit(view.get(), QStringLiteral("newuser01"), QStringLiteral("pass123"), "loginRegister");
        QTRY_COMPARE_WITH_TIMEOUT(effects.overlays("dialog").size(), 1, 10000);
        const QString token = storedToken();
        QVERIFY(!token.isEmpty());
        QCOMPARE(AppGlobal::token, token);
        const QVariantMap dialog = effects.overlays("dialog").first();
        QCOMPARE(dialog.value("cancelTxt").toString(), QString());
        QCOMPARE(dialog.value("confirmTxt").toString(), txt("fzzhqbc"));
        QCOMPARE(spansText(dialog.value("content")), txt("fzzhqbctx") + txt("fzzhqbcqw"));
        QCOMPARE(dialog.value("content").toList().at(1).toMap().value("color").toString(), QStringLiteral("#ff4500"));
        QVERIFY(effects.events.isEmpty());
        QTest::qWait(400); // the dialog's entrance, for the picture
        saveScreenshot(view.get(), QStringLiteral("mine-register-dialog"));

        QVERIFY(answerDialog(view.get(), true));
        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(txt("zccgdl")), 10000);
        const QString shareUrl = ApiSession(server(), token).call("/api/user/userInfo").data.toObject()
                                     .value("share").toObject().value("share_url").toString();
        QVERIFY(!shareUrl.isEmpty());
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->text(), QStringLiteral("回家地址：%1 帐号：newuser01 密码：pass123").arg(shareUrl));
        QCOMPARE(copied->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        // The page closes once the notice has gone, and only then tells the others.
        QCOMPARE(effects.pops(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(effects.pops(), 1, 10000);
        QTRY_COMPARE(effects.events, (QStringList{"login", "rightBanner"}));
        QCOMPARE(BaseStore::instance().user()->username, QStringLiteral("newuser01"));

        effects.clear();
        auto again = showPage();
        submit(again.get(), QStringLiteral("newuser01"), QStringLiteral("other123"), "loginRegister");
        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(QStringLiteral("账号已被注册")), 10000);
        QCOMPARE(storedToken(), token);
        QVERIFY(effects.overlays("dialog").isEmpty());
        QVERIFY(effects.events.isEmpty());
    }

    // Without a share record in the user answer the address is left empty.
    void accountDetailsWithoutShare()
    {
        QCOMPARE(MineLoginState::accountDetails(QString(), QStringLiteral("abcdef"), QStringLiteral("pw")),
                 QStringLiteral("回家地址： 帐号：abcdef 密码：pw"));
    }

    // The prompt a guest meets: "zcyhcz" in grey at 14 points; confirm opens the login page,
    // cancel only closes.
    void loginPrompt()
    {
        auto host = showQml("import QtQuick\nimport Vexa\nItem { width: 400; height: 600; OverlayLayer { objectName: \"overlayLayer\" } }");
        PageEffects effects;
        UiUtils::instance()->showLoginPrompt();
        QCOMPARE(effects.overlays("dialog").size(), 1);
        const QVariantMap dialog = effects.overlays("dialog").first();
        QCOMPARE(spansText(dialog.value("content")), txt("zcyhcz"));
        QCOMPARE(dialog.value("content").toList().first().toMap().value("size").toInt(), 14);
        QCOMPARE(dialog.value("cancelTxt").toString(), txt("quxao"));
        QCOMPARE(dialog.value("confirmTxt").toString(), txt("quren"));
        QTest::qWait(400);
        saveScreenshot(host.get(), QStringLiteral("mine-login-prompt"));
        QVERIFY(answerDialog(host.get(), false));
        QVERIFY(effects.routes.isEmpty());

        UiUtils::instance()->showLoginPrompt();
        QVERIFY(answerDialog(host.get(), true));
        QCOMPARE(effects.routes, QStringList{"/mineloginpage"});
    }
};

QTEST_MAIN(TestMineLogin)
#include "tst_mine_login.moc"
