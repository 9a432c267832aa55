/*
 * Checks a post record twice: as values computed by PostItem's static functions, and as the
 * PostModuleUI item drawn in a real view. Small helpers build the JSON records, starting from one
 * complete post and replacing only the keys a row cares about. For drawing, a record passes
 * through PagedListModel, whose row becomes the item's initial properties. Taps are checked
 * through the routes GoSplitRouters asks to push, which collect in one list that must be emptied
 * before each row and between two taps. Expected labels are looked up by text key, after
 * initTestCase has called the loader.
 */
#include "app/utils.h"
#include "text/formatters.h"
#include "common/go_split_routers.h"
#include "community/feed/post_item.h"
#include "json_text.h"
#include "lists/paged_list_model.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Needed when the QML module is linked statically: without this reference its plugin is not pulled
// in and "import Vexa" in drawn() would fail.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
QJsonObject record(const char *singleQuoted)
{
    // Text that does not parse gives an empty object without any error, so a typo in a literal
    // shows up later as missing fields.
    return QJsonDocument::fromJson(jsonText(singleQuoted)).object();
}

// n media; the positions in videos are videos.
QJsonArray medias(int n, QList<int> videos = {})
{
    QJsonArray out;
    for (int i = 0; i < n; ++i) {
        // medias(3, {1}) gives picture p0, video with cover c1 and address v1, picture p2.
        // Positions at or past n have no effect.
        if (videos.contains(i))
            out.append(QJsonObject{{"type", 2}, {"cover", QString("c%1").arg(i)}, {"media_url", QString("v%1").arg(i)}});
        else
            out.append(QJsonObject{{"type", 1}, {"media_url", QString("p%1").arg(i)}});
    }
    return out;
}

