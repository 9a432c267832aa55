/*
 * Exercises the picture viewer in windows of its own, with pictures from a local server. A case
 * packs picture addresses and a start index into a record, loads the viewer with it as the url
 * property, drives it by keys, mouse, wheel or direct calls, and reads the outcome from named
 * items. The client and the picture server are shared, while the views belong to the case that
 * opened them. Closing is seen as the router's popRequested signal, because a lone view has no
 * stack to pop. The zoom cases watch two layers of one picture: a still decoded for 1× and a
 * sharper detail drawn over it.
 */
#include "client_fixture.h"
#include "net/encdecrypt.h"
#include "common/engine_setup.h"
#include "common/go_split_routers.h"
#include "json_text.h"
#include "picture_server.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"

#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

// The picture viewer, rendered headless with pictures from a local host.
class TestPreview : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    std::unique_ptr<PictureServer> m_server;

    // The JSON is put together as text, so paths must be free of quotes, backslashes and percent
    // markers. The index goes in unchecked, which lets a case send -1 or 9.
    QString record(const QStringList &paths, int index)
    {
        QStringList resources;
        for (const QString &path : paths)
            resources << "\"" + m_server->url(path) + "\"";
        return EncDecrypt::encry(QStringLiteral("{\"resources\":[%1],\"index\":%2}").arg(resources.join(',')).arg(index));
    }
    // Names /p0.png up to /p(count-1).png. initTestCase serves five of these, so a count above 5
    // would include pictures the server was not given.
    QString record(int count, int index)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << QStringLiteral("/p%1.png").arg(i);
        return record(paths, index);
    }
    // The engine is prepared and the url property set before setSource, since that call creates
    // the page and initial properties count only at creation. The root follows the 800 by 600
    // window, and the fixed pointer positions in the cases rely on that size.
    std::unique_ptr<QQuickView> open(const QString &url)
    {
        auto view = std::make_unique<QQuickView>();
        EngineSetup::prepare(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setInitialProperties({{"url", url}});
        view->setSource(QUrl("qrc:/Vexa/media/viewer/HomePreviewViewPage.qml"));
        view->resize(800, 600);
        view->show();
        QTest::qWaitForWindowExposed(view.get());
        return view;
    }
    static QString counter(QQuickView *view)
    {
        return findItem(view->rootObject(), "previewCounter")->property("text").toString();
    }
    // The pager may have no current item just after opening, so cases wait for this to be non-null
    // before using it or picture().
    static QQuickItem *current(QQuickView *view)
    {
        return findItem(view->rootObject(), "previewPager")->property("currentItem").value<QQuickItem *>();
    }
    static QQuickItem *picture(QQuickView *view)
    {
        return findItem(current(view), "previewPicture");
    }
    // Turns the wheel by whole notches (up: positive) with the pointer at a point.
    static void wheel(QQuickView *view, QPoint at, int notches)
    {
        for (int i = 0; i < qAbs(notches); ++i) {
            // An angle delta of 120 is one standard wheel notch. sendEvent delivers at once, so
            // callers can read the new zoom right after wheel() returns.
            QWheelEvent event(at, view->mapToGlobal(at), {}, QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &event);
        }
    }
    // The largest brightness step between neighbouring pixels along a row of the window.
    static int sharpestStep(const QImage &shot, int y)
    {
        // The 100 pixels at either side are left out. On the striped picture a sharp row gives
        // about 250 - 20 = 230, and a blended one gives close to 0.
        int sharpest = 0;
        for (int x = 100; x < shot.width() - 100; ++x)
            sharpest = qMax(sharpest, qAbs(qGray(shot.pixel(x, y)) - qGray(shot.pixel(x + 1, y))));
        return sharpest;
    }
    // Presses at the first y, moves through the others and releases at the last, all at x 400. The
    // 16 ms pauses make it a movement over time, not one jump.
    static void drag(QQuickView *view, QList<int> ys)
    {
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(400, ys.first()));
        for (int y : ys.mid(1))
            QTest::mouseMove(view, QPoint(400, y), 16);
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(400, ys.last()), 16);
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = std::make_unique<PictureServer>();
        // Hues 0, 60, 120, 180 and 240 keep the five pictures apart in the screenshots.
        for (int i = 0; i < 5; ++i)
            m_server->addPicture(QStringLiteral("/p%1.png").arg(i), 400, 300, QColor::fromHsv(i * 60, 200, 230));
        // Twice the viewer's size, in one-pixel stripes: decoded at the viewer's size they
        // blend into grey; only a decode at the picture's own size shows them.
        // Two shapes in corners make it look like something, away from the rows checked.
        QImage stripes(1600, 1200, QImage::Format_RGB32);
        for (int x = 0; x < stripes.width(); ++x) {
            for (int y = 0; y < stripes.height(); ++y)
                stripes.setPixel(x, y, x % 2 ? qRgb(250, 250, 250) : qRgb(20, 20, 20));
        }
        {
            // The inner scope ends the painter before the image is handed to the server.
            QPainter painter(&stripes);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xF6, 0x4A, 0x52));
            // The circle covers picture rows 100 to 400 and the rectangle 850 to 1100. At 1× that
            // is window rows 50 to 200 and 425 to 550, so window row 300 crosses stripes alone.
            painter.drawEllipse(QPoint(250, 250), 150, 150);
            painter.setBrush(QColor(0x3A, 0x7B, 0xF6));
            painter.drawRoundedRect(QRect(1200, 850, 300, 250), 40, 40);
        }
        m_server->addImage("/stripes.png", stripes);
    }

    // An index outside the list, below or above, falls back to the first picture.
    void opensOnTheChosenPicture_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("third of five") << 2 << "3 / 5";
        QTest::newRow("not found") << -1 << "1 / 5";
        QTest::newRow("past the end") << 9 << "1 / 5";
    }
    void opensOnTheChosenPicture()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        auto view = open(record(5, index));
        QTRY_COMPARE(counter(view.get()), expected);
        QTRY_VERIFY(findItem(current(view.get()), "previewPicture")->property("loaded").toBool());
        QCOMPARE(findItem(current(view.get()), "previewPicture")->property("address").toString(),
                 m_server->url(QStringLiteral("/p%1.png").arg(index >= 0 && index < 5 ? index : 0)));
        saveScreenshot(view.get(), QStringLiteral("preview-%1").arg(index));
        QTest::keyClick(view.get(), Qt::Key_Right);
        // The key moves one picture on from where the viewer really opened: from 3 to 4, or from
        // the fallback 1 to 2.
        QTRY_COMPARE(counter(view.get()), expected == "3 / 5" ? QStringLiteral("4 / 5") : QStringLiteral("2 / 5"));
    }

    void closesByTapDragOrControlOnlyAtInitialZoom()
    {
        // One spy spans all three blocks, so its count runs on: 1 after the tap, 2 after the drag,
        // 3 after the close control.
        QSignalSpy pops(GoSplitRouters::instance(), &GoSplitRouters::popRequested);
        {
            auto view = open(record(5, 0));
            QTRY_VERIFY(current(view.get()));
            current(view.get())->setProperty("zoom", 3.0);
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(400, 300));
            drag(view.get(), {200, 215, 240, 300, 380});
            // A pop that should not come can only be ruled out after giving it time to arrive.
            QTest::qWait(100);
            QCOMPARE(pops.size(), 0);

            current(view.get())->setProperty("zoom", 1.0);
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(400, 300));
            QTRY_COMPARE(pops.size(), 1);
        }
        {
            // A long downward drag closes once.
            auto view = open(record(5, 1));
            QTRY_VERIFY(current(view.get()));
            drag(view.get(), {100, 115, 140, 180, 240, 320, 420, 520});
            QTRY_COMPARE(pops.size(), 2);
            // Catches a second pop from the same gesture, for example if the release were also
            // taken as a tap.
            QTest::qWait(100);
            QCOMPARE(pops.size(), 2);
        }
        {
            auto view = open(record(5, 1));
            QQuickItem *close = findItem(view->rootObject(), "previewClose");
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, close->mapToScene(QPointF(10, 10)).toPoint());
            QTRY_COMPARE(pops.size(), 3);
        }
    }

    void wheelZoomsBetweenOneAndTen()
    {
        auto view = open(record(2, 0));
        QTRY_VERIFY(current(view.get()));
        QQuickItem *cell = current(view.get());
        // Arguments of a QML function are passed as QVariant. 50 must be held at 10, and 0.2 at 1.
        QMetaObject::invokeMethod(cell, "setZoom", Q_ARG(QVariant, 50.0));
        QCOMPARE(cell->property("zoom").toReal(), 10.0);
        QMetaObject::invokeMethod(cell, "setZoom", Q_ARG(QVariant, 0.2));
        QCOMPARE(cell->property("zoom").toReal(), 1.0);
        QWheelEvent wheel(QPointF(400, 300), QPointF(400, 300), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.get(), &wheel);
        QTRY_VERIFY(cell->property("zoom").toReal() > 1.1);
    }

    void wheelZoomsAroundThePointerAndBackToTheFirstFrame()
    {
        auto view = open(record({"/stripes.png", "/p1.png"}, 0));
        QTRY_VERIFY(current(view.get()) && picture(view.get())->property("loaded").toBool());
        QQuickItem *cell = current(view.get());
        // Taken before any zooming; the last check compares against it pixel by pixel.
        const QImage before = view->grabWindow();

        const QPoint pointer(300, 250);
        // The point of the picture under the pointer, in the picture's own coordinates. Zooming
        // around the pointer means the same window position still maps to this point, within half
        // a unit.
        const QPointF under = picture(view.get())->mapFromScene(pointer);
        wheel(view.get(), pointer, 4);
        QVERIFY(cell->property("zoom").toReal() > 1.4);
        QVERIFY(QLineF(under, picture(view.get())->mapFromScene(pointer)).length() < 0.5);
        // Zoomed, the wheel still zooms (it does not scroll), around wherever the pointer is now.
        const QPoint moved(500, 400);
        const QPointF underMoved = picture(view.get())->mapFromScene(moved);
        wheel(view.get(), moved, 3);
        QVERIFY(cell->property("zoom").toReal() > 1.9);
        QVERIFY(QLineF(underMoved, picture(view.get())->mapFromScene(moved)).length() < 0.5);
        QTRY_VERIFY(findItem(picture(view.get()), "netImageDetail")->isVisible());
        saveScreenshot(view.get(), "preview-wheel-zoomed");

        // More turns down than up: back at 1×, exactly where it started.
        wheel(view.get(), moved, -10);
        // Seven notches went up and ten came down, so the last three must be absorbed by the lower
        // limit and not shift the picture.
        QCOMPARE(cell->property("zoom").toReal(), 1.0);
        QVERIFY(!cell->property("zoomed").toBool());
        QTRY_COMPARE(view->grabWindow(), before);
    }

    void zoomDecodesAgainAtTheZoomedSize()
    {
        auto view = open(record({"/stripes.png"}, 0));
        QTRY_VERIFY(current(view.get()) && picture(view.get())->property("loaded").toBool());
        QQuickItem *cell = current(view.get());
        QQuickItem *still = findItem(picture(view.get()), "netImage");
        QQuickItem *detail = findItem(picture(view.get()), "netImageDetail");
        const auto zoom = [cell](qreal value) { QMetaObject::invokeMethod(cell, "setZoom", Q_ARG(QVariant, value)); };
        // At 1× the picture is decoded as wide as it is drawn, and its stripes blend into grey.
        QCOMPARE(still->implicitWidth(), 800.0);
        QVERIFY(!detail->isVisible());

        // Zoomed, first the 1× decode blown up, then the sharper one over it.
        zoom(2);
        // Grabbed straight after zooming, with no wait between, because the sharper decode
        // replaces this view as soon as it is ready.
        QVERIFY(sharpestStep(view->grabWindow(), 300) < 40);
        QTRY_VERIFY(detail->isVisible());
        QCOMPARE(detail->implicitWidth(), 1600.0);
        // The stripes differ by 230 in brightness; 150 leaves room for scaling and still lies far
        // above the blended picture's limit of 40.
        QVERIFY(sharpestStep(view->grabWindow(), 300) > 150);
        saveScreenshot(view.get(), "preview-zoomed");

        // The decode follows the zoom, past the 1× size and never past the picture's own pixels.
        zoom(1.5);
        // 800 × 1.5 = 1200. At zoom 10 the same sum gives 8000, which is cut to the picture's
        // 1600.
        QTRY_COMPARE(detail->implicitWidth(), 1200.0);
        zoom(10);
        QTRY_COMPARE(detail->implicitWidth(), 1600.0);
        QCOMPARE(still->implicitWidth(), 800.0);
        zoom(1);
        QTRY_VERIFY(!detail->isVisible());
    }

    void arrowKeysPageAfterAnOverlayTookAndReleasedTheKeyboard()
    {
        // As in the program: the viewer pushed onto the page stack over a page whose field had
        // the keyboard, under a layer where dialogs and alerts come and go.
        auto view = showQml(R"QML(
import QtQuick
import QtQuick.Controls.Basic
import Vexa
Item {
    function openViewer(url) { stack.push("qrc:/Vexa/media/viewer/HomePreviewViewPage.qml", { url: url }) }
    function showOverlay() { overlay.createObject(layer) }
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {
            TextInput { objectName: "search"; width: 200; height: 30; Component.onCompleted: forceActiveFocus() }
        }
    }
    Item { id: layer; anchors.fill: parent }
    Component {
        id: overlay
        TextInput { objectName: "overlayInput"; width: 200; height: 30; Component.onCompleted: forceActiveFocus() }
    }
})QML", {}, QSize(800, 600), true);
        // The field must really own the keyboard first, or the viewer would not have to take it
        // over when it opens.
        QTRY_VERIFY(findItem(view.get(), "search") && findItem(view.get(), "search")->hasActiveFocus());
        QMetaObject::invokeMethod(view->rootObject(), "openViewer", Q_ARG(QVariant, record(5, 0)));
        QTRY_VERIFY(findItem(view.get(), "previewCounter"));
        QTRY_COMPARE(counter(view.get()), QStringLiteral("1 / 5"));
        QTest::keyClick(view.get(), Qt::Key_Right);
        QTRY_COMPARE(counter(view.get()), QStringLiteral("2 / 5"));

        QMetaObject::invokeMethod(view->rootObject(), "showOverlay");
        // A QPointer turns null when its item is destroyed, which is how the case knows below that
        // the overlay has gone.
        QPointer<QQuickItem> input = findItem(view.get(), "overlayInput");
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Right);
        // Gives a wrongly delivered key time to change the counter before it is checked.
        QTest::qWait(50);
        QCOMPARE(counter(view.get()), QStringLiteral("2 / 5")); // the overlay's, while it is open
        input->deleteLater();
        QTRY_VERIFY(!input);
        QTest::keyClick(view.get(), Qt::Key_Right);
        QTRY_COMPARE(counter(view.get()), QStringLiteral("3 / 5"));
        QTest::keyClick(view.get(), Qt::Key_Left);
        QTRY_COMPARE(counter(view.get()), QStringLiteral("2 / 5"));
    }

    // Neither path is among the pictures given to the server in initTestCase. Each cell must end
    // with the broken mark and a hidden spinner, and the Right key must still page from a failed
    // picture to the next.
    void failedPictureShowsTheBrokenMark()
    {
        auto view = open(record({"/missing.png", "/garbage.png"}, 0));
        for (const QString &count : {QStringLiteral("1 / 2"), QStringLiteral("2 / 2")}) {
            QTRY_COMPARE(counter(view.get()), count);
            QTRY_VERIFY(current(view.get()) && findItem(picture(view.get()), "netImageBroken")->isVisible());
            QVERIFY(!findItem(picture(view.get()), "netImageSpinner")->isVisible());
            saveScreenshot(view.get(), "preview-failed");
            QTest::keyClick(view.get(), Qt::Key_Right);
        }
    }

    void emptyParameterShowsNothing()
    {
        // An empty string is not a record at all; the page must still load, with an empty pager
        // and its counter hidden.
        auto view = open(QString());
        QVERIFY(!findItem(view->rootObject(), "previewCounter")->isVisible());
        QCOMPARE(findItem(view->rootObject(), "previewPager")->property("count").toInt(), 0);
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
