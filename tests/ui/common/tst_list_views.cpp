#include "client_fixture.h"
#include "common/engine_setup.h"
#include "lists/paged_list_model.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"
#include "app/utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// Pages of titles the list asks for, answered when the test says so.
struct Pages
{
    QList<QPair<int, ApiCallback>> waiting;
    PagedListModel::Fetch fetch()
    {
        return [this](const PagedListRequest &request, QObject *, ApiCallback done) {
            waiting.append({request.page, done});
        };
    }
    // Answers the oldest request waiting, or the one at position which.
    void answer(int count, int from = 0, int which = 0)
    {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(QJsonObject{{"title", QString("第%1条").arg(from + i)}});
        ResponseModel r;
        r.status = 1;
        r.data = QJsonObject{{"list", list}};
        waiting.takeAt(which).second(r);
    }
    void fail() { waiting.takeFirst().second(std::nullopt); }
};

ListFields titleFields()
{
    return ListFields().key("title");
}

const QByteArray listQml = R"QML(
import QtQuick
import Vexa
PagedListView {
    width: 600; height: 400
    pagedModel: listModel
    frame.windowsVariant: windowsLook
    delegate: Rectangle {
        required property string title
        width: ListView.view.width; height: 60
        Text { text: parent.title }
    }
}
)QML";
// A list whose first page of 15 titles shows in the refresh frame.
struct ShownList
{
    Pages pages;
    PagedListModel model{titleFields()};
    std::unique_ptr<QQuickView> view;
    QQuickItem *frame = nullptr;
    QQuickItem *list = nullptr;

    explicit ShownList(bool windowsLook)
    {
        model.setFetch(pages.fetch());
        view = showQml(listQml, {{"listModel", QVariant::fromValue(&model)}, {"windowsLook", windowsLook}});
        model.start();
        pages.answer(15);
        frame = findItem(view->rootObject(), "listFrame");
        list = frame ? frame->property("listView").value<QQuickItem *>() : nullptr;
    }
};
} // namespace

// The list views and the sub-tab bar, rendered headless.
class TestListViews : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;

    std::unique_ptr<QQuickView> show(const QByteArray &qml, const QVariantMap &context = {})
    {
        return showQml(qml, context);
    }
    static bool shown(QQuickView *view, const char *name)
    {
        QQuickItem *item = findItem(view->rootObject(), name);
        return item && item->isVisible();
    }

