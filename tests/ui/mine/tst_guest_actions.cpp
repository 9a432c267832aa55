#include "account_pages.h"
#include "client_fixture.h"
#include "common/token_dialog.h"
#include "net/network_http.h"
#include "qml_view.h"
#include "routes/app_router.h"
#include "screenshots.h"
#include "app/token_expiry.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// A page filling the window with the overlay layer above it.
const QString hostQml = QStringLiteral(R"QML(
import QtQuick
import Vexa
Item {
    Item { anchors.fill: parent; %1 }
    OverlayLayer { objectName: "overlayLayer"; anchors.fill: parent }
}
)QML");

// The operation paths of the requests the client sent, as they finish.
class SentPaths : public QObject
{
public:
    SentPaths()
    {
        connect(NetworkHttp::mainClient().manager(), &QNetworkAccessManager::finished, this, [this](QNetworkReply *reply) {
            const QString path = reply->url().path();
            paths << path.mid(path.indexOf(QLatin1String("/api/")));
        });
    }
    QStringList paths;
};

// Brings an item inside a scrolling view onto the screen; again while the view still lays out
// what comes before it (pictures, the body) and moves it away.
bool scrollIntoView(QQuickItem *target)
{
    QQuickItem *flick = target->parentItem();
    while (flick && !(flick->inherits("QQuickFlickable") && flick->property("interactive").toBool()))
        flick = flick->parentItem();
    if (!flick)
        return true;
    const QPointF centre(target->width() / 2, target->height() / 2);
    return QTest::qWaitFor([&] {
        const qreal y = target->mapToItem(flick, centre).y();
        if (y > 0 && y < flick->height())
            return true;
        const QPointF at = target->mapToItem(flick->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
        flick->setProperty("contentY", qMax(flick->property("originY").toReal(), at.y() - flick->height() / 3));
        return false;
    }, 5000);
}
} // namespace

