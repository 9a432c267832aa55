#include "client_fixture.h"
#include "net/encdecrypt.h"
#include "common/engine_setup.h"
#include "common/go_split_routers.h"
#include "json_text.h"
#include "picture_server.h"
#include "quick_find.h"
#include "screenshots.h"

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

    QString record(int count, int index)
    {
        QStringList resources;
        for (int i = 0; i < count; ++i)
            resources << "\"" + m_server->url(QStringLiteral("/p%1.png").arg(i)) + "\"";
        return EncDecrypt::encry(QStringLiteral("{\"resources\":[%1],\"index\":%2}").arg(resources.join(',')).arg(index));
    }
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
    static QQuickItem *current(QQuickView *view)
    {
        return findItem(view->rootObject(), "previewPager")->property("currentItem").value<QQuickItem *>();
    }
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
        for (int i = 0; i < 5; ++i)
            m_server->addPicture(QStringLiteral("/p%1.png").arg(i), 400, 300, QColor::fromHsv(i * 60, 200, 230));
    }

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
        QTRY_COMPARE(counter(view.get()), expected == "3 / 5" ? QStringLiteral("4 / 5") : QStringLiteral("2 / 5"));
    }

    void closesByTapDragOrControlOnlyAtInitialZoom()
    {
        QSignalSpy pops(GoSplitRouters::instance(), &GoSplitRouters::popRequested);
        {
            auto view = open(record(5, 0));
            QTRY_VERIFY(current(view.get()));
            current(view.get())->setProperty("zoom", 3.0);
            QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(400, 300));
            drag(view.get(), {200, 215, 240, 300, 380});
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
        QMetaObject::invokeMethod(cell, "setZoom", Q_ARG(QVariant, 50.0));
        QCOMPARE(cell->property("zoom").toReal(), 10.0);
        QMetaObject::invokeMethod(cell, "setZoom", Q_ARG(QVariant, 0.2));
        QCOMPARE(cell->property("zoom").toReal(), 1.0);
        QWheelEvent wheel(QPointF(400, 300), QPointF(400, 300), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.get(), &wheel);
        QTRY_VERIFY(cell->property("zoom").toReal() > 1.1);
    }

    void emptyParameterShowsNothing()
    {
        auto view = open(QString());
        QVERIFY(!findItem(view->rootObject(), "previewCounter")->isVisible());
        QCOMPARE(findItem(view->rootObject(), "previewPager")->property("count").toInt(), 0);
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
