#include "account_pages.h"
#include "api_session.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "client_fixture.h"
#include "db/email_codes.h"
#include "mine/mine_update_state.h"
#include "qml_view.h"
#include "records/user_model.h"
#include "screenshots.h"
#include "store/base_store.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
const QByteArray pageQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 420; height: 600
    MineUpdatePage { objectName: "page"; anchors.fill: parent; type: pageType; title: pageTitle }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";
} // namespace

// The account edit page against the reference server: its four kinds, the e-mail code with its
// countdown and verified mark, and what each confirmation leaves in the store.
class TestMineUpdate : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    int m_addresses = 0;

    VexaServer &server() { return *m_client->server(); }

    std::unique_ptr<QQuickView> showPage(const QString &type, const QString &title)
    {
        return showQml(pageQml, {{"pageType", type}, {"pageTitle", title}}, QSize(420, 600));
    }
    static MineUpdateState *state(QQuickView *view)
    {
        return view->rootObject()->findChild<MineUpdateState *>("mineUpdateState");
    }
    static QQuickItem *item(QQuickView *view, const char *name) { return findItem(view->rootObject(), name); }

    // The last code the server mailed to address.
    QString mailedCode(const QString &address)
    {
        QFile outbox(EmailCodes::outboxFile(server().config().dataDir));
        if (!outbox.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(outbox.readAll());
        const qsizetype at = text.lastIndexOf(QStringLiteral("To: ") + address + QLatin1Char('\n'));
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d{6})")).match(text, at);
        return at < 0 ? QString() : match.captured(1);
    }
    // Types into a field as the user would.
    static void type(QQuickView *view, const char *field, const QString &text)
    {
        item(view, field)->setProperty("text", text);
    }
    // Asks for a code for address and waits until the countdown runs.
    QString requestCode(QQuickView *view, const QString &address)
    {
        type(view, "updateMain", address);
        clickItem(view, item(view, "updateGetCode"));
        if (!QTest::qWaitFor([view] { return state(view)->countdown() < 60; }, 10000))
            return {};
        return mailedCode(address);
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
        BaseStore::instance().reset();
    }

    // The bar's title and the field's hint of each kind; the code row only for the e-mail.
    void kinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("routeTitle");
        QTest::addColumn<QString>("barTitle");
        QTest::addColumn<QString>("fieldKind");
        QTest::newRow("nickname") << "nickname" << txt("pnch") << txt("xgnichen") << "name";
        QTest::newRow("email") << "email" << txt("yxmail") << txt("bdyx") << "email";
        QTest::newRow("invite") << "invite" << QStringLiteral("邀请码") << QStringLiteral("邀请码") << "name";
        QTest::newRow("code") << "code" << QStringLiteral("兑换码") << QStringLiteral("兑换码") << "name";
        QTest::newRow("code without a title") << "code" << QString() << QString() << "name";
    }
    void kinds()
    {
        QFETCH(QString, type);
        QFETCH(QString, routeTitle);
        QFETCH(QString, barTitle);
        QFETCH(QString, fieldKind);
        auto view = showPage(type, routeTitle);
        QCOMPARE(item(view.get(), "page")->property("title").toString(), barTitle);
        QCOMPARE(item(view.get(), "updateMain")->property("placeholderText").toString(), txt("qsr") + routeTitle);
        QCOMPARE(item(view.get(), "updateMain")->property("kind").toString(), fieldKind);
        QCOMPARE(item(view.get(), "updateCodeRow")->isVisible(), type == QLatin1String("email"));
        saveScreenshot(view.get(), QStringLiteral("mine-update-%1").arg(QString(QTest::currentDataTag()).replace(' ', '-')));
    }

    // Binding an e-mail: a wrong address asks for a right one; the mailed code checks at its
    // sixth character; a wrong code shows the error mark and confirm does nothing; the right one
    // binds, stores the address and the server's message closes the page. With an address
    // already bound, the same steps change it.
    void emailBindAndChange()
    {
        signInNew(server());
        PageEffects effects;
        auto view = showPage("email", txt("yxmail"));
        MineUpdateState *s = state(view.get());

        type(view.get(), "updateMain", QStringLiteral("not-an-address"));
        clickItem(view.get(), item(view.get(), "updateGetCode"));
        QCOMPARE(effects.notices(), QStringList{txt("qsrzqyx")});
        QCOMPARE(s->countdown(), 60);

        const QString address = QStringLiteral("bind%1@example.com").arg(++m_addresses);
        const QString code = requestCode(view.get(), address);
        QCOMPARE(code.size(), 6);
        QVERIFY(item(view.get(), "updateGetCode")->property("text").toString().endsWith(txt("mhcf")));

        const QString wrong = code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        type(view.get(), "updateCode", wrong);
        QVERIFY(item(view.get(), "updateMark")->isVisible());
        QTest::qWait(300);
        QVERIFY(!s->codeVerified());
        effects.clear();
        clickItem(view.get(), item(view.get(), "updateConfirm"));
        QCOMPARE(effects.overlays("gif").size(), 0);

        type(view.get(), "updateCode", code);
        QTRY_VERIFY_WITH_TIMEOUT(s->codeVerified(), 10000);
        saveScreenshot(view.get(), QStringLiteral("mine-update-email-verified"));
        // One character less hides the mark; typing it again checks again.
        type(view.get(), "updateCode", code.left(5));
        QVERIFY(!item(view.get(), "updateMark")->isVisible());
        type(view.get(), "updateCode", code);
        QTRY_VERIFY_WITH_TIMEOUT(s->codeVerified(), 10000);

        clickItem(view.get(), item(view.get(), "updateConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(effects.overlays("dialog").size(), 1, 10000);
        QCOMPARE(spansText(effects.overlays("dialog").first().value("content")), QStringLiteral("绑定成功"));
        QCOMPARE(BaseStore::instance().user()->email, address);
        QCOMPARE(effects.pops(), 0);
        QVERIFY(answerDialog(view.get(), true));
        QCOMPARE(effects.pops(), 1);

        // Changing: the user has an address now, so the change operation is the one used.
        effects.clear();
        auto again = showPage("email", txt("yxmail"));
        const QString other = QStringLiteral("change%1@example.com").arg(++m_addresses);
        const QString otherCode = requestCode(again.get(), other);
        QCOMPARE(otherCode.size(), 6);
        type(again.get(), "updateCode", otherCode);
        QTRY_VERIFY_WITH_TIMEOUT(state(again.get())->codeVerified(), 10000);
        clickItem(again.get(), item(again.get(), "updateConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(effects.overlays("dialog").size(), 1, 10000);
        QCOMPARE(spansText(effects.overlays("dialog").first().value("content")), QStringLiteral("更换成功"));
        QCOMPARE(BaseStore::instance().user()->email, other);
    }

    // A check that answers for an address no longer typed is dropped; editing the address takes
    // the verified mark away.
    void staleCodeAnswer()
    {
        signInNew(server());
        auto view = showPage("email", txt("yxmail"));
        MineUpdateState *s = state(view.get());
        const QString address = QStringLiteral("stale%1@example.com").arg(++m_addresses);
        const QString code = requestCode(view.get(), address);
        QCOMPARE(code.size(), 6);

        // The check for (address, code) is on its way when the address changes.
        type(view.get(), "updateCode", code);
        type(view.get(), "updateMain", address + QStringLiteral("x"));
        QTest::qWait(500);
        type(view.get(), "updateMain", address);
        QTest::qWait(500);
        QVERIFY(!s->codeVerified());

        // A fresh check verifies; editing the address then clears the mark at once.
        type(view.get(), "updateCode", code.left(5));
        type(view.get(), "updateCode", code);
        QTRY_VERIFY_WITH_TIMEOUT(s->codeVerified(), 10000);
        type(view.get(), "updateMain", QStringLiteral("someone.else@example.com"));
        QVERIFY(!s->codeVerified());
    }

    // The countdown goes down by the second, never shows 0, comes back to the get-code text
    // after 1, and stops with its page.
    void countdown()
    {
        signInNew(server());
        PageEffects effects;
        auto view = showPage("email", txt("yxmail"));
        QPointer<MineUpdateState> s = state(view.get());
        QVERIFY(!requestCode(view.get(), QStringLiteral("count%1@example.com").arg(++m_addresses)).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(s->countdown() <= 58, 5000);
        QQuickItem *getCode = item(view.get(), "updateGetCode");
        QCOMPARE(getCode->property("text").toString(), QString::number(s->countdown()) + txt("mhcf"));
        // A second request while counting does nothing.
        effects.clear();
        clickItem(view.get(), getCode);
        QVERIFY(effects.overlays("gif").isEmpty());

        // The last ticks, run at once.
        QStringList shown;
        while (s->countdown() != 60) {
            QVERIFY(QMetaObject::invokeMethod(s, "tick"));
            shown << getCode->property("text").toString();
        }
        QCOMPARE(shown.last(), txt("hqyzm"));
        QVERIFY(!shown.contains(QStringLiteral("0") + txt("mhcf")));
        QVERIFY(shown.contains(QStringLiteral("1") + txt("mhcf")));

        // Counting again (for another address), the page closes: its countdown goes with it.
        QVERIFY(!requestCode(view.get(), QStringLiteral("count%1b@example.com").arg(++m_addresses)).isEmpty());
        QVERIFY(s->countdown() < 60);
        view.reset();
        QVERIFY(!s);
        QTest::qWait(1200); // a tick would come now
    }

    // The nickname is set on the server and in the store and the page closes; an empty field
    // asks for text; a refused change keeps the page and what was typed.
    void nickname()
    {
        const ApiSession session = signInNew(server());
        PageEffects effects;
        auto view = showPage("nickname", txt("pnch"));
        clickItem(view.get(), item(view.get(), "updateConfirm"));
        QCOMPARE(effects.notices(), QStringList{txt("qtxnrong")});

        type(view.get(), "updateMain", QStringLiteral("新名字 abc!"));
        QCOMPARE(item(view.get(), "updateMain")->property("text").toString(), QStringLiteral("新名字abc"));
        clickItem(view.get(), item(view.get(), "updateConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(effects.pops(), 1, 10000);
        QVERIFY(effects.notices().contains(txt("cg")));
        QCOMPARE(BaseStore::instance().user()->nickname, QStringLiteral("新名字abc"));
        QCOMPARE(session.call("/api/user/userInfo").data.toObject().value("nickname").toString(), QStringLiteral("新名字abc"));
    }

    // An invitation code binds once; the page stays and shows the server's answer each time.
    void invitation()
    {
        const ApiSession inviter = ApiSession::registered(server(), QStringLiteral("inviter%1").arg(++m_addresses));
        const QString code = inviter.call("/api/user/userInfo").data.toObject().value("share").toObject()
                                 .value("aff_code").toString();
        QVERIFY(!code.isEmpty());
        signInNew(server());
        PageEffects effects;
        auto view = showPage("invite", QStringLiteral("邀请码"));
        type(view.get(), "updateMain", code);
        clickItem(view.get(), item(view.get(), "updateConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(QStringLiteral("绑定成功")), 10000);
        QCOMPARE(BaseStore::instance().user()->invitedBy, code);
        clickItem(view.get(), item(view.get(), "updateConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(QStringLiteral("你已经填写过邀请码")), 10000);
        QCOMPARE(effects.pops(), 0);
        QCOMPARE(item(view.get(), "updateMain")->property("text").toString(), code);
    }

    // A redeem code grants what the server says once; the balance shown follows at once.
    void redeem()
    {
        server().db().sql().exec("INSERT INTO redeem_codes (code, coins, vip_days, uses_left) VALUES ('ONCE2024', 30, 0, 1)");
        const ApiSession session = signInNew(server());
        const qint64 before = session.userColumn(QStringLiteral("money"));
        PageEffects effects;
        auto view = showPage("code", QStringLiteral("兑换码"));
        type(view.get(), "updateMain", QStringLiteral("ONCE2024"));
        clickItem(view.get(), item(view.get(), "updateConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(QStringLiteral("兑换成功：30 金币")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(BaseStore::instance().user()->money, before + 30, 10000);
        clickItem(view.get(), item(view.get(), "updateConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(effects.notices().contains(QStringLiteral("兑换码无效或已用完")), 10000);
        QCOMPARE(session.userColumn(QStringLiteral("money")), before + 30);
        QCOMPARE(effects.pops(), 0);
    }

    // A guest's confirmation sends nothing and shows the login prompt.
    void guestConfirm()
    {
        BaseStore::instance().setUser(UserModel{});
        PageEffects effects;
        auto view = showPage("code", QStringLiteral("兑换码"));
        type(view.get(), "updateMain", QStringLiteral("ABCDEF"));
        clickItem(view.get(), item(view.get(), "updateConfirm"));
        QCOMPARE(effects.overlays("dialog").size(), 1);
        QCOMPARE(spansText(effects.overlays("dialog").first().value("content")), txt("zcyhcz"));
        QVERIFY(effects.overlays("gif").isEmpty());
    }

    void looksLikeEmail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("taken");
        QTest::newRow("plain") << "a.b@example.com" << true;
        QTest::newRow("trailing text after a match") << "a@b.cd-more" << true;
        QTest::newRow("no dot after @") << "a@example" << false;
        QTest::newRow("plus in the name") << "a+b@example.com" << false;
        QTest::newRow("empty") << "" << false;
    }
    void looksLikeEmail()
    {
        QFETCH(QString, address);
        QFETCH(bool, taken);
        QCOMPARE(MineUpdateState::looksLikeEmail(address), taken);
    }
};

QTEST_MAIN(TestMineUpdate)
#include "tst_mine_update.moc"