// What a guest meets on the real pages against the reference server: every account action asks
// to log in and sends nothing the server can only refuse; the sections of the account's own
// things invite to log in. The ended-login dialog is kept for a login that really ended, and
// Escape closes it, leaving no section on its network-error view.
class TestGuestActions : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;

    VexaServer &server() { return *m_client->server(); }
    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return server().db().sql().scalar(sql, params).toLongLong();
    }
    std::unique_ptr<QQuickView> show(const QString &page)
    {
        auto view = showQml(hostQml.arg(page).toUtf8(), {}, QSize(1100, 900), true);
        if (!QTest::qWaitForWindowExposed(view.get()))
            qWarning("the page was never shown");
        return view;
    }
    static QQuickItem *shown(QQuickView *view, const QString &name, int index = 0)
    {
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor([&] { return (found = visibleItemsNamed(view->rootObject(), name).value(index)) != nullptr; },
                              20000);
        return found;
    }
    // The paths sent that the server keeps for accounts, which a guest's request only meets
    // refused.
    QStringList accountOnly(const QStringList &paths)
    {
        QStringList out;
        for (const QString &path : paths) {
            const ApiRoute *route = server().registry().find(path);
            if (route && route->needsAccount)
                out << path;
        }
        return out;
    }
    static void becomeGuest()
    {
        AppGlobal::forgetToken();
        Awaiter<ApiReply> user;
        reqUserInfo(nullptr, user.callback());
        if (!user.wait(20000) || !BaseStore::instance().user() || !BaseStore::instance().user()->isGuest())
            qWarning("the guest's user never came");
    }
    // The current row's screenshot name, in letters, digits and dashes.
    static QString shot(const char *what)
    {
        return QString::fromLatin1(what) + QLatin1Char('-')
               + QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    }
    static bool endedLoginShown(PageEffects &effects)
    {
        for (const QVariantMap &dialog : effects.overlays("dialog"))
            if (dialog.value("content").toString() == txt("dlsx"))
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait(20000));
    }
    void cleanupTestCase() { m_client.reset(); }
    void init()
    {
        UiUtils::instance()->closeAllOverlays();
        becomeGuest();
    }

    // Each action that needs an account, tapped by a guest: the login prompt, no request to an
    // account-only operation, no raw refusal and no ended-login dialog; typed text stays.
    void guestActionsAskToLogIn_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("ready");
        QTest::addColumn<bool>("opensBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<int>("index");

        const qint64 article = scalar("SELECT cc.content_id FROM content_comments cc JOIN contents c ON c.id = cc.content_id "
                                      "WHERE c.type = 'post' AND c.status = 2 GROUP BY cc.content_id "
                                      "ORDER BY COUNT(*) DESC LIMIT 1");
        const QString articlePage = QStringLiteral("HomeContentDetailPage { anchors.fill: parent; cid: \"%1\" }").arg(article);
        QTest::newRow("article: like") << articlePage << "articleContent" << false << "" << "likeAction" << 0;
        QTest::newRow("article: favourite") << articlePage << "articleContent" << false << "" << "collectAction" << 0;
        QTest::newRow("article: comment") << articlePage << "articleContent" << true << "一条评论" << "inputSend" << 0;
        QTest::newRow("article: like a comment") << articlePage << "commentLike" << false << "" << "commentLike" << 0;

        const qint64 series = scalar("SELECT MIN(id) FROM series");
        const QString seriesPage = QStringLiteral("HomeSeriesPage { anchors.fill: parent; cid: \"%1\" }")
                                       .arg(scalar("SELECT content_id FROM series WHERE id = ?1", {series}));
        const int paidEpisode = int(scalar("SELECT MIN(position) FROM episodes WHERE series_id = ?1 AND coins > 0 AND is_pre = 0",
                                           {series}));
        QTest::newRow("series: paid episode") << seriesPage << "episodeTile" << false << "" << "episodeTile" << paidEpisode - 1;
        QTest::newRow("series: whole series") << seriesPage << "unlockAll" << false << "" << "unlockAll" << 0;

        const qint64 clubPost = scalar("SELECT p.id FROM posts p JOIN users u ON u.id = p.user_id "
                                       "WHERE u.post_club_month > 0 AND p.status = 1 ORDER BY p.id LIMIT 1");
        const QString postPage = QStringLiteral("HomeTopicDetailPage { anchors.fill: parent; postId: \"%1\" }").arg(clubPost);
        QTest::newRow("post: like") << postPage << "postContent" << false << "" << "likeAction" << 0;
        QTest::newRow("post: favourite") << postPage << "postContent" << false << "" << "collectAction" << 0;
        QTest::newRow("post: comment") << postPage << "postContent" << true << "一条回复" << "inputSend" << 0;
        QTest::newRow("post: picture for a comment") << postPage << "postContent" << true << "" << "attachmentAdd" << 0;
        QTest::newRow("post: join the author's club") << postPage << "postSubscribe" << false << "" << "postSubscribe" << 0;

        QTest::newRow("feed: subscribe button")
            << "CommunityTypePage { anchors.fill: parent; type: 'recommend'; sectionId: 2 }" << "postSubscribe" << false << ""
            << "postSubscribe" << 0;
        QTest::newRow("coins: buy") << "MineGoldCenterPage { anchors.fill: parent }" << "shopPayButton" << false << ""
                                    << "shopPayButton" << 0;
    }
    void guestActionsAskToLogIn()
    {
        QFETCH(QString, page);
        QFETCH(QString, ready);
        QFETCH(bool, opensBox);
        QFETCH(QString, typed);
        QFETCH(QString, tap);
        QFETCH(int, index);
        auto view = show(page);
        QVERIFY(shown(view.get(), ready));
        if (opensBox) {
            clickItem(view.get(), shown(view.get(), "commentLookAlike"));
            QQuickItem *field = shown(view.get(), "inputField");
            QVERIFY(field);
            field->setProperty("text", typed);
        }
        QQuickItem *target = shown(view.get(), tap, index);
        QVERIFY(target);
        QVERIFY(scrollIntoView(target));
        // The input bar slides up from the bottom edge when it opens.
        QTRY_VERIFY(QRectF(QPointF(0, 0), view->size()).contains(target->mapToScene(QPointF(target->width() / 2, target->height() / 2))));
        PageEffects effects;
        SentPaths sent;
        clickItem(view.get(), target);

        QTRY_VERIFY_WITH_TIMEOUT(!effects.overlays("dialog").isEmpty(), 10000);
        QCOMPARE(effects.overlays("dialog").size(), 1);
        QCOMPARE(spansText(effects.overlays("dialog").first().value("content")), txt("zcyhcz"));
        QTest::qWait(300); // a request sent anyway would have come back by now
        QCOMPARE(accountOnly(sent.paths), QStringList());
        QVERIFY(!effects.notices().contains(TokenExpiry::message));
        QVERIFY(!endedLoginShown(effects));
        if (!typed.isEmpty())
            QCOMPARE(findItem(view->rootObject(), "inputField")->property("text").toString(), typed);
        saveScreenshot(view.get(), shot("guest-prompt"));
        QVERIFY(answerDialog(view.get(), false));
        QVERIFY(effects.routes.isEmpty());
        if (!typed.isEmpty()) {
            // The refused send left the box free: the same text asks again, it is not held as
            // a send still on its way.
            QTRY_COMPARE(overlaysNamed(view.get(), "showDialog").size(), 0);
            if (!visibleItemsNamed(view->rootObject(), tap).value(0))
                clickItem(view.get(), shown(view.get(), "commentLookAlike"));
            clickItem(view.get(), shown(view.get(), tap));
            QTRY_COMPARE(effects.overlays("dialog").size(), 2);
            QCOMPARE(spansText(effects.overlays("dialog").last().value("content")), txt("zcyhcz"));
            QVERIFY(answerDialog(view.get(), false));
        }
    }

    // The sections of the authors one follows and of the clubs one joined: a guest is invited
    // to log in and nothing is asked for; a login fills the section, a log-out empties it again.
    void accountSectionsInviteGuests_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("follow") << "CommunityFollowPage { anchors.fill: parent; type: 'follow'; sectionId: 1 }";
        QTest::newRow("subscription") << "CommunityScribePage { anchors.fill: parent; type: 'subscription'; sectionId: 6 }";
    }
    void accountSectionsInviteGuests()
    {
        QFETCH(QString, page);
        SentPaths sent;
        PageEffects effects;
        auto view = show(page);
        QQuickItem *invitation = shown(view.get(), "listLogin");
        QVERIFY(invitation);
        QCOMPARE(findItem(invitation, "noDataText")->property("text").toString(), txt("zcyhcz"));
        QTest::qWait(300);
        QVERIFY(!findItem(view->rootObject(), "listError")->isVisible());
        QVERIFY(!findItem(view->rootObject(), "listLoading")->isVisible());
        QVERIFY(!sent.paths.contains("/api/community/list_construct"));
        QVERIFY(effects.overlays("dialog").isEmpty());
        saveScreenshot(view.get(), shot("guest-section"));
        clickItem(view.get(), findItem(invitation, "loginInviteButton"));
        QCOMPARE(effects.routes, QStringList{"/mineloginpage"});

        // As the login page leaves it: the account's user stored, then "login".
        signInNew(server());
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("login")));
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "listFrame")->isVisible(), 20000);
        QVERIFY(!invitation->isVisible());
        QVERIFY(sent.paths.contains("/api/community/list_construct"));

        becomeGuest();
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("logout")));
        QTRY_VERIFY(invitation->isVisible());
        QVERIFY(!findItem(view->rootObject(), "listFrame")->isVisible());
    }

    // A login the server no longer takes, met by a section: the ended-login dialog, which a page
    // closing its overlays does not take away and Escape closes. The login is over then: no
    // token, a guest user, no login page pushed on the user, and the section shows what a guest
    // sees instead of the network-error view it fell on.
    void endedLoginDialog_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("after");
        QTest::newRow("follow section") << "CommunityFollowPage { anchors.fill: parent; type: 'follow'; sectionId: 1 }"
                                        << "listLogin";
        QTest::newRow("ordinary section") << "CommunityTypePage { anchors.fill: parent; type: 'recommend'; sectionId: 2 }"
                                          << "listFrame";
    }
    void endedLoginDialog()
    {
        QFETCH(QString, page);
        QFETCH(QString, after);
        const ApiSession session = signInNew(server());
        QVERIFY(server().db().sql().exec("DELETE FROM sessions WHERE user_id = ?1", {session.userId()}));
        PageEffects effects;
        auto view = show(page);
        AppRouter router;
        QStringList routed;
        connect(&router, &AppRouter::routeRequested, &router, [&](const QString &route) { routed << route; });
        AppGlobal::router = &router;
        AppGlobal::appContext = view.get();
        TokenDialog::install();
        auto unwire = qScopeGuard([] {
            TokenExpiry::setPresenter({});
            AppGlobal::appContext = nullptr;
            AppGlobal::router = nullptr;
        });

        QTRY_VERIFY_WITH_TIMEOUT(endedLoginShown(effects), 20000);
        QTRY_VERIFY(findItem(view->rootObject(), "listError")->isVisible());
        QCOMPARE(overlaysNamed(view.get(), "showDialog").size(), 1);
        // Pages close all overlays after their answers; this one stays until the user acts.
        UiUtils::instance()->closeAllOverlays();
        QTest::qWait(100);
        QCOMPARE(overlaysNamed(view.get(), "showDialog").size(), 1);
        QTest::qWait(300); // the dialog's entrance
        saveScreenshot(view.get(), shot("ended-login"));

        QVERIFY(QMetaObject::invokeMethod(findItem(view.get(), "overlayLayer"), "handleEscape"));
        QTRY_COMPARE(overlaysNamed(view.get(), "showDialog").size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(BaseStore::instance().user()->isGuest(), 10000);
        QCOMPARE(AppGlobal::storedToken(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), after)->isVisible(), 20000);
        QVERIFY(!findItem(view->rootObject(), "listError")->isVisible());
        QVERIFY(routed.isEmpty());
        QVERIFY(effects.routes.isEmpty());
    }
};

QTEST_MAIN(TestGuestActions)
#include "tst_guest_actions.moc"
