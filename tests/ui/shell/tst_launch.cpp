#include "app/app_global.h"
#include "client_fixture.h"
#include "common/engine_setup.h"
#include "quick_find.h"
#include "screenshots.h"
#include "app/startup_alerts.h"
#include "common/ui_utils.h"
#include "common/alerts/update_sys_alert.h"
#include "app/utils.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

// The launch screen and the start-up alerts, headless against the reference server.
class TestLaunch : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickView> openLaunchScreen()
    {
        auto view = std::make_unique<QQuickView>();
        EngineSetup::prepare(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setSource(QUrl("qrc:/Vexa/shell/VEXAPage.qml"));
        view->resize(1138, 761);
        view->show();
        QTest::qWaitForWindowExposed(view.get());
        return view;
    }
    static QObject *startupState(QQuickView *view)
    {
        QQuickItem *startup = nullptr;
        for (QQuickItem *child : view->rootObject()->childItems()) {
            if (child->property("startupState").isValid())
                startup = child;
        }
        return startup ? startup->property("startupState").value<QObject *>() : nullptr;
    }

private slots:
    void announcementLinksOnlyItsWebAddresses();
    void withoutAdvertTheShellComesAtOnce()
    {
        ClientFixture client;
        client.startServer();
        auto view = openLaunchScreen();
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "desktopShell"), 10000);
        QVERIFY(!findItem(view->rootObject(), "advertView")->isVisible());
        // The configuration was kept for the next start, and its launch advert fetched.
        QCOMPARE(AppGlobal::appBox->list("lines_url"), AppGlobal::apiLines);
        QTRY_VERIFY(AppGlobal::appBox->contains("adsmap"));
        QVERIFY(AppGlobal::appBox->map("adsmap").contains("id"));
        UiUtils::instance()->closeAllOverlays();
    }

    void storedAdvertCountsDownThenLetsThrough()
    {
        ClientFixture client;
        VexaServer &server = client.startServer();
        AppGlobal::appBox->put("adsmap", QVariantMap{{"image", server.config().baseUrl(server.config().ports[0]) + "/media/x.jpg"},
                                                     {"url", ""}});
        auto view = openLaunchScreen();
        QObject *state = startupState(view.get());
        QVERIFY(state);
        state->setProperty("tickInterval", 60);
        QStringList shown;
        QQuickItem *pillText = findItem(view->rootObject(), "countdownText");
        auto record = [&] {
            const QString text = pillText->property("text").toString();
            if (findItem(view->rootObject(), "advertView")->isVisible() && (shown.isEmpty() || shown.last() != text))
                shown << text;
        };
        // Every step of the countdown, as the pill shows it (a step lasts 60 ms here).
        QTimer poll;
        connect(&poll, &QTimer::timeout, record);
        poll.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "advertView")->isVisible(), 10000);
        record();
        QQuickItem *pill = findItem(view->rootObject(), "countdownPill");
        const QPoint pillCentre = pill->mapToScene(QPointF(pill->width() / 2, pill->height() / 2)).toPoint();

        // A tap before the end does nothing.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, pillCentre);
        QVERIFY(findItem(view->rootObject(), "advertView")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT((record(), shown.last() == Utils::txt("tggg")), 3000);
        QCOMPARE(shown, (QStringList{"6", "5", "4", "3", "2", "1", Utils::txt("tggg")}));
        saveScreenshot(view.get(), "launch-advert");
        // The advert never leaves by itself; the pill lets the user through.
        QTest::qWait(200);
        QVERIFY(findItem(view->rootObject(), "advertView")->isVisible());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, pillCentre);
        QTRY_VERIFY_WITH_TIMEOUT(findItem(view->rootObject(), "desktopShell"), 10000);
        UiUtils::instance()->closeAllOverlays();
    }

    void updateAlertButtons_data()
    {
        QTest::addColumn<bool>("compulsory");
        QTest::newRow("optional") << false;
        QTest::newRow("compulsory") << true;
    }
    void updateAlertButtons()
    {
        QFETCH(bool, compulsory);
        ClientFixture client;
        auto view = openLaunchScreen();
        QStringList actions;
        VersionModel version;
        version.version = "1.4.1";
        UpdateSysAlert::views().update(version, compulsory, {"一", "二", "三"},
                                       [&](const QString &action) { actions << action; });
        QTRY_VERIFY(findItem(view->rootObject(), "updateAlert"));
        QQuickItem *alert = findItem(view->rootObject(), "updateAlert");
        QQuickItem *later = findItem(alert, "updateLater");
        QQuickItem *now = findItem(alert, "updateNow");
        QCOMPARE(later->isVisible(), !compulsory);
        if (compulsory) {
            const qreal centre = now->mapToScene(QPointF(now->width() / 2, 0)).x();
            QVERIFY(qAbs(centre - view->width() / 2.0) < 1.5);
        }
        saveScreenshot(view.get(), compulsory ? "update-compulsory" : "update-optional");
        // The site link leaves the alert open; "ljgx" closes it on the desktop, even compulsory.
        QQuickItem *site = findItem(alert, "updateSite");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, site->mapToScene(QPointF(site->width() / 2, site->height() / 2)).toPoint());
        QTRY_COMPARE(actions, QStringList{"site"});
        QVERIFY(findItem(view->rootObject(), "updateAlert"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, now->mapToScene(QPointF(now->width() / 2, now->height() / 2)).toPoint());
        QTRY_COMPARE(actions, (QStringList{"site", "update"}));
        QTRY_VERIFY(!findItem(view->rootObject(), "updateAlert") || !findItem(view->rootObject(), "updateAlert")->isVisible());
    }

    void activityAlertTapAndBackdrop()
    {
        ClientFixture client;
        auto view = openLaunchScreen();
        AlertAdsModel advert;
        advert.width = 200;
        advert.height = 300;
        QList<bool> closes;
        const auto show = [&] { UpdateSysAlert::views().activity(advert, [&](bool tapped) { closes << tapped; }); };
        show();
        QTRY_VERIFY(findItem(view->rootObject(), "activityAlert"));
        QQuickItem *picture = findItem(findItem(view->rootObject(), "activityAlert"), "activityPicture");
        QCOMPARE(picture->width(), 200.0);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, picture->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_COMPARE(closes, QList<bool>{true});
        QTRY_VERIFY(!findItem(view->rootObject(), "activityAlert") || !findItem(view->rootObject(), "activityAlert")->isVisible());
        show();
        QTRY_VERIFY(findItem(view->rootObject(), "activityAlert") && findItem(view->rootObject(), "activityAlert")->isVisible());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(closes, (QList<bool>{true, false}));
    }
};

void TestLaunch::announcementLinksOnlyItsWebAddresses()
{
    ClientFixture client;
    auto view = openLaunchScreen();
    int closed = 0;
    UpdateSysAlert::views().announce({QStringLiteral("详情见 https://vexa.example/n?a=1 。"), QStringLiteral("<a href=\"file:///etc\">x</a>")},
                                     [&] { ++closed; });
    QTRY_VERIFY(findItem(view->rootObject(), "announceAlert"));
    QStringList texts;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        const QVariant text = item->property("textFormat").isValid() ? item->property("text") : QVariant();
        if (text.isValid())
            texts << text.toString();
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(findItem(view->rootObject(), "announceAlert"));
    const QString all = texts.join('\n');
    QVERIFY2(all.contains("href=\"https://vexa.example/n?a=1\""), qPrintable(all));
    QVERIFY2(!all.contains("href=\"file:"), qPrintable(all)); // markup in the text is shown, not followed
    QQuickItem *confirm = findItem(findItem(view->rootObject(), "announceAlert"), "announceConfirm");
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, confirm->mapToScene(QPointF(10, 10)).toPoint());
    QTRY_COMPARE(closed, 1);
}

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
