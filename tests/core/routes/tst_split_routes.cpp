/*
 * Runs route strings and redirect records through the resolver and compares the results with
 * tables of expected values. A route string becomes a page name plus named arguments; a record
 * becomes an outside address, a route or nothing. Each data function fills rows that the slot of
 * the same base name then fetches, one run per row, so a column's name and type must match its
 * QFETCH.
 */
#include "routes/split_routes.h"

#include <QTest>

class TestSplitRoutes : public QObject
{
    Q_OBJECT
private slots:
    void routes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariantMap>("args");
        QTest::newRow("doubled and trailing slashes") << "/homecontentdetailpage//5/" << "HomeContentDetailPage" << QVariantMap{{"cid", "5"}};
        // An absent id is filled in as "0", while the absent url further down becomes an empty
        // string, so the default belongs to the argument.
        QTest::newRow("missing id") << "/homecontentdetailpage" << "HomeContentDetailPage" << QVariantMap{{"cid", "0"}};
        QTest::newRow("two arguments") << "/homelabelpage/12/热门" << "HomeLabelPage" << QVariantMap{{"mid", "12"}, {"title", "热门"}};
        QTest::newRow("missing title") << "/homeplayerpage/c.jpg" << "HomePlayerPage" << QVariantMap{{"cover", "c.jpg"}, {"url", ""}};
        QTest::newRow("extra arguments ignored") << "/minesetpage/1/2" << "MineSetPage" << QVariantMap{};
        // An unknown name still resolves, to EmptyPage and without arguments, and is told apart by
        // its known flag.
        QTest::newRow("unknown name") << "/nosuchpage/1" << "EmptyPage" << QVariantMap{};
        QTest::newRow("no leading slash") << "mineotherusercenter/10086" << "MineOtherUserCenter" << QVariantMap{{"aff", "10086"}};
    }
    void routes()
    {
        QFETCH(QString, route);
        QFETCH(QString, page);
        QFETCH(QVariantMap, args);
        const auto target = SplitRoutes::resolve(route);
        // QVERIFY leaves the slot on failure, so the optional is not dereferenced below when it is
        // empty.
        QVERIFY(target.has_value());
        QCOMPARE(target->page, page);
        // The expected flag is derived from the page column: it is false just for the row that
        // expects EmptyPage.
        QCOMPARE(target->known, page != QLatin1String("EmptyPage"));
        QCOMPARE(target->args, args);
    }

    // Slashes alone leave no name to look up, so the answer is no target at all, unlike an unknown
    // name, which gives EmptyPage.
    void emptyRouteOpensNothing()
    {
        QVERIFY(!SplitRoutes::resolve(QString()).has_value());
        QVERIFY(!SplitRoutes::resolve(QStringLiteral("///")).has_value());
    }

    void redirects_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::newRow("outside address, trimmed") << QVariantMap{{"url_str", "  https://example.com/a "}, {"redirect_type", 2}}
                                                  << int(SplitRoutes::Redirect::External) << "https://example.com/a";
        // With no redirect_type the record is handled like type 2 above, as an outside address.
        QTest::newRow("no redirect type") << QVariantMap{{"url_str", "https://example.com"}}
                                          << int(SplitRoutes::Redirect::External) << "https://example.com";
        // The parameter's name is dropped and its value becomes a path piece: cid=88 gives /88.
        QTest::newRow("in-program route") << QVariantMap{{"url_str", "homeseriespage??cid=88"}, {"redirect_type", 1}}
                                          << int(SplitRoutes::Redirect::Route) << "/homeseriespage/88";
        // Decoding here would put slashes into the address, and the route would then split in the
        // wrong places.
        QTest::newRow("web form keeps the encoded address")
            << QVariantMap{{"url_str", "web??url=https%3A%2F%2Fexample.com%2Fp%3Fa%3D1"}, {"redirect_type", 1}}
            << int(SplitRoutes::Redirect::Route) << "/web/https%3A%2F%2Fexample.com%2Fp%3Fa%3D1";
        // The later mid=7 replaces the value 1 but stays ahead of title, since order decides which
        // argument a piece fills. The title is decoded on the way.
        QTest::newRow("repeated name keeps its first place")
            << QVariantMap{{"url_str", "homelabelpage??mid=1&title=%E7%83%AD&mid=7"}, {"redirect_type", 1}}
            << int(SplitRoutes::Redirect::Route) << "/homelabelpage/7/热";
        // junk has no equals sign and adds no piece; of cid=5=x just the 5 between the first two
        // equals signs is kept.
        QTest::newRow("piece without equals skipped")
            << QVariantMap{{"url_str", "homecontentdetailpage??junk&cid=5=x"}, {"redirect_type", 1}}
            << int(SplitRoutes::Redirect::Route) << "/homecontentdetailpage/5";
        QTest::newRow("no parameters") << QVariantMap{{"url_str", "minevipcenterpage"}, {"redirect_type", 1}}
                                       << int(SplitRoutes::Redirect::Route) << "/minevipcenterpage";
        // An empty address outweighs redirect_type 1: the kind is None, not a route to nowhere.
        QTest::newRow("empty url_str") << QVariantMap{{"url_str", ""}, {"redirect_type", 1}}
                                       << int(SplitRoutes::Redirect::None) << "";
        QTest::newRow("no record") << QVariantMap{} << int(SplitRoutes::Redirect::None) << "";
    }
    void redirects()
    {
        QFETCH(QVariantMap, record);
        QFETCH(int, kind);
        QFETCH(QString, target);
        const SplitRoutes::Redirect redirect = SplitRoutes::redirectOf(record);
        QCOMPARE(int(redirect.kind), kind);
        QCOMPARE(redirect.target, target);
    }

    void popUpRoutesAreNotDecoded()
    {
        // With false as the second argument the title stays percent-encoded, where the redirect
        // row above expects the same title decoded.
        QCOMPARE(SplitRoutes::routeFromUrlStr("homelabelpage??mid=3&title=%E7%83%AD", false),
                 QStringLiteral("/homelabelpage/3/%E7%83%AD"));
        QCOMPARE(SplitRoutes::routeFromUrlStr("homecontentdetailpage??cid=123", false),
                 QStringLiteral("/homecontentdetailpage/123"));
    }
};

QTEST_GUILESS_MAIN(TestSplitRoutes)
#include "tst_split_routes.moc"