// A post with the given media and a few keys over a plain base.
QJsonObject post(const QJsonArray &media, const QJsonObject &over = {})
{
    // The base is a passed and finished post whose excerpt differs from its title, without club or
    // featured flag, so each row has to name only what it changes.
    QJsonObject p = record("{'id':7,'title':'标题','content_word':'摘要','is_best':0,'created_at':'2024-03-05 10:00:00',"
                           "'comment_num':3,'view_num':12345,'like_num':0,'topic':{'id':4,'name':'旅行'},"
                           "'user':{'aff':10005,'nickname':'作者','post_club_id':0},'is_fans':0,'status':1,'is_finished':1}");
    p.insert("medias", media);
    // Overrides replace whole top-level values and are not merged: giving "user" as {post_club_id:
    // 12} also drops the base's aff and nickname. They come after the media, so a "medias" key
    // here would win.
    for (auto it = over.begin(); it != over.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

QString txt(const char *key)
{
    // Rows compare against the looked-up text rather than a literal, so rewording a label does not
    // break them.
    return Utils::txt(QString::fromLatin1(key));
}

// The cells in short: "p" a picture, "v" a video, each followed by its "+N" when it has one.
QString cellText(const QVariantList &cells)
{
    // Four pictures come out as "ppp+1": two plain cells, then a third carrying the mark. A cell
    // without "more" adds nothing after its letter.
    QString out;
    for (const QVariant &cell : cells) {
        const QVariantMap c = cell.toMap();
        out += c.value("video").toBool() ? "v" : "p";
        out += c.value("more").toString();
    }
    return out;
}
} // namespace

// The post item every post list draws: what it makes of a post record, and the item drawn from
// it in both layouts, with where its taps lead.
class TestPostItem : public QObject
{
    Q_OBJECT
    QStringList m_routes;

    // The item as a list draws it: the row's roles, through the list model the pages use.
    std::unique_ptr<QQuickView> drawn(const QJsonObject &p, bool isSubscript, bool isTime)
    {
        // The model lives only inside this function. That is enough, because the row is taken out
        // as a map of values before it goes, and it also keeps the reference to p in the fetch
        // valid.
        PagedListModel model(PostItem::fields());
        model.setFetch([&p](const PagedListRequest &, QObject *, ApiCallback done) {
            // The answer is given before the fetch returns, which lets itemAt(0) be read right
            // after start() with no event loop in between.
            done(ResponseModel{1, QString(), QJsonObject{{"list", QJsonArray{p}}}});
        });
        model.start();
        QVariantMap properties = model.itemAt(0);
        // These three do not come from the record: the caller picks the layout, and the width
        // matches the 600 of the view below.
        properties.insert("isSubscript", isSubscript);
        properties.insert("isTime", isTime);
        properties.insert("contentWidth", 600);
        auto view = showQml("import QtQuick\nimport Vexa\nItem { }", {}, QSize(600, 700));
        // The component uses the view's own engine, so the item can live in that view's scene and
        // the returned view keeps both alive.
        QQmlComponent component(view->engine());
        component.setData("import Vexa\nPostModuleUI {}", QUrl("qrc:/post.qml"));
        // Initial properties are set before the item completes, so its bindings start with the
        // row's values and required properties are met.
        QObject *item = component.createWithInitialProperties(properties, view->rootContext());
        // On failure the view goes back without a child called "item"; drawnItem verifies that
        // item before it uses it.
        if (!item) {
            qWarning() << component.errors();
            return view;
        }
        item->setObjectName("item");
        // Both parents are needed: the QObject parent owns the item and deletes it with the root,
        // while the visual parent puts it in the scene so it is drawn and can be clicked.
        item->setParent(view->rootObject());
        qobject_cast<QQuickItem *>(item)->setParentItem(view->rootObject());
        return view;
    }

private slots:
    void initTestCase()
    {
        Utils::loadJSON();
        // Connected once for the whole run, as the router is a shared instance. Only the route
        // string is kept; the URL and the map are ignored.
        connect(GoSplitRouters::instance(), &GoSplitRouters::pushRequested, this,
                [this](const QUrl &, const QVariantMap &, const QString &route) { m_routes << route; });
    }
    void init()
    {
        // Qt Test runs init before every data row, so a route pushed by one row cannot satisfy the
        // next.
        m_routes.clear();
    }

    void preparation_data()
    {
        // "cells" uses the cellText shorthand and "review" is label and mark joined by "|".
        // "route" is for the plain layout, "datedRoute" for the dated one; an empty route means
        // the post does not open.
        QTest::addColumn<QJsonObject>("post");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("excerpt");
        QTest::addColumn<bool>("featured");
        QTest::addColumn<bool>("hasClub");
        QTest::addColumn<QString>("review");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("datedRoute");
        const QString open = "/hometopicdetailpage/7";
        QTest::newRow("no media") << post(medias(0)) << "" << "摘要" << false << false << "" << open << open;
        QTest::newRow("one video") << post(medias(1, {0})) << "v" << "摘要" << false << false << "" << open << open;
        QTest::newRow("three, no more mark") << post(medias(3, {2})) << "ppv" << "摘要" << false << false << "" << open << open;
        QTest::newRow("four: three and +1") << post(medias(4)) << "pp" "p+1" << "摘要" << false << false << "" << open << open;
        // At most three cells are made, and the last counts the rest: 7 - 3 = 4. The video at 1
        // shows as "v", while the one at 5 is only part of the "+4".
        QTest::newRow("seven: three and +4") << post(medias(7, {1, 5})) << "pvp+4" << "摘要" << false << false << "" << open << open;
        QTest::newRow("media absent") << post({}, {}) << "" << "摘要" << false << false << "" << open << open;
        QTest::newRow("featured with excerpt") << post(medias(0), {{"is_best", 1}}) << "" << "摘要" << true << false << "" << open << open;
        // An excerpt that repeats the title is dropped, and the featured flag goes with it even
        // though is_best is 1.
        QTest::newRow("excerpt equal to title, featured") << post(medias(0), {{"is_best", 1}, {"content_word", "标题"}})
                                                          << "" << "" << false << false << "" << open << open;
        QTest::newRow("author with a club") << post(medias(0), {{"user", QJsonObject{{"post_club_id", 12}}}}) << "" << "摘要"
                                            << false << true << "" << open << open;
        // The club id counts whether it arrives as a number or as a string.
        QTest::newRow("club id as text") << post(medias(0), {{"user", QJsonObject{{"post_club_id", "3"}}}}) << "" << "摘要"
                                         << false << true << "" << open << open;
        // This and the next three rows fix the dated rule: the post opens there only with status 1
        // and is_finished 1 together. The plain route ignores both.
        QTest::newRow("pending") << post(medias(0), {{"status", 0}, {"is_finished", 0}}) << "" << "摘要" << false << false
                                 << txt("dqshjd") + "|" + txt("dsh") << open << "";
        QTest::newRow("refused with reason") << post(medias(0), {{"status", 2}, {"refuse_reason", "图片不清晰"}}) << "" << "摘要"
                                             << false << false << txt("bjyy") + "：|图片不清晰" << open << "";
        QTest::newRow("passed, not ready") << post(medias(0), {{"status", 1}, {"is_finished", 0}}) << "" << "摘要" << false
                                           << false << "" << open << "";
        QTest::newRow("waiting for release") << post(medias(0), {{"status", 3}, {"is_finished", 1}}) << "" << "摘要" << false
                                             << false << "" << open << "";
        // A missing status reads like status 0, hence the pending review texts, and without an id
        // neither route is built.
        QTest::newRow("everything missing") << QJsonObject() << "" << "" << false << false
                                            << txt("dqshjd") + "|" + txt("dsh") << "" << "";
    }
    void preparation()
    {
        // QFETCH declares a local named post, which hides the post() helper for the rest of this
        // function.
        QFETCH(QJsonObject, post);
        QFETCH(QString, cells);
        QFETCH(QString, excerpt);
        QFETCH(bool, featured);
        QFETCH(bool, hasClub);
        QFETCH(QString, review);
        QFETCH(QString, route);
        QFETCH(QString, datedRoute);
        QCOMPARE(cellText(PostItem::cells(post)), cells);
        QCOMPARE(PostItem::excerpt(post), excerpt);
        QCOMPARE(PostItem::featured(post), featured);
        QCOMPARE(PostItem::hasClub(post), hasClub);
        const PostItem::Review r = PostItem::review(post);
        // An empty label stands for no review at all, so the mark is not looked at in that case.
        QCOMPARE(r.label.isEmpty() ? QString() : r.label + "|" + r.mark, review);
        QCOMPARE(PostItem::route(post, false), route);
        QCOMPARE(PostItem::route(post, true), datedRoute);
    }

    // A video cell shows its cover, a picture cell its own address.
    void cellAddresses()
    {
        // The video at 1 has both cover c1 and address v1, so the check can tell which of the two
        // the cell took.
        const QVariantList cells = PostItem::cells(post(medias(3, {1})));
        QCOMPARE(cells.at(0).toMap().value("address").toString(), "p0");
        QCOMPARE(cells.at(1).toMap().value("address").toString(), "c1");
    }

    void topicAndCounts()
    {
        const QJsonObject p = post(medias(0));
        QCOMPARE(PostItem::topicText(p), "#旅行");
        QCOMPARE(PostItem::topicRoute(p), "/communitytopicdetailpage/4");
        // The key is present but null here: the "#" stays as text, and the empty route gives a tap
        // nowhere to go.
        const QJsonObject bare = post(medias(0), {{"topic", QJsonValue()}});
        QCOMPARE(PostItem::topicText(bare), "#");
        QCOMPARE(PostItem::topicRoute(bare), QString());
        // Only the view count goes through renderFixedNumber; comments and likes are written as
        // they are, and zero likes still show as 0.
        QCOMPARE(PostItem::countsLine(p), "3" + txt("tpl") + " ｜ " + Utils::renderFixedNumber(12345) + txt("yulan")
                                              + " ｜ 0" + txt("danzan"));
    }

    // The drawn item: cells with their play marks and "+N", the featured badge, the subscribe
    // button by section and subscription, the review line, and where a tap on the item leads.
    void drawnItem_data()
    {
        // "cells" and "plays" count visible items. An empty "button" or "review" means the item
        // must not be visible, and "review" is label plus mark with no "|" between them here.
        QTest::addColumn<QJsonObject>("post");
        QTest::addColumn<bool>("isSubscript");
        QTest::addColumn<bool>("isTime");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("plays");
        QTest::addColumn<QString>("more");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("review");
        QTest::addColumn<QString>("tapRoute");
        const QJsonObject club{{"aff", 10005}, {"nickname", "作者"}, {"post_club_id", 5}};
        const QString open = "/hometopicdetailpage/7";
        // Only the three drawn cells can carry a play mark, so the video at 1 gives one.
        QTest::newRow("seven media, video among the three") << post(medias(7, {1}), {{"is_best", 1}}) << true << false << 3 << 1
                                                            << "+4" << true << "" << "" << open;
        QTest::newRow("three media, no mark") << post(medias(3)) << true << false << 3 << 0 << "" << false << "" << "" << open;
        QTest::newRow("excerpt is the title: no badge")
            << post(medias(1, {0}), {{"is_best", 1}, {"content_word", "标题"}}) << true << false << 1 << 1 << "" << false << ""
            << "" << open;
        QTest::newRow("club author, not subscribed") << post(medias(0), {{"user", club}}) << true << false << 0 << 0 << ""
                                                     << false << txt("dyue") << "" << open;
        QTest::newRow("club author, subscribed") << post(medias(0), {{"user", club}, {"is_fans", 1}}) << true << false << 0 << 0
                                                 << "" << false << txt("ydyue") << "" << open;
        // Same record as "club author, not subscribed"; only isSubscript differs, and that alone
        // removes the button.
        QTest::newRow("subscription section: no button") << post(medias(0), {{"user", club}}) << false << false << 0 << 0 << ""
                                                         << false << "" << "" << open;
        // The dated layout shows no subscribe button even for a club author with isSubscript on,
        // and a passed post still opens from it.
        QTest::newRow("dated, passed") << post(medias(4), {{"user", club}}) << true << true << 3 << 0 << "+1" << false << ""
                                       << "" << open;
        QTest::newRow("dated, pending") << post(medias(0), {{"status", 0}, {"is_finished", 0}}) << true << true << 0 << 0 << ""
                                        << false << "" << txt("dqshjd") + txt("dsh") << "";
        QTest::newRow("dated, refused") << post(medias(2), {{"status", 2}, {"refuse_reason", "标题违规"}}) << true << true << 2
                                        << 0 << "" << false << "" << txt("bjyy") + "：标题违规" << "";
    }
    void drawnItem()
    {
        QFETCH(QJsonObject, post);
        QFETCH(bool, isSubscript);
        QFETCH(bool, isTime);
        QFETCH(int, cells);
        QFETCH(int, plays);
        QFETCH(QString, more);
        QFETCH(bool, badge);
        QFETCH(QString, button);
        QFETCH(QString, review);
        QFETCH(QString, tapRoute);
        auto view = drawn(post, isSubscript, isTime);
        QQuickItem *item = findItem(view->rootObject(), "item");
        QVERIFY(item);
        QCOMPARE(visibleItemsNamed(item, "postCell").size(), cells);
        QCOMPARE(visibleItemsNamed(item, "postCellPlay").size(), plays);
        const QList<QQuickItem *> marks = visibleItemsNamed(item, "postCellMore");
        // One mark at most, however many media are hidden.
        QCOMPARE(marks.size(), more.isEmpty() ? 0 : 1);
        if (!more.isEmpty()) {
            QCOMPARE(marks.first()->childItems().first()->property("text").toString(), more);
            // The mark sits in the third cell, 6 units from its bottom-right corner.
            QQuickItem *third = visibleItemsNamed(item, "postCell").at(2);
            QCOMPARE(marks.first()->parentItem(), third);
        }
        QCOMPARE(!visibleItemsNamed(item, "postFeatured").isEmpty(), badge);
        const QList<QQuickItem *> buttons = visibleItemsNamed(item, "postSubscribe");
        // The button's text is read only when a button is visible, so rows without one compare an
        // empty string.
        QCOMPARE(buttons.isEmpty() ? QString() : findItem(buttons.first(), "postSubscribeText")->property("text").toString(),
                 button);
        const QList<QQuickItem *> reviews = visibleItemsNamed(item, "postReview");
        QCOMPARE(reviews.isEmpty() ? QString()
                                   : findItem(reviews.first(), "postReviewLabel")->property("text").toString()
                                         + findItem(reviews.first(), "postReviewMark")->property("text").toString(),
                 review);
        QCOMPARE(!visibleItemsNamed(item, "postDatedLine").isEmpty(), isTime);
        QVERIFY(item->height() > 0);
        // The row name becomes part of the picture's name with spaces as dashes: "dated, passed"
        // gives "post-item-dated,-passed". Row names therefore need to stay distinct.
        saveScreenshot(view.get(), QString("post-item-%1").arg(QTest::currentDataTag()).replace(' ', '-'));

        // A tap on the title opens the post where the layout allows it.
        QQuickItem *title = visibleItemsNamed(item, "postTitle").first();
        // The click needs window coordinates, so a point just inside the title's top-left corner
        // is mapped to the scene first.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, title->mapToScene(QPointF(5, 5)).toPoint());
        // Comparing the whole list catches a second push as well as a missing or wrong one.
        QCOMPARE(m_routes, tapRoute.isEmpty() ? QStringList() : QStringList{tapRoute});
        // The topic opens its page in both layouts.
        m_routes.clear();
        QQuickItem *topic = visibleItemsNamed(item, "postTopic").first();
        // No row overrides the topic, so the base's name and id 4 hold for all of them, including
        // posts that do not open themselves.
        QCOMPARE(topic->property("text").toString(), "#旅行");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, topic->mapToScene(QPointF(3, 3)).toPoint());
        QCOMPARE(m_routes, QStringList{"/communitytopicdetailpage/4"});
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included at
// the end, after the class is known.
QTEST_MAIN(TestPostItem)
#include "tst_post_item.moc"
