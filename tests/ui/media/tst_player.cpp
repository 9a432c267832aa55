/*
 * Plays short clips in the player page and checks what reaches the screen, the controls and the
 * core. showPlayer loads the page for an address and returns a Shown, whose accessors dig the
 * player, the video output and the control state out of QML properties; waitForFrame must succeed
 * before a test relies on a picture. Tests of times, progress and tap timers use a CommandState
 * without a video. The last test counts the core's threads in the whole process, so a player left
 * open by an earlier one would make it fail.
 */
#include "media/player/command_state.h"
#include "media_threads.h"
#include "media/player/mpv_player.h"
#include "media/player/mpv_video_output.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"
#include "test_http_server.h"
#include "http/vexa_server.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
const QString clipPath = QStringLiteral(PLAYER_TEST_CLIP);
// The clip is 3 s of a 320x240 test picture with a tone.
constexpr qint64 clipMs = 3000;
constexpr int frameTimeout = 15000;

// The Loader is tied to the context property playing, so a test can create and destroy the player
// by switching it. playerView is an alias of the loaded item and is null while the Loader is
// inactive.
const QByteArray playerQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 640; height: 400
    property alias playerView: loader.item
    Loader {
        id: loader
        anchors.fill: parent
        active: playing
        sourceComponent: ShortVLCPlayer { url: address; cover: "" }
    }
}
)QML";

