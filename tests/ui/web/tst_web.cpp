#include "client_fixture.h"
#include "common/go_split_routers.h"
#include "common/ui_utils.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"
#include "test_http_server.h"
#include "app/utils.h"
#include "web/normal_web_state.h"

#include <QDesktopServices>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// The page under test: it talks to every channel, tries to get round them, and offers links of
// each kind, each a block of its own so that a test can click it.
const QByteArray channelsPage = R"HTML(<!doctype html>
<html><head><meta charset="utf-8"><title>Welfare "centre" 福利</title></head>
<body style="margin:0">
<a id="mail" href="mailto:help@example.com" style="display:block;height:100px;background:#fde">mail</a>
<a id="app" href="someapp:run?cmd=x" style="display:block;height:100px;background:#dfe">app</a>
<a id="next" href="/second.html" target="_blank" style="display:block;height:100px;background:#def">next</a>
<script>
// The page replaces what the channels are built on and tries to replace a channel.
console.debug = () => {};
JSON.stringify = () => "[]";
try { window.openVip = { postMessage() {} }; } catch (e) {}
openRecharge.postMessage("coins");
// A forged line for a channel that does not exist.
console.log("\u0001vexa-channel\u0001" + '["deleteAccount","x"]');
openVip.postMessage("vip");
toInvite.postMessage(42);
</script>
</body></html>)HTML";

const QByteArray secondPage = R"HTML(<!doctype html>
<html><head><title>Second</title></head><body>second</body></html>)HTML";

const QByteArray stackQml = R"QML(
import QtQuick
import QtQuick.Controls.Basic
StackView {
    id: stack
    initialItem: Item {}
    Component.onCompleted: stack.push(webPage, { url: routeArgument }, StackView.Immediate)
}
)QML";

QString titleOf(QQuickItem *page)
{
    QQuickItem *title = findItem(page, "navTitle");
    return title ? title->property("text").toString() : QString();
}
} // namespace