private slots:
    void initTestCase() { m_client = std::make_unique<ClientFixture>(); }

    void listStates()
    {
        Pages pages;
        PagedListModel model(titleFields());
        model.setFetch(pages.fetch());
        auto view = show(listQml, {{"listModel", QVariant::fromValue(&model)}, {"windowsLook", false}});
        QVERIFY(view->rootObject());
        model.start();
        QVERIFY(shown(view.get(), "listLoading"));
        pages.fail();
        QVERIFY(shown(view.get(), "listError"));
        QVERIFY(!shown(view.get(), "listLoading"));
        saveScreenshot(view.get(), "list-error");

        // A tap on the error view asks for the same page again.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(pages.waiting.size(), 1);
        QCOMPARE(pages.waiting.first().first, 1);
        pages.answer(0);
        QVERIFY(shown(view.get(), "listNoData"));
        saveScreenshot(view.get(), "list-nodata");
        QCOMPARE(findItem(view->rootObject(), "noDataText")->property("text").toString(), Utils::txt("zwsj"));

        model.refresh();
        pages.answer(12);
        QVERIFY(shown(view.get(), "listFrame"));
    }

    void loadMoreUntilTheEnd_data()
    {
        QTest::addColumn<bool>("windowsLook");
        QTest::addColumn<QString>("noMoreText");
        QTest::newRow("windows") << true << QStringLiteral("-----我是有底线的-----");
        QTest::newRow("other platforms") << false << Utils::txt("wydx");
    }
    void loadMoreUntilTheEnd()
    {
        QFETCH(bool, windowsLook);
        QFETCH(QString, noMoreText);
        ShownList shown(windowsLook);
        auto &[pages, model, view, frame, list] = shown;
        QVERIFY(list);

        // Scrolling to the end asks for page 2 by itself.
        QTRY_VERIFY(list->property("contentHeight").toReal() > 400);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_COMPARE(pages.waiting.size(), 1);
        QCOMPARE(pages.waiting.first().first, 2);
        QCOMPARE(frame->property("footerStatus").toString(), QStringLiteral("loading"));
        pages.answer(0);
        QCOMPARE(frame->property("footerStatus").toString(), QStringLiteral("noMore"));
        QTRY_VERIFY(findItem(list, windowsLook ? "indicatorText" : "footerText"));
        QTRY_COMPARE(findItem(list, windowsLook ? "indicatorText" : "footerText")->property("text").toString(), noMoreText);
        saveScreenshot(view.get(), windowsLook ? "list-end-windows" : "list-end");

        // Nothing more is asked for until a pull-down.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTest::qWait(50);
        QVERIFY(pages.waiting.isEmpty());
        QMetaObject::invokeMethod(frame, "startRefresh");
        QCOMPARE(pages.waiting.first().first, 1);
        pages.answer(15);
        QCOMPARE(frame->property("headerStatus").toString(), QStringLiteral("success"));
        QCOMPARE(frame->property("footerStatus").toString(), QStringLiteral("idle"));
        // The Windows header holds its result for a second, the other one for half a second.
        QTRY_COMPARE_WITH_TIMEOUT(frame->property("headerStatus").toString(), QStringLiteral("idle"), 2000);
    }

    // A header that grows after it was drawn (an article's pictures arriving, again after a
    // page over it closed): a list at its start shows the header's top; a list the user moved
    // (here as the wheel does, without a drag) stays where it was left.
    void growingHeaderKeepsThePlace()
    {
        const QByteArray qml = R"QML(
import QtQuick
import Vexa
PagedListView {
    width: 600; height: 400
    pagedModel: listModel
    property real headerHeight: 100.5
    listHeader: Component { Rectangle { objectName: "grower"; width: 600; height: headerHeight; color: "gold" } }
    delegate: Rectangle {
        required property string title
        width: ListView.view.width; height: 60
        Text { text: parent.title }
    }
}
)QML";
        Pages pages;
        PagedListModel model(titleFields());
        model.setFetch(pages.fetch());
        auto view = show(qml, {{"listModel", QVariant::fromValue(&model)}});
        model.start();
        pages.answer(15);
        QQuickItem *root = view->rootObject();
        auto *list = findItem(root, "listFrame")->property("listView").value<QQuickItem *>();
        QTRY_VERIFY(list->property("contentHeight").toReal() > 900);
        const auto top = [&] { return list->property("contentY").toReal() - list->property("originY").toReal(); };

        // A height off the pixel grid: the view rounds its content's place while it lays out.
        root->setProperty("headerHeight", 300.5);
        QTRY_COMPARE(top(), 0.0);
        QCOMPARE(findItem(root, "grower")->mapToItem(list, QPointF(0, 0)).y(), 0.0);

        list->setProperty("contentY", list->property("originY").toReal() + 500);
        const qreal place = list->property("contentY").toReal();
        for (const qreal height : {50.0, 450.0}) {
            root->setProperty("headerHeight", height);
            QTest::qWait(50);
            QVERIFY2(qAbs(list->property("contentY").toReal() - place) <= 1,  // a rounding pixel at most
                     qPrintable(QString::number(list->property("contentY").toReal())));
        }
    }

    // Pages of a sub-tab bar are built when first shown; a kept page survives being switched
    // away and back (the same object, scroll position and delegates, no new request), a page
    // that is not kept is released and built anew.
    void keptPageSurvivesSwitchingTabs()
    {
        Pages pages;
        PagedListModel model(titleFields());
        model.setFetch(pages.fetch());
        auto view = show(R"QML(
import QtQuick
import Vexa
GenCustomNav {
    id: nav
    width: 600; height: 500
    titles: ["推荐", "最新", "热门"]
    type: "line"
    property int plainBuilds: 0
    property var switcher
    selectFunc: function(fn) { switcher = fn }
    pages: [
        Component {
            PageViewMixin {
                objectName: "keptPage"
                PagedListView {
                    objectName: "keptList"
                    pagedModel: listModel
                    frame.windowsVariant: false
                    Component.onCompleted: listModel.start()
                    delegate: Rectangle {
                        required property string title
                        required property int index
                        objectName: "row" + index
                        width: ListView.view.width; height: 60
                        Text { objectName: "rowText"; text: parent.title }
                    }
                }
            }
        },
        Component {
            Rectangle { objectName: "plainPage"; color: "lavender"; Component.onCompleted: nav.plainBuilds++ }
        },
        Component { PageCacheMixin { Rectangle { objectName: "otherKeptPage"; color: "honeydew" } } }
    ]
}
)QML", {{"listModel", QVariant::fromValue(&model)}});
        QObject *nav = view->rootObject();
        QVERIFY(nav);
        QPointer<QQuickItem> page = findItem(view.get(), "keptPage");
        QVERIFY(page);
        QVERIFY(!findItem(view.get(), "plainPage")); // built only when first shown
        QVERIFY(!findItem(view.get(), "otherKeptPage"));
        QCOMPARE(pages.waiting.size(), 1);
        pages.answer(40);

        auto *list = findItem(view.get(), "listFrame")->property("listView").value<QQuickItem *>();
        QVERIFY(list);
        QTRY_VERIFY(list->property("contentHeight").toReal() > 1000);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 25), Q_ARG(int, 0 /* ListView.Beginning */));
        const qreal scrolled = list->property("contentY").toReal();
        QVERIFY(scrolled > 1000);
        QQuickItem *rowItem = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowItem), Q_ARG(int, 25));
        QPointer<QQuickItem> row = rowItem;
        QVERIFY(row);

        QQuickItem *pager = findItem(view.get(), "navPages");
        auto *pagerList = pager->property("contentItem").value<QQuickItem *>();
        const auto switchTo = [&](int index) {
            nav->property("switcher").value<QJSValue>().call({index});
            QTRY_COMPARE(nav->property("currentIndex").toInt(), index);
            QTRY_COMPARE(pagerList->property("contentX").toReal(), index * pager->width());
        };
        switchTo(2);
        QCOMPARE(nav->property("plainBuilds").toInt(), 0); // only passed over on the way
        QVERIFY(findItem(view.get(), "otherKeptPage"));
        switchTo(1);
        QPointer<QQuickItem> plain = findItem(view.get(), "plainPage");
        QVERIFY(plain);
        QCOMPARE(nav->property("plainBuilds").toInt(), 1);
        QVERIFY(page);

        switchTo(0);
        QTRY_VERIFY(!plain); // not kept: released once out of view
        QCOMPARE(findItem(view.get(), "keptPage"), page.data());
        QCOMPARE(list->property("contentY").toReal(), scrolled);
        QQuickItem *rowNow = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowNow), Q_ARG(int, 25));
        QCOMPARE(rowNow, row.data());
        QCOMPARE(findItem(rowNow, "rowText")->property("text").toString(), QStringLiteral("第25条"));
        QVERIFY(pages.waiting.isEmpty()); // the page did not load again
        QVERIFY(findItem(view.get(), "otherKeptPage"));
        saveScreenshot(view.get(), "kept-page");

        // The released page is built anew when its tab shows again.
        switchTo(1);
        QVERIFY(findItem(view.get(), "plainPage"));
        QCOMPARE(nav->property("plainBuilds").toInt(), 2);
    }

    // A pull-down while the next page is loading: the old page's late answer is not appended
    // after the new items, and both indicators come back to rest.
    void pullDownDuringLoadMore()
    {
        ShownList shown(true);
        auto &[pages, model, view, frame, list] = shown;
        QVERIFY(list);
        QTRY_VERIFY(list->property("contentHeight").toReal() > 400);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_COMPARE(pages.waiting.size(), 1);
        QCOMPARE(frame->property("footerStatus").toString(), QStringLiteral("loading"));

        QMetaObject::invokeMethod(frame, "startRefresh");
        QCOMPARE(pages.waiting.size(), 2);
        QCOMPARE(pages.waiting.last().first, 1);
        pages.answer(15, 100, 1); // the new page 1
        pages.answer(15, 15);     // the old page 2, too late
        QCOMPARE(model.rowCount(), 15);
        QCOMPARE(model.itemAt(14).value("title").toString(), QStringLiteral("第114条"));
        QCOMPARE(frame->property("headerStatus").toString(), QStringLiteral("success"));
        QCOMPARE(frame->property("footerStatus").toString(), QStringLiteral("idle"));

        // Loading goes on from the new list.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_COMPARE(pages.waiting.size(), 1);
        QCOMPARE(pages.waiting.first().first, 2);
    }

    void subTabBar()
    {
        auto empty = show(R"QML(
import QtQuick
import Vexa
GenCustomNav { width: 400; height: 300; titles: [] }
)QML");
        QVERIFY(!empty->rootObject()->isVisible());

        auto nav = show(R"QML(
import QtQuick
import Vexa
GenCustomNav {
    id: nav
    width: 400; height: 300
    titles: ["推荐", "最新", "热门"]
    initIndex: 1
    type: "line"
    property var switcher
    selectFunc: function(fn) { switcher = fn }
    pages: [
        Component { PageViewMixin { Rectangle { objectName: "page0"; color: "red" } } },
        Component { PageViewMixin { Rectangle { objectName: "page1"; color: "green" } } },
        Component { PageViewMixin { Rectangle { objectName: "page2"; color: "blue" } } }
    ]
}
)QML");
        QObject *root = nav->rootObject();
        QCOMPARE(root->property("currentIndex").toInt(), 1);
        QVERIFY(root->property("switcher").isValid());
        // The first page shown is the initial one, in place; the others wait to be shown.
        QQuickItem *first = findItem(nav->rootObject(), "page1");
        QVERIFY(first);
        QCOMPARE(first->mapToItem(findItem(nav->rootObject(), "navPages"), QPointF()).x(), 0.0);
        QVERIFY(!findItem(nav->rootObject(), "page0"));
        QVERIFY(!findItem(nav->rootObject(), "page2"));

        // A tap on the first label switches the pages.
        QQuickItem *tabs = findItem(nav->rootObject(), "navTabs");
        QTest::mouseClick(nav.get(), Qt::LeftButton, {}, tabs->mapToScene(QPointF(20, tabs->height() / 2)).toPoint());
        QTRY_COMPARE(root->property("currentIndex").toInt(), 0);
        QVERIFY(root->property("tapSwitching").toBool());
        QTRY_VERIFY(!root->property("tapSwitching").toBool());

        // The owner's switcher works as a swipe does.
        QJSValue switcher = root->property("switcher").value<QJSValue>();
        switcher.call({2});
        QTRY_COMPARE(root->property("currentIndex").toInt(), 2);
        QVERIFY(findItem(nav->rootObject(), "page0")); // pages stay alive while hidden
    }
};

QTEST_MAIN(TestListViews)
#include "tst_list_views.moc"
