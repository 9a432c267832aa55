/*
 * Checks how FeedItem turns a content record from the server into what a list row shows: the
 * cover, hot mark and redirect taken from the record's extra fields, the line of details under the
 * title, and the route that a tap opens. Each test is a table of small records passed to one
 * static function, with no server or model involved. The text table has to be loaded first,
 * because the expected lines of details contain texts from it.
 */
#include "lists/feed_item.h"

#include "app/utils.h"
#include "json_text.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Takes JSON written with single quotes, which keeps the tables readable. Text that does not parse
// becomes an empty record.
QJsonObject record(const QByteArray &singleQuotedJson)
{
    return QJsonDocument::fromJson(jsonText(singleQuotedJson.constData())).object();
}
} // namespace

// How a content item record becomes the row every content list shows.
class TestFeedItem : public QObject
{
    Q_OBJECT
private slots:
    // Runs before any table is built, so Utils::txt in metaLine_data already finds its texts.
    void initTestCase() { QVERIFY(Utils::loadJSON()); }

    void extrasFromFields_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("hot");
        QTest::addColumn<QString>("redirect");
        // Without fields the hot mark is "0" and not empty, while cover and redirect are empty.
        QTest::newRow("none") << QByteArray("[]") << "" << "0" << "";
        QTest::newRow("all three")
            << QByteArray("[{'name':'banner','str_value':'http://p/a.jpg'},{'name':'hotSearch','str_value':'1'},"
                          "{'name':'redirect','str_value':'https://out.example/x'}]")
            << "http://p/a.jpg" << "1" << "https://out.example/x";
        // The list is read from front to back and the last value wins, so a later '0' also takes
        // back an earlier '1'.
        QTest::newRow("later record overrides")
            << QByteArray("[{'name':'banner','str_value':'a'},{'name':'banner','str_value':'b'},"
                          "{'name':'hotSearch','str_value':'1'},{'name':'hotSearch','str_value':'0'}]")
            << "b" << "0" << "";
        // A redirect is the exception to the last one winning: an empty value does not erase an
        // address found before it.
        QTest::newRow("empty redirect overrides nothing")
            << QByteArray("[{'name':'redirect','str_value':'https://out.example/x'},{'name':'redirect','str_value':''}]")
            << "" << "0" << "https://out.example/x";
        // The value may arrive as a number, and 2 becomes the text "2".
        QTest::newRow("hot as a number") << QByteArray("[{'name':'hotSearch','str_value':2}]") << "" << "2" << "";
        QTest::newRow("empty hot reads as not hot") << QByteArray("[{'name':'hotSearch','str_value':''}]") << "" << "0" << "";
    }
    void extrasFromFields()
    {
        QFETCH(QByteArray, fields);
        const FeedItem::Extras extras = FeedItem::extras(record("{'fields':" + fields + "}"));
        QTEST(extras.cover, "cover");
        QTEST(extras.hot, "hot");
        QTEST(extras.redirect, "redirect");
    }

    void metaLine_data()
    {
        const QString ll = Utils::txt("ll");
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("meta");
        // Counts in the ten thousands are shortened: 12345 is 1.2345 times 10000 and is shown as
        // 1.2 with the unit text. A small count such as 7 in the next row is shown in full.
        QTest::newRow("with categories")
            << QByteArray("{'author':{'screenName':'小王'},'created':'2024-03-05 08:09:10','view':12345,"
                          "'category':[{'name':'科技'},{'name':'生活'}]}")
            << "小王・2024年03月05日・科技・生活・1.2" + Utils::txt("w") + ll;
        // No doubled separator where the categories would be.
        QTest::newRow("no categories")
            << QByteArray("{'author':{'screenName':'小王'},'created':'2024-03-05 08:09:10','view':7,'category':[]}")
            << "小王・2024年03月05日・7" + ll;
        // Neither view nor category is present here: the count reads as 0 and the categories are
        // skipped.
        QTest::newRow("view absent is 0")
            << QByteArray("{'author':{'screenName':'a'},'created':'2024-12-31 23:59:59'}") << "a・2024年12月31日・0" + ll;
    }
    void metaLine()
    {
        QFETCH(QByteArray, item);
        QTEST(FeedItem::metaLine(record(item)), "meta");
    }

    void routeByType_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("route");
        // The type chooses the page and cid becomes the last part of the route.
        QTest::newRow("article") << QByteArray("{'type':'post','cid':5}") << "/homecontentdetailpage/5";
        QTest::newRow("series") << QByteArray("{'type':'skits','cid':6}") << "/homeseriespage/6";
        QTest::newRow("plot") << QByteArray("{'type':'big_went','cid':7}") << "/homeplotpage/7";
        // An empty route means that there is nothing to open. An unknown type leads to it even
        // with an id, and a known type does too when the id is missing.
        QTest::newRow("other type") << QByteArray("{'type':'video','cid':8}") << "";
        QTest::newRow("no id") << QByteArray("{'type':'post'}") << "";
    }
    void routeByType()
    {
        QFETCH(QByteArray, item);
        QTEST(FeedItem::route(record(item)), "route");
    }
};

QTEST_GUILESS_MAIN(TestFeedItem)
#include "tst_feed_item.moc"