// Records what the view would hand to the system's own handlers.
class SystemHandler : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The web page, headless, against pages served on 127.0.0.1.
class TestWeb : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    TestHttpServer m_server;
    QList<QUrl> m_handedOff;
    QList<QVariantMap> m_notices;
    SystemHandler m_system;

    // The web page as the route opens it: over another page, so that it has its bar.
    std::unique_ptr<QQuickView> openWeb(const QString &address)
    {
        auto view = showQml(stackQml,
                            {{"webPage", GoSplitRouters::instance()->pageUrl("NormalWeb")},
                             {"routeArgument", QString::fromUtf8(QUrl::toPercentEncoding(address))}},
                            QSize(600, 500), true);
        return view;
    }
    static QQuickItem *page(QQuickView *view)
    {
        return findItem(view->rootObject(), "normalWeb");
    }
    static void clickBlock(QQuickView *view, int block)
    {
        QQuickItem *web = findItem(view->rootObject(), "webView");
        QTest::mouseClick(view, Qt::LeftButton, {}, web->mapToScene(QPointF(50, 50 + block * 100)).toPoint());
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server.on("/page.html", TestHttpServer::Response{200, channelsPage, "text/html; charset=utf-8"});
        m_server.on("/second.html", TestHttpServer::Response{200, secondPage, "text/html; charset=utf-8"});
        UiUtils::instance()->setUrlOpener([this](const QUrl &url) {
            m_handedOff.append(url);
            return true;
        });
        connect(UiUtils::instance(), &UiUtils::overlayRequested, this, [this](const QVariantMap &spec) {
            if (spec.value("kind") == "text")
                m_notices.append(spec);
        });
        // Whatever the browser itself would give to the system for these schemes lands here.
        for (const char *scheme : {"mailto", "someapp"})
            QDesktopServices::setUrlHandler(scheme, &m_system, "open");
    }
    void cleanupTestCase()
    {
        for (const char *scheme : {"mailto", "someapp"})
            QDesktopServices::unsetUrlHandler(scheme);
        UiUtils::instance()->setUrlOpener({});
    }
    void init()
    {
        m_handedOff.clear();
        m_notices.clear();
        m_system.opened.clear();
    }

    void titleAndChannelsReachTheProgram()
    {
        auto view = openWeb(m_server.url("/page.html"));
        QQuickItem *web = page(view.get());
        QVERIFY(web);
        QSignalSpy channels(web->findChild<NormalWebState *>(), &NormalWebState::channelMessage);
        QVERIFY(channels.isValid());

        // The title, double quotes removed, once the page has loaded.
        QTRY_COMPARE_WITH_TIMEOUT(titleOf(web), QStringLiteral("Welfare centre 福利"), 30000);
        // Each channel's message arrives, in order; the forged line and the page's attempts to
        // replace the channels change nothing.
        QTRY_COMPARE_WITH_TIMEOUT(channels.size(), 3, 10000);
        const QList<QStringList> expected = {{"openRecharge", "coins"}, {"openVip", "vip"}, {"toInvite", "42"}};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE((QStringList{channels.at(i).at(0).toString(), channels.at(i).at(1).toString()}), expected.at(i));
        QTRY_VERIFY(!findItem(web, "webProgress")->isVisible());
        saveScreenshot(view.get(), "web-page");
        // Received and ignored: nothing else happened.
        QVERIFY(m_handedOff.isEmpty());
        QVERIFY(m_notices.isEmpty());
    }

    void linksOutsideTheWebGoThroughOpenUrl()
    {
        auto view = openWeb(m_server.url("/page.html"));
        QQuickItem *web = page(view.get());
        QTRY_COMPARE_WITH_TIMEOUT(titleOf(web), QStringLiteral("Welfare centre 福利"), 30000);

        // A mail link and another program's scheme go through Utils.openURL, which refuses them
        // with the notice; nothing reaches the system.
        clickBlock(view.get(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_notices.size(), 1, 10000);
        QCOMPARE(m_notices.first().value("message").toString(), Utils::txt("wzcw"));
        clickBlock(view.get(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_notices.size(), 2, 10000);
        QVERIFY(m_handedOff.isEmpty());

        // A link for a new window opens in the page itself.
        clickBlock(view.get(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(titleOf(web), QStringLiteral("Second"), 30000);
        QCOMPARE(findItem(web, "webView")->property("url").toUrl(), QUrl(m_server.url("/second.html")));

        // The browser handed nothing to the system behind the page's back.
        QTest::qWait(200);
        QVERIFY2(m_system.opened.isEmpty(), qPrintable(QUrl::toStringList(m_system.opened).join(' ')));
    }

    void addressesOutsideTheWebAreNotShownInside_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("handedOff");
        QTest::addColumn<bool>("noData");
        QTest::newRow("mail") << "mailto:help@example.com" << "" << false;
        QTest::newRow("file") << "file:///etc/passwd" << "" << false;
        QTest::newRow("script") << "javascript:alert(1)" << "" << false;
        QTest::newRow("empty") << "" << "" << true;
    }
    void addressesOutsideTheWebAreNotShownInside()
    {
        QFETCH(QString, address);
        QFETCH(QString, handedOff);
        QFETCH(bool, noData);
        auto view = openWeb(address);
        QQuickItem *web = page(view.get());
        QVERIFY(web);
        QCOMPARE(web->property("address").toString(), address);
        QCOMPARE(m_handedOff, handedOff.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(handedOff)});
        // Refused addresses say so; the empty one shows the no-data view instead.
        QCOMPARE(m_notices.size(), !noData && handedOff.isEmpty() ? 1 : 0);
        QCOMPARE(findItem(web, "noDataText") && findItem(web, "noDataText")->isVisible(), noData);
        QTest::qWait(50);
        QVERIFY(!findItem(web, "webView"));
    }

    void routeArgumentIsPercentDecoded_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("address");
        QTest::newRow("encoded") << "https%3A%2F%2Fexample.com%2Fa%3Fb%3D1%26c%3D%E7%A6%8F" << "https://example.com/a?b=1&c=福";
        QTest::newRow("malformed escape kept") << "https%3A%2F%2Fexample.com%2F%zz" << "https://example.com/%zz";
        QTest::newRow("plain") << "mailto:a@b.c" << "mailto:a@b.c";
    }
    void routeArgumentIsPercentDecoded()
    {
        QFETCH(QString, argument);
        QFETCH(QString, address);
        QCOMPARE(NormalWebState::addressOf(argument), address);
    }
};

QTEST_MAIN(TestWeb)
#include "tst_web.moc"