// An unreadable clip gives empty bytes, so that failure shows up later, as a video that draws no
// frame.
QByteArray clipBytes()
{
    QFile file(clipPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The player page and its parts, driven headless on the software scene graph, so frames go
// through the core's memory renderer.
class TestPlayer : public QObject
{
    Q_OBJECT

    struct Shown
    {
        // Owns the window and with it the items the accessors return, so those pointers must not
        // outlive the Shown. The accessors look everything up anew at each call and need a loaded
        // player.
        std::unique_ptr<QQuickView> view;
        QQuickItem *playerView() const { return view->rootObject()->property("playerView").value<QQuickItem *>(); }
        MpvPlayer *player() const { return playerView()->property("player").value<MpvPlayer *>(); }
        MpvVideoOutput *output() const { return playerView()->property("videoOutput").value<MpvVideoOutput *>(); }
        CommandState *controls() const
        {
            auto *controller = playerView()->property("controller").value<QObject *>();
            return controller->property("controls").value<CommandState *>();
        }
        bool shown(const char *name) const
        {
            // isVisible takes the parents into account, so an item inside a hidden layer counts as
            // not shown. So does an item that does not exist.
            QQuickItem *item = findItem(view->rootObject(), name);
            return item && item->isVisible();
        }
    };

    static std::unique_ptr<QQuickView> makeView(const QByteArray &qml, const QVariantMap &context)
    {
        return showQml(qml, context, QSize(640, 400));
    }

    static Shown showPlayer(const QString &address)
    {
        return {makeView(playerQml, {{"address", address}, {"playing", true}})};
    }

    // Shows a player and waits for its first frame on screen.
    static bool waitForFrame(const Shown &shown)
    {
        // The video output may still be null just after loading, so it is tested before hasFrame.
        // A timeout returns false, which the callers turn into a failure with QVERIFY.
        return QTest::qWaitFor([&] { return shown.output() && shown.output()->hasFrame(); }, frameTimeout);
    }

private slots:
    // The texts are minutes and seconds within the hour, with part seconds cut off: 3903000 ms are
    // 3903 s or 65 min 3 s, and without the full hour 05:03 is left.
    void timesDropTheHours_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("under a second") << qint64(999) << "00:00";
        QTest::newRow("minute and second") << qint64(61000) << "01:01";
        QTest::newRow("last second of an hour") << qint64(3599000) << "59:59";
        QTest::newRow("1 h 5 min 3 s") << qint64(3903000) << "05:03";
        QTest::newRow("negative reads as zero") << qint64(-4000) << "00:00";
    }
    void timesDropTheHours()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        CommandState controls;
        controls.setDuration(ms);
        controls.setPosition(ms);
        QCOMPARE(controls.durationText(), text);
        QCOMPARE(controls.positionText(), text);
    }

    // Progress is position over duration, held at 1, with a duration of 0 taken as 1: 1 / 1 gives
    // 1.0, and 12000 / 10000 is cut to 1.0. The seek value is the position held to the real
    // duration, so the same rows give 0 and 10000.
    void progressAndSeekValue_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<double>("progress");
        QTest::addColumn<qint64>("seekValue");
        QTest::newRow("unknown duration") << qint64(0) << qint64(0) << 0.0 << qint64(0);
        QTest::newRow("unknown duration counts as 1 ms") << qint64(1) << qint64(0) << 1.0 << qint64(0);
        QTest::newRow("quarter") << qint64(2500) << qint64(10000) << 0.25 << qint64(2500);
        QTest::newRow("past the end") << qint64(12000) << qint64(10000) << 1.0 << qint64(10000);
    }
    void progressAndSeekValue()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(double, progress);
        QFETCH(qint64, seekValue);
        CommandState controls;
        controls.setDuration(duration);
        controls.setPosition(position);
        // Dividing 0 by 0 would give NaN, which the first row would bring to light here.
        QVERIFY(std::isfinite(controls.progress()));
        QCOMPARE(controls.progress(), progress);
        QCOMPARE(controls.seekValue(), seekValue);
    }

    void hiddenBarWithoutDuration()
    {
        // The thin bar drawn while the controls are hidden, before the duration is known.
        auto view = makeView(R"QML(
import QtQuick
import Vexa
PlayerControlLayer {
    width: 400; height: 300
    controls: CommandState { hideDelay: 50 }
}
)QML",
                             {});
        auto *controls = view->rootObject()->property("controls").value<CommandState *>();
        controls->setPosition(0);
        // The first frame starts the 50 ms hide timer set in the QML above, so the thin bar
        // appears without a tap.
        controls->frameDrawn();
        QTRY_VERIFY(!controls->controlsShown());
        QTRY_VERIFY(findItem(view->rootObject(), "hiddenControls")->isVisible());
        // The forms cross-fade; the shown one is gone once the fade ends.
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(view->rootObject(), "shownControls")->isVisible(), 1500);
        QQuickItem *fill = findItem(view->rootObject(), "progressFill");
        QVERIFY(std::isfinite(fill->width()));
        QCOMPARE(fill->width(), 0.0);
        controls->setDuration(2000);
        controls->setPosition(500);
        // 500 of 2000 ms is a quarter of the 400 wide layer. The width is read without waiting, as
        // the bindings update within the setter.
        QCOMPARE(fill->width(), 100.0);
        saveScreenshot(view.get(), "player-hidden-bar");
    }

    void tapsWithinTheDelayShowTheControlsOnce()
    {
        CommandState controls;
        controls.setHideDelay(600);
        // The first frame's timer hides the controls.
        controls.frameDrawn();
        QTRY_VERIFY(!controls.controlsShown());
        QSignalSpy changes(&controls, &CommandState::changed);
        int shows = 0;
        // changed is sent for other changes too, so was keeps the last state and just a step from
        // hidden to shown is counted.
        connect(&controls, &CommandState::changed, this, [&, was = false]() mutable {
            if (controls.controlsShown() && !was)
                ++shows;
            was = controls.controlsShown();
        });

        QElapsedTimer sinceFirstTap;
        // Opens the speed menu so that the last check can see it closed along with the controls.
        controls.toggleSpeedMenu();
        controls.tap();
        sinceFirstTap.start();
        QVERIFY(controls.controlsShown());
        QVERIFY(!controls.tapAllowed());
        QTest::qWait(300);
        // Half the 600 ms delay has passed, so the next tap must be swallowed: not even a change
        // signal may follow.
        const int changesBefore = changes.size();
        controls.tap();
        QCOMPARE(changes.size(), changesBefore);

        // Hidden one delay after the first tap, not restarted by the second.
        QTRY_VERIFY_WITH_TIMEOUT(!controls.controlsShown(), 2000);
        // The first tap's timer ends near 600 ms; one restarted by the second tap would end near
        // 900. The limit of 850 lies between the two.
        QVERIFY2(sinceFirstTap.elapsed() < 850, qPrintable(QString::number(sinceFirstTap.elapsed())));
        QCOMPARE(shows, 1);
        QVERIFY(controls.tapAllowed());
        QVERIFY(controls.speedMenuHidden());
    }

    void firstFrameTimerRespectsATap()
    {
        // A tap while the first frame's timer runs keeps the controls up for the tap's delay.
        CommandState controls;
        controls.setHideDelay(300);
        controls.frameDrawn();
        QTest::qWait(150);
        controls.tap();
        controls.frameDrawn(); // only the first frame starts a timer
        // Ends 375 ms after the first frame: its own timer would have hidden the controls at 300,
        // while the tap at 150 holds them until 450.
        QTest::qWait(225);
        QVERIFY(!controls.firstFramePending());
        QVERIFY(controls.controlsShown());
        QTRY_VERIFY(!controls.controlsShown());
        QVERIFY(controls.tapAllowed());
    }

    void playerWithoutACoreFailsAtOnce()
    {
        // Once disposed (or when the core could not start) every operation is inert and
        // opening reports a failure instead of loading forever.
        MpvPlayer player;
        CommandState controls;
        // The controls are attached before dispose, so they are there to receive the failure that
        // open reports later.
        controls.setPlayer(&player);
        player.dispose();
        QVERIFY(!player.handle());
        player.play();
        player.playOrPause();
        player.seek(1000);
        player.setRate(1.5);
        player.next();
        // Created after the inert calls, so the single error counted comes from open, which
        // reports it before returning.
        QSignalSpy errors(&player, &MpvPlayer::errorReported);
        player.open(QUrl::fromLocalFile(clipPath).toString());
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().first().toInt() != 200);
        QVERIFY(controls.failed());
        QCOMPARE(player.rate(), 1.0);
    }

    void firstFrameOnScreen()
    {
        Shown shown = showPlayer(QUrl::fromLocalFile(clipPath).toString());
        // Headless runs ask for the software scene graph, runs on a (virtual) display for OpenGL;
        // either way the frame must reach the screen.
        const auto api = shown.view->rendererInterface()->graphicsApi();
        QCOMPARE(api, qEnvironmentVariable("QT_QUICK_BACKEND") == "software" ? QSGRendererInterface::Software
                                                                             : QSGRendererInterface::OpenGL);
        // Checked before waiting for a frame, since the first frame takes the loading view away.
        QVERIFY(shown.shown("loadingView"));
        QVERIFY(waitForFrame(shown));
        QCOMPARE(shown.output()->frameSize(), QSize(320, 240));
        QTRY_VERIFY(!shown.shown("loadingView"));
        QVERIFY(!shown.controls()->firstFramePending());

        // The frame is fitted into the 640x400 view: 533x400, centred.
        QQuickItem *slot = findItem(shown.view->rootObject(), "frameSlot");
        // The height limits the fit: 400 / 240 scales 320 to 533.3, and (640 - 533.3) / 2 leaves
        // 53.3 on the left.
        QCOMPARE(qRound(slot->width()), 533);
        QCOMPARE(qRound(slot->height()), 400);
        QCOMPARE(qRound(slot->x()), 53);

        // The picture itself reached the screen: the test pattern is not black.
        QTRY_VERIFY([&] {
            // QTRY_VERIFY evaluates the whole lambda again at each try, so each try looks at a
            // fresh grab.
            const QImage image = shown.view->grabWindow();
            int coloured = 0;
            for (int x = 80; x < 560; x += 16) {
                const QColor c = image.pixelColor(x, 120);
                coloured += (c.red() + c.green() + c.blue()) > 150;
            }
            // The colour strip of the pattern runs along the lower part, orange at its left: a frame
            // drawn upside down has it at the top.
            const QColor strip = image.pixelColor(150, 320);
            // y 320 lies 80 above the bottom edge; in a flipped picture the strip would sit near y
            // 80 instead.
            return coloured > 10 && strip.red() > 150 && strip.blue() < 100;
        }());
        QTRY_COMPARE(shown.controls()->duration(), clipMs);
        QTRY_VERIFY(shown.controls()->playing());
        saveScreenshot(shown.view.get(), "player-playing");
    }

    void playsFromTheNetwork()
    {
        TestHttpServer server;
        server.on("/clip.mp4", TestHttpServer::Response{200, clipBytes(), "video/mp4"});
        Shown shown = showPlayer(server.url("/clip.mp4"));
        QVERIFY(waitForFrame(shown));
        // A request must have reached the server, and the position above 0 further down shows that
        // playback moves on past the first frame.
        QVERIFY(!server.requestsTo("/clip.mp4").isEmpty());
        QTRY_VERIFY(shown.controls()->playing());
        QTRY_VERIFY(shown.controls()->position() > 0);
        QVERIFY(!shown.controls()->failed());
    }

    void playsFromTheReferenceServer()
    {
        // Locals are destroyed in reverse order: the player closes first, then the server goes,
        // and the data directory is removed last.
        QTemporaryDir data;
        VexaServer server;
        server.setLogging(false);
        ServerConfig config;
        config.dataDir = data.path();
        // Port 0 lets the system pick a free one; the address below takes the real number from the
        // running server's config.
        config.ports = {0};
        QString error;
        QVERIFY2(server.start(config, &error), qPrintable(error));
        const QString address = QStringLiteral("http://127.0.0.1:%1/media/video/clip1.mp4").arg(server.config().ports.first());
        Shown shown = showPlayer(address);
        QVERIFY(waitForFrame(shown));
        // The server's clip has another size than the local one, so the output must take its size
        // from the video.
        QCOMPARE(shown.output()->frameSize(), QSize(640, 360));
        QTRY_VERIFY(shown.controls()->playing());
        QTRY_VERIFY(shown.controls()->duration() > 0);
    }

    void releasingTheSeekBarWhilePausedSeeksAndPlays()
    {
        Shown shown = showPlayer(QUrl::fromLocalFile(clipPath).toString());
        QVERIFY(waitForFrame(shown));
        CommandState *controls = shown.controls();
        QTRY_VERIFY(controls->playing());
        controls->togglePlay();
        QTRY_VERIFY(!controls->playing());
        const qint64 pausedAt = shown.player()->position();

        // Dragging moves only what the bar shows.
        controls->dragTo(2500);
        QCOMPARE(controls->position(), qint64(2500));
        QTest::qWait(300);
        QCOMPARE(shown.player()->position(), pausedAt);
        QVERIFY(!controls->playing());

        // One call both seeks and resumes. From 2000 a second of the clip is left, and the checks
        // use >= because playback goes on meanwhile.
        controls->seekReleased(2000);
        QTRY_VERIFY(controls->playing());
        QTRY_VERIFY(shown.player()->position() >= 2000);
        QVERIFY(controls->position() >= 2000);
    }

    void tapsOnTheVideo()
    {
        Shown shown = showPlayer(QUrl::fromLocalFile(clipPath).toString());
        QVERIFY(waitForFrame(shown));
        CommandState *controls = shown.controls();
        QTRY_VERIFY(controls->playing());
        QVERIFY(controls->controlsShown());

        // The middle of the picture plays and pauses.
        QTest::mouseClick(shown.view.get(), Qt::LeftButton, {}, QPoint(320, 200));
        QTRY_VERIFY(!controls->playing());
        // A tap in the middle does not count as a tap on the controls, so it does not start the
        // tap delay.
        QVERIFY(controls->tapAllowed());
        QTest::mouseClick(shown.view.get(), Qt::LeftButton, {}, QPoint(320, 200));
        QTRY_VERIFY(controls->playing());

        // Above that area a tap counts as a tap on the controls: it starts their hide timer.
        QTest::mouseClick(shown.view.get(), Qt::LeftButton, {}, QPoint(320, 20));
        QVERIFY(!controls->tapAllowed());
        QVERIFY(controls->controlsShown());
    }

    void draggingTheSeekBar()
    {
        Shown shown = showPlayer(QUrl::fromLocalFile(clipPath).toString());
        QVERIFY(waitForFrame(shown));
        CommandState *controls = shown.controls();
        QTRY_COMPARE(controls->duration(), clipMs);
        controls->togglePlay();
        QTRY_VERIFY(!controls->playing());
        const qint64 pausedAt = shown.player()->position();

        auto *bar = qobject_cast<QQuickItem *>(findItem(shown.view->rootObject(), "seekBar"));
        const qreal left = bar->property("leftPadding").toReal();
        const qreal span = bar->width() - left - bar->property("rightPadding").toReal();
        // Maps a share of the track, from 0 to 1, to a scene point. The track lies between the two
        // paddings, so they are taken off the width.
        const auto at = [&](qreal share) { return bar->mapToScene(QPointF(left + span * share, bar->height() / 2)).toPoint(); };
        QTest::mousePress(shown.view.get(), Qt::LeftButton, {}, at(0.2));
        // The limit is 0.81 rather than 0.8 because adding 0.1 repeatedly is not exact and might
        // miss the last move.
        for (qreal share = 0.3; share <= 0.81; share += 0.1)
            QTest::mouseMove(shown.view.get(), at(share), 20);
        // Held: the shown position follows the hand, the player stays where it was.
        QVERIFY(qAbs(controls->position() - 2400) < 150);
        // The pointer rests at 0.8 of 3000 ms, which is 2400 ms and reads 00:02 in whole seconds.
        QCOMPARE(findItem(shown.view->rootObject(), "positionText")->property("text").toString(), QStringLiteral("00:02"));
        QTest::qWait(200);
        QCOMPARE(shown.player()->position(), pausedAt);

        QTest::mouseRelease(shown.view.get(), Qt::LeftButton, {}, at(0.8));
        QTRY_VERIFY(controls->playing());
        QTRY_VERIFY(shown.player()->position() >= 2300);
    }

    void speedMenu()
    {
        Shown shown = showPlayer(QUrl::fromLocalFile(clipPath).toString());
        QVERIFY(waitForFrame(shown));
        CommandState *controls = shown.controls();
        QCOMPARE(controls->speedText(), QStringLiteral("1.0 X"));
        controls->toggleSpeedMenu();
        QTRY_VERIFY(shown.shown("speedMenu"));
        QCOMPARE(findItem(shown.view->rootObject(), "speedEntry_1.0")->property("color").value<QColor>(), QColor(0xE8, 0x62, 0x61));
        saveScreenshot(shown.view.get(), "player-speed-menu");

        // A tap on the 1.5 entry sets the rate, colours the entry and closes the menu.
        QQuickItem *entry = findItem(shown.view->rootObject(), "speedEntry_1.5");
        QTest::mouseClick(shown.view.get(), Qt::LeftButton, {}, entry->mapToScene(QPointF(25, 15)).toPoint());
        QCOMPARE(controls->speed(), 1.5);
        QVERIFY(controls->speedMenuHidden());
        // speed is the choice and changes at once; the player's rate follows later, so it is
        // polled.
        QTRY_COMPARE(shown.player()->rate(), 1.5);
        QCOMPARE(entry->property("color").value<QColor>(), QColor(0xE8, 0x62, 0x61));
        QCOMPARE(findItem(shown.view->rootObject(), "speedEntry_1.0")->property("color").value<QColor>(), QColor(Qt::white));
        QCOMPARE(controls->speedText(), QStringLiteral("1.5 X"));

        // Choosing it again does nothing: the menu stays open and the rate is not set again
        // (the player's rate is moved aside first, so a repeated set would show).
        controls->toggleSpeedMenu();
        shown.player()->setRate(1.2);
        QTRY_COMPARE(shown.player()->rate(), 1.2);
        controls->chooseSpeed(QStringLiteral("1.5"));
        // Gives a repeated set the time to reach the player before the rate is compared.
        QTest::qWait(200);
        QCOMPARE(shown.player()->rate(), 1.2);
        QCOMPARE(controls->speed(), 1.5);
        QVERIFY(!controls->speedMenuHidden());
    }

    void unplayableAddressesShowTheFailure_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("nothing listens") << "closed";
        QTest::newRow("not found") << "404";
        QTest::newRow("not a video") << "text";
    }
    void unplayableAddressesShowTheFailure()
    {
        QFETCH(QString, kind);
        TestHttpServer server;
        // The type says video but the body is 4096 times the letter x, so the failure has to come
        // from reading the content.
        server.on("/notes.mp4", TestHttpServer::Response{200, QByteArray(4096, 'x'), "video/mp4"});
        const QString address = kind == "closed" ? QStringLiteral("http://127.0.0.1:%1/a.mp4").arg(closedPort())
                                : kind == "404"  ? server.url("/missing.mp4")
                                                 : server.url("/notes.mp4");
        Shown shown = showPlayer(address);
        QTRY_VERIFY_WITH_TIMEOUT(shown.controls()->failed(), frameTimeout);
        QTRY_VERIFY(shown.shown("failedLayer"));
        QVERIFY(!shown.shown("loadingView"));
        QVERIFY(!shown.shown("shownControls"));
        saveScreenshot(shown.view.get(), "player-failed-" + kind);
    }

    void completedShowsReplay()
    {
        Shown shown = showPlayer(QUrl::fromLocalFile(clipPath).toString());
        QVERIFY(waitForFrame(shown));
        CommandState *controls = shown.controls();
        controls->seekReleased(clipMs - 300);
        QTRY_VERIFY_WITH_TIMEOUT(controls->completed(), 5000);
        QTRY_VERIFY(shown.shown("completedLayer"));
        saveScreenshot(shown.view.get(), "player-completed");

        // The replay sign plays the one video again.
        QQuickItem *replay = findItem(shown.view->rootObject(), "replayButton");
        QTest::mouseClick(shown.view.get(), Qt::LeftButton, {}, replay->mapToScene(QPointF(18, 18)).toPoint());
        QTRY_VERIFY(!controls->completed());
        QTRY_VERIFY(controls->playing());
        QTRY_VERIFY(!shown.shown("completedLayer"));
    }

    // closeAfterMs selects a stage rather than a time: -1 closes right after creation, 0 once the
    // video output exists, 1 once a first frame is there.
    void closingLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("closeAfterMs");
        QTest::newRow("at once") << -1;
        QTest::newRow("while loading") << 0;
        QTest::newRow("while playing") << 1;
    }
    void closingLeavesNothingBehind()
    {
        QFETCH(int, closeAfterMs);
        // Every player of the earlier cases is gone by now, with its threads.
        QTRY_COMPARE_WITH_TIMEOUT(mediaThreads(), 0, 5000);
        // Starts with playing false, so the window exists without a player and the switch below
        // creates one.
        auto view = makeView(playerQml, {{"address", QUrl::fromLocalFile(clipPath).toString()}, {"playing", false}});
        QTest::qWait(100);
                // A Loader creates its item synchronously by default, so playerView is already set
                // on the next line.
                view->rootContext()->setContextProperty("playing", true);
        auto *item = view->rootObject()->property("playerView").value<QQuickItem *>();
        QVERIFY(item);
        if (closeAfterMs == 0)
            QTRY_VERIFY(item->property("videoOutput").value<QObject *>());
        if (closeAfterMs == 1)
            QTRY_VERIFY_WITH_TIMEOUT(item->property("videoOutput").value<MpvVideoOutput *>() &&
                                         item->property("videoOutput").value<MpvVideoOutput *>()->hasFrame(),
                                     frameTimeout);
        // Proves that the count sees the core's threads, without which the final 0 would mean
        // nothing. The earliest stage is left out, as nothing has been waited for there.
        if (closeAfterMs >= 0)
            QVERIFY(mediaThreads() > 0);
        view->rootContext()->setContextProperty("playing", false);
        // The Loader lets go of the item at once, while the threads take longer to end and are
        // polled for below.
        QVERIFY(!view->rootObject()->property("playerView").value<QQuickItem *>());
        // The core stops once both the player and the drawing side let go of it.
        QTRY_COMPARE_WITH_TIMEOUT(mediaThreads(), 0, 5000);
    }
};

QTEST_MAIN(TestPlayer)
#include "tst_player.moc"
