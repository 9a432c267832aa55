/*
 * Drives the player page inside the real main window: a case opens the page through the router,
 * waits for the split stack to reach depth 2, acts with synthetic keys or clicks, and expects
 * depth 1 again. One engine, one window and one local server serve all the cases, so cleanup pops
 * whatever a failed case left open. The helpers hold nothing; they walk the live QML objects by
 * property name, from the stack to its top page, the player view, and then the player or its
 * controller.
 */
#include "client_fixture.h"
#include "media/player/command_state.h"
#include "media_threads.h"
#include "common/engine_setup.h"
#include "common/go_split_routers.h"
#include "media/player/mpv_player.h"
#include "media/player/mpv_video_output.h"
#include "quick_find.h"
#include "screenshots.h"
#include "test_http_server.h"
#include "common/ui_utils.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

// The player page opened by its route in the real program window, playing a demo clip of the
// reference server.
class TestPlayerPage : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Declared after m_client, so it is also destroyed before it: the QML objects go while the
    // client they use still exists.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QString m_media;

    QQuickItem *stack() { return findItem(m_window, "splitStack"); }
    int depth() { return stack()->property("depth").toInt(); }
    QQuickItem *top() { return stack()->property("currentItem").value<QQuickItem *>(); }
    // Null when the page made no player, as emptyAddressMakesNoPlayer expects. player() and
    // controls() dereference it, so call those only once a player is there.
    QQuickItem *playerView() { return top()->property("player").value<QQuickItem *>(); }
    MpvPlayer *player() { return playerView()->property("player").value<MpvPlayer *>(); }
    CommandState *controls()
    {
        auto *controller = playerView()->property("controller").value<QObject *>();
        return controller->property("controls").value<CommandState *>();
    }
    // Accepts a missing view or output, so it can be polled from the moment the page opens.
    bool frameShown()
    {
        auto *output = playerView() ? playerView()->property("videoOutput").value<MpvVideoOutput *>() : nullptr;
        return output && output->hasFrame();
    }
    void openPlayer(const QString &cover, const QString &url)
    {
        // Each address must stay one route segment, so its slashes become %2F. Both go into a
        // single arg() call because that replaces the markers in one pass; with chained calls the
        // "%2" of a "%2F" in the cover would be taken for the second marker.
        const QString route = QStringLiteral("/homeplayerpage/%1/%2")
                                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(cover)),
                                       QString::fromLatin1(QUrl::toPercentEncoding(url)));
        GoSplitRouters::instance()->prepJumpRoute(route);
        QTRY_COMPARE(depth(), 2);
        QCOMPARE(top()->objectName(), QStringLiteral("homePlayerPage"));
        QTRY_VERIFY(!stack()->property("busy").toBool());
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        VexaServer &server = m_client->startServer();
        m_media = QStringLiteral("http://127.0.0.1:%1/media/").arg(server.config().ports.first());
        m_engine = std::make_unique<QQmlApplicationEngine>();
        EngineSetup::prepare(m_engine.get());
        m_engine->load(QUrl("qrc:/Vexa/Main.qml"));
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY_WITH_TIMEOUT(findItem(m_window, "tabView"), 10000);
        // The start-up alerts of the demo server would hold Escape, as any modal overlay does.
        UiUtils::instance()->closeAllOverlays();
    }
    void cleanupTestCase()
    {
        m_engine.reset();
        m_client.reset();
    }

    void cleanup()
    {
        // The short wait runs the event loop between pops, so that depth() is read after the
        // previous pop had a chance to happen.
        while (depth() > 1)
            GoSplitRouters::instance()->splitPopView(), QTest::qWait(10);
        QTRY_VERIFY(!stack()->property("busy").toBool());
    }

    void playsWithKeysAndClosesWithEscape()
    {
                const QString cover = m_media + QStringLiteral("pic/640x360/showcase-poster.jpg");
        const QString url = m_media + QStringLiteral("video/clip1.mp4");
        openPlayer(cover, url);
        QCOMPARE(top()->property("coverAddress").toString(), cover);
        QCOMPARE(top()->property("videoAddress").toString(), url);
        QTRY_VERIFY_WITH_TIMEOUT(frameShown(), 20000);
        QTRY_VERIFY(controls()->playing());
        saveScreenshot(m_window, "player-page");
        // Without this, the zero expected after closing would also hold for a count that never
        // rose.
        QVERIFY(mediaThreads() > 0);

        // Space pauses and plays; the arrows step five seconds either way.
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY(!controls()->playing());
        const qint64 pausedAt = player()->position();
        QTest::keyClick(m_window, Qt::Key_Right);
        // Paused at 2000 ms, a step must reach at least 6900. Near the end of the clip a full step
        // does not fit, so duration less 100 ms is enough there.
        QTRY_VERIFY(player()->position() >= qMin(pausedAt + 4900, player()->duration() - 100));
        QTest::keyClick(m_window, Qt::Key_Left);
        QTRY_VERIFY(player()->position() <= pausedAt + 200);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY(controls()->playing());

        // Escape reaches the window's back shortcut through the page.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(mediaThreads(), 0, 5000);
    }

    void backArrowClosesWhileLoading()
    {
        // This server answers late, so the page is still loading when it closes.
        TestHttpServer slow;
        // The body is no real video; only the 3000 ms delay matters, as it keeps the page loading
        // during the whole case.
        slow.on("/late.mp4", TestHttpServer::Response{200, QByteArray(1024, 'x'), "video/mp4", 3000});
        openPlayer(m_media + QStringLiteral("pic/640x360/showcase-poster.jpg"), slow.url("/late.mp4"));
        // The page must be closed with the request already under way, not before it was sent.
        QTRY_VERIFY(!slow.requestsTo("/late.mp4").isEmpty());
        QQuickItem *back = findItem(top(), "backArrow");
        QVERIFY(back && back->isVisible());
        QVERIFY(findItem(top(), "loadingView")->isVisible());
        QTest::qWait(300); // the poster arrives
        // The program's start-up pop-up may be up by now; it is not what this case is about.
        UiUtils::instance()->closeAllOverlays();
        saveScreenshot(m_window, "player-loading");
        QElapsedTimer closing;
        closing.start();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
        QTRY_COMPARE(depth(), 1);
        // Closing does not wait for the slow answer.
        QVERIFY2(closing.elapsed() < 1500, qPrintable(QString::number(closing.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(mediaThreads(), 0, 5000);
    }

    void emptyAddressMakesNoPlayer()
    {
        // Opened with a property map instead of a route, which hands the page two truly empty
        // strings.
        GoSplitRouters::instance()->splitToView(GoSplitRouters::instance()->pageUrl("HomePlayerPage"),
                                                {{"cover", QString()}, {"url", QString()}});
        QTRY_COMPARE(depth(), 2);
        QCOMPARE(top()->objectName(), QStringLiteral("homePlayerPage"));
        QVERIFY(!playerView());
        QCOMPARE(top()->property("backgroundColor").value<QColor>(), QColor(Qt::black));
        QTest::keyClick(m_window, Qt::Key_Space); // nothing to play; must not fail
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(depth(), 1);
    }
};

QTEST_MAIN(TestPlayerPage)
#include "tst_player_page.moc"
