/*
 * Shows picture items in a window and checks how they load, fit, fail, animate and get recycled,
 * against an in-process picture server that counts the requests for a path. show passes the
 * server's address into the QML as host; the tests then poll the items' loaded and failed
 * properties, look up child items by object name and compare pixels of a grabbed window. Client,
 * server and request counts live for the whole class, so what one test loads can affect a later
 * one.
 */
#include "app/app_global.h"
#include "client_fixture.h"
#include "common/engine_setup.h"
#include "common/go_split_routers.h"
#include "media/image_request_async.h"
#include "picture_server.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

// NetImageTool rendered headless against a picture host on 127.0.0.1.
class TestNetImage : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    std::unique_ptr<PictureServer> m_server;

    std::unique_ptr<QQuickView> show(const QByteArray &qml)
    {
        return showQml("import QtQuick\nimport Vexa\n" + qml, {{"host", m_server->url()}}, QSize(700, 500), true);
    }
    static QQuickItem *item(QQuickView *view, const char *name)
    {
        return findItem(view->rootObject(), QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = std::make_unique<PictureServer>();
        m_server->addPicture("/w300.png", 300, 200);
        m_server->addPicture("/shared.png", 40, 40);
        m_server->addBytes("/anim.gif", animatedGif());
    }

    void samePictureInTwoViewsIsFetchedOnce()
    {
        auto view = show(R"QML(
Column {
    NetImageTool { objectName: "a"; width: 120; height: 120; address: host + "/shared.png" }
    NetImageTool { objectName: "b"; width: 120; height: 120; address: host + "/shared.png"; radius: 10 }
})QML");
        // Both items start in the same load, so the second may ask while the first fetch is still
        // under way. The count is read after both have loaded, when a second fetch would have
        // shown.
        QTRY_VERIFY(item(view.get(), "a")->property("loaded").toBool());
        QTRY_VERIFY(item(view.get(), "b")->property("loaded").toBool());
        QCOMPARE(m_server->fetchesOf("/shared.png"), 1);
        QVERIFY(!findItem(item(view.get(), "a"), "netImageSkeleton")->isVisible());
        // The cover fit fills the box.
        const QImage shot = view->grabWindow();
        // The boxes are 120 by 120, so this is the centre of the first item, and y 180 is that of
        // the second, one box further down.
        QCOMPARE(shot.pixelColor(60, 60), QColor(0xF6, 0x4A, 0x52));
        // So does the rounded one, whichever renderer draws it (the software one runs no masks).
        QCOMPARE(shot.pixelColor(60, 180), QColor(0xF6, 0x4A, 0x52));
        saveScreenshot(view.get(), "net-image-shared");
    }

    void containNeverWiderThanThePicture_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<qreal>("drawnWidth");
        QTest::addColumn<qreal>("drawnHeight");
        QTest::newRow("wide column") << 600 << 300.0 << 200.0;
        // The drawn width is the smaller of column and picture width: 200 instead of 300 scales
        // the height to 200 * 2 / 3, about 133.3.
        QTest::newRow("narrow column") << 200 << 200.0 << 200.0 * 2 / 3;
    }
    void containNeverWiderThanThePicture()
    {
        QFETCH(int, column);
        QFETCH(qreal, drawnWidth);
        QFETCH(qreal, drawnHeight);
        auto view = show(QStringLiteral(R"QML(
Item { NetImageTool { objectName: "pic"; width: %1; fit: "contain"; address: host + "/w300.png" } })QML")
                             .arg(column).toUtf8());
        QQuickItem *pic = item(view.get(), "pic");
        QTRY_VERIFY(pic->property("loaded").toBool());
        QCOMPARE(pic->property("drawnWidth").toReal(), drawnWidth);
        // A pixel of slack, as 133.3 may be rounded. The item is given no height, so its implicit
        // height must follow the drawn picture.
        QVERIFY(qAbs(pic->property("drawnHeight").toReal() - drawnHeight) < 1);
        QVERIFY(qAbs(pic->implicitHeight() - drawnHeight) < 1);
    }

    void containedPictureIsFetchedOnceWithoutTheDiskCache()
    {
        // A path of its own, so that neither an earlier load nor an earlier fetch count can reach
        // this test.
        m_server->addPicture("/uncached.png", 300, 200);
        // The disk cache could not be opened: its size and its frames still make one fetch.
        auto box = std::move(AppGlobal::imageCacheBox);
        // Runs even when a failing check returns early, since later tests use the cache box again.
        // Being declared before the view, the guard puts the box back after the view is gone.
        const auto restore = qScopeGuard([&] { AppGlobal::imageCacheBox = std::move(box); });
        auto view = show(R"QML(
Item { NetImageTool { objectName: "pic"; width: 600; fit: "contain"; address: host + "/uncached.png" } })QML");
        QQuickItem *pic = item(view.get(), "pic");
        QTRY_VERIFY(pic->property("loaded").toBool());
        QCOMPARE(pic->property("drawnWidth").toReal(), 300.0);
        QCOMPARE(m_server->fetchesOf("/uncached.png"), 1);
    }

    void placeholdersStayWhenAPictureFails()
    {
        // The count may hold fetches from other tests, so one more than before is expected. The
        // garbage path is compared with 1 outright, which needs this test to run before others
        // that load it.
        const int before = m_server->fetchesOf("/missing.png");
        auto view = show(R"QML(
Row {
    NetImageTool { objectName: "cover"; width: 100; height: 100; address: host + "/missing.png" }
    NetImageTool { objectName: "contain"; width: 100; fit: "contain"; address: host + "/garbage.png" }
    NetImageTool { objectName: "none"; width: 100; height: 100; address: "" }
})QML");
        QTRY_COMPARE(m_server->fetchesOf("/missing.png"), before + 1);
        QTRY_COMPARE(m_server->fetchesOf("/garbage.png"), 1);
        // The counts can rise before the replies have reached the items, so a placeholder that
        // would vanish wrongly gets time to do so.
        QTest::qWait(200);
        QVERIFY(findItem(item(view.get(), "cover"), "netImageSkeleton")->isVisible());
        QVERIFY(findItem(item(view.get(), "contain"), "netImageSpinner")->isVisible());
        QVERIFY(findItem(item(view.get(), "none"), "netImageEmpty")->isVisible());
        // A failed reply must not be stored, or later loads would be answered with it from the
        // disk.
        QVERIFY(!AppGlobal::imageCacheBox->contains(ImageRequestAsync::cacheKey(m_server->url("/missing.png"))));
        for (const char *name : {"cover", "contain"}) {
            // The failure is recorded, but without showsFailure the mark stays hidden and the
            // placeholder stands.
            QTRY_VERIFY(item(view.get(), name)->property("failed").toBool());
            QVERIFY(!findItem(item(view.get(), name), "netImageBroken")->isVisible());
        }
        saveScreenshot(view.get(), "net-image-placeholders");
    }

    void failuresShowTheBrokenMarkWhereAsked()
    {
        auto view = show(R"QML(
Row {
    NetImageTool { objectName: "missing"; width: 100; height: 100; showsFailure: true; address: host + "/missing.png" }
    NetImageTool { objectName: "garbage"; width: 100; fit: "contain"; showsFailure: true; address: host + "/garbage.png" }
    NetImageTool { objectName: "text"; width: 100; fit: "contain"; showsFailure: true; address: host + "/text.png" }
    NetImageTool { objectName: "good"; width: 100; fit: "contain"; showsFailure: true; address: host + "/shared.png" }
})QML");
        for (const char *name : {"missing", "garbage", "text"}) {
            QQuickItem *tool = item(view.get(), name);
            QTRY_VERIFY2(findItem(tool, "netImageBroken")->isVisible(), name);
            QVERIFY(!findItem(tool, "netImageSpinner")->isVisible());
            QVERIFY(!findItem(tool, "netImageSkeleton")->isVisible());
        }
        QQuickItem *good = item(view.get(), "good");
        QTRY_VERIFY(good->property("loaded").toBool());
        QVERIFY(!good->property("failed").toBool());
        QVERIFY(!findItem(good, "netImageBroken")->isVisible());
        saveScreenshot(view.get(), "net-image-broken");
    }

    void animatedPicturesPlay()
    {
        auto view = show(R"QML(
NetImageTool { objectName: "gif"; width: 80; height: 80; address: host + "/anim.gif" })QML");
        QQuickItem *gif = item(view.get(), "gif");
        QTRY_VERIFY(gif->property("loaded").toBool());
        QQuickItem *still = findItem(gif, "netImage");
        // With two frames the tool hides this still item and hands over to an animated view.
        QCOMPARE(still->property("frameCount").toInt(), 2);
        QTRY_VERIFY(!still->isVisible()); // the animated view took over
        // The first frame is red; the animation moves on to the blue one.
        QTRY_COMPARE_WITH_TIMEOUT(view->grabWindow().pixelColor(40, 40), QColor(Qt::blue), 3000);
    }

    void avatarOpensTheUsersPage()
    {
        m_server->addPicture("/face.png", 64, 64);
        // The spy must exist before the click, since it records signals from its creation on. The
        // page's path is the third argument of the signal.
        QSignalSpy pushes(GoSplitRouters::instance(), &GoSplitRouters::pushRequested);
        auto view = show(R"QML(
Row {
    UserThumbWidget { objectName: "withAff"; user: ({ thumb: host + "/face.png", aff: 10086 }) }
    UserThumbWidget { objectName: "guest"; user: ({ thumb: "", aff: 0 }) }
    MemberVip { objectName: "noBadge"; address: "" }
})QML");
        QQuickItem *avatar = item(view.get(), "withAff");
        QTRY_VERIFY(findItem(avatar, "avatarPicture")->property("loaded").toBool());
        QVERIFY(!findItem(avatar, "avatarFrame")->isVisible());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, avatar->mapToScene(QPointF(10, 10)).toPoint());
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().at(2).toString(), QStringLiteral("/mineotherusercenter/10086"));
        QQuickItem *guest = item(view.get(), "guest");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, guest->mapToScene(QPointF(10, 10)).toPoint());
        // That nothing is pushed cannot be polled for, so a fixed wait gives a wrong push time to
        // arrive.
        QTest::qWait(50);
        QCOMPARE(pushes.size(), 1); // no number, no page
        QVERIFY(!item(view.get(), "noBadge")->isVisible());
    }

    void longListStaysBounded()
    {
        // Hues run in steps of 6 from 0 to 354, within the 359 that fromHsv accepts.
        for (int i = 0; i < 60; ++i)
            m_server->addPicture(QStringLiteral("/row%1.png").arg(i), 400, 300, QColor::fromHsv(i * 6, 200, 220));
        auto view = show(R"QML(
ListView {
    objectName: "list"
    anchors.fill: parent
    model: 60
    reuseItems: true
    delegate: NetImageTool { width: ListView.view.width; height: 90; address: host + "/row" + index + ".png" }
})QML");
        QQuickItem *list = item(view.get(), "list");
        // Makes sure the list has been laid out and its first row has asked for its picture before
        // the fling starts.
        QTRY_VERIFY(m_server->fetchesOf("/row0.png") == 1);
        // A fling to the end within one frame: the rows passed over are never made, so their
        // pictures are never fetched.
        for (int y = 0; y <= 60 * 90; y += 900)
            list->setProperty("contentY", y);
        QTest::qWait(300);
        // Adds up requests, not rows: a row fetched twice counts twice, so a sum below 60 means
        // that at least one row was skipped.
        int fetched = 0;
        for (int i = 0; i < 60; ++i)
            fetched += m_server->fetchesOf(QStringLiteral("/row%1.png").arg(i));
        QVERIFY2(fetched < 60, qPrintable(QString::number(fetched)));
        // Scrolling back page by page: only what the screen shows (and a little around it) is kept
        // as rows, not all sixty: the list recycles its delegates.
        for (int y = 60 * 90; y >= 0; y -= 900) {
            list->setProperty("contentY", y);
            // Unlike the fling, this lets the event loop run after each step, so rows are really
            // made or reused along the way.
            QTest::qWait(30);
        }
        // A view 500 high touches at most 7 rows of 90; the limit of 30 leaves room for those kept
        // ready outside it.
        int rows = 0;
        for (QQuickItem *child : list->property("contentItem").value<QQuickItem *>()->childItems())
            rows += child->isVisible() ? 1 : 0;
        QVERIFY2(rows < 30, qPrintable(QString::number(rows)));
    }
};

QTEST_MAIN(TestNetImage)
#include "tst_net_image.moc"
