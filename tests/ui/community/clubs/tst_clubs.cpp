#include "api/request_api.h"
#include "answer_cutter.h"
#include "api_session.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "common/go_split_routers.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "community/clubs/alert_subscript_state.h"
#include "community/clubs/club_join.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"
#include "store/base_store.h"
#include "store/util_eventbus.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// The window's overlay layer, where the sheet, the loading overlay and the notices show.
const QByteArray hostQml = R"QML(
import QtQuick
import Vexa
Rectangle {
    color: "#F5F5F5"
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

constexpr qint64 monthPrice = 30, quarterPrice = 80, yearPrice = 300;

QString txt(const char *key)
{
    return UiUtils::instance()->txt(QString::fromLatin1(key));
}

void click(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}
} // namespace

// The club subscription sheet and the join behind a post's subscribe control, against the
// reference server with a signed-in reader: what the sheet says for each balance and period,
// where a short balance leads, the checks before the sheet, and what a join (taken, refused,
// tapped twice) does to the post, the balance and the server.
class TestClubs : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    std::unique_ptr<ApiSession> m_reader;
    qint64 m_owner = 0;
    qint64 m_post = 0;
    QStringList m_routes;
    std::unique_ptr<QSignalSpy> m_overlays;

    VexaServer &server() { return *m_client->server(); }
    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        return server().db().sql().scalar(sql, params).toLongLong();
    }
    void exec(const QString &sql, const QVariantList &params = {}) { QVERIFY(server().db().sql().exec(sql, params)); }

    // The reader's coins on the server, and (unless storeToo is false) in the store as a fresh
    // user answer gives them.
    void setBalance(qint64 coins, bool storeToo = true)
    {
        exec("UPDATE users SET money = ?1, gift_money = ?1 WHERE id = ?2", {coins, m_reader->userId()});
        if (!storeToo)
            return;
        Awaiter<ApiReply> user;
        reqUserInfo(nullptr, user.callback());
        QVERIFY(user.wait(20000));
        QCOMPARE(BaseStore::instance().user()->money, coins);
    }
    // The post record as the detail page holds it.
    QVariantMap postRecord()
    {
        Awaiter<ApiReply> detail;
        reqPostDetailContent(QString::number(m_post), nullptr, detail.callback());
        if (!detail.wait(20000) || !detail.value() || !detail.value()->ok())
            return {};
        return detail.value()->data.toObject().value("detail").toObject().toVariantMap();
    }
    QStringList notices() const
    {
        QStringList out;
        for (const QList<QVariant> &args : *m_overlays)
            if (args.first().toMap().value("kind") == QLatin1String("text"))
                out << args.first().toMap().value("message").toString();
        return out;
    }
    int overlaysOfKind(const QString &kind) const
    {
        return int(std::count_if(m_overlays->begin(), m_overlays->end(),
                                 [&](const QList<QVariant> &args) { return args.first().toMap().value("kind") == kind; }));
    }
    qint64 joins() { return scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2", {m_reader->userId()}); }

    QQuickItem *sheet(QQuickWindow *window)
    {
        const auto sheets = overlaysNamed(window, QStringLiteral("alertSubscript"));
        return sheets.isEmpty() ? nullptr : sheets.first();
    }
    // Waits until the sheet has slid up; it, or null.
    QQuickItem *shownSheet(QQuickView *view)
    {
        (void)QTest::qWaitFor([&] {
            const auto panels = overlaysNamed(view, QStringLiteral("sheetPanel"));
            return sheet(view) && !panels.isEmpty()
                   && qAbs(panels.first()->y() + panels.first()->height() - view->height()) < 1;
        }, 5000);
        return sheet(view);
    }
    // A window with the overlay layer, and the sheet join's subscribe tap opened there (null
    // when none opened).
    struct Opened
    {
        std::unique_ptr<QQuickView> view;
        QQuickItem *sheet = nullptr;
    };
    Opened open(ClubJoin &join, QSize size = QSize(1138, 761))
    {
        Opened opened{showQml(hostQml, {}, size, true)};
        join.subscribe();
        opened.sheet = shownSheet(opened.view.get());
        return opened;
    }
    QString descriptionOf(QQuickItem *shown) { return findItem(shown, "subscriptDescription")->property("text").toString(); }
    QString buttonOf(QQuickItem *shown) { return findItem(shown, "subscriptButton")->property("text").toString(); }
    void resetView(QQuickView *view)
    {
        UiUtils::instance()->closeAllOverlays();
        for (QQuickItem *open : overlaysNamed(view, QStringLiteral("bottomSheet")))
            QMetaObject::invokeMethod(open, "dismiss", Q_ARG(QVariant, false));
        QTRY_VERIFY(!sheet(view));
        m_overlays->clear();
        m_routes.clear();
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        m_reader = std::make_unique<ApiSession>(ApiSession::registered(server(), "club_reader"));
        const ApiSession owner = ApiSession::registered(server(), "club_author");
        m_owner = owner.userId();
        QVERIFY(owner.call("/api/postclub/create_club", QJsonObject{{"month", QString::number(monthPrice)},
                                                                   {"quarter", QString::number(quarterPrice)},
                                                                   {"year", QString::number(yearPrice)}})
                    .ok());
        const ResponseModel made = owner.call("/api/community/create_post", QJsonObject{{"topic_id", "1"},
                                                                                       {"title", "圈子专享"},
                                                                                       {"content", "开头\n只给成员的全文"},
                                                                                       {"is_subscribe", 1}});
        QVERIFY(made.ok());
        m_post = made.data.toObject()["id"].toInteger();
        exec("UPDATE posts SET status = 1 WHERE id = ?1", {m_post});
        AppGlobal::keepToken(m_reader->token());
        setBalance(0);
        connect(GoSplitRouters::instance(), &GoSplitRouters::pushRequested, this,
                [this](const QUrl &, const QVariantMap &, const QString &route) { m_routes << route; });
        m_overlays = std::make_unique<QSignalSpy>(UiUtils::instance(), &UiUtils::overlayRequested);
    }
    void cleanupTestCase()
    {
        m_overlays.reset();
        m_client.reset();
    }
    void init()
    {
        exec("DELETE FROM club_members WHERE user_id = ?1", {m_reader->userId()});
        exec("DELETE FROM coin_log WHERE user_id = ?1", {m_reader->userId()});
        m_overlays->clear();
        m_routes.clear();
    }

    // What the sheet says and offers for a balance and a chosen period.
    void sheetFollowsBalanceAndPeriod_data()
    {
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("enough");
        QTest::newRow("below the month") << qint64(monthPrice - 1) << 0 << false;
        QTest::newRow("exactly the month") << monthPrice << 0 << true;
        QTest::newRow("between month and year, month") << qint64(100) << 0 << true;
        QTest::newRow("between month and year, year") << qint64(100) << 2 << false;
        QTest::newRow("between month and year, quarter") << qint64(100) << 1 << true;
    }
    void sheetFollowsBalanceAndPeriod()
    {
        QFETCH(qint64, balance);
        QFETCH(int, period);
        QFETCH(bool, enough);
        setBalance(balance);
        ClubJoin join;
        join.setPost(postRecord());
        QCOMPARE(join.subscribed(), false);
        auto [view, shown] = open(join);
        QVERIFY(shown);
        QCOMPARE(findItem(shown, "subscriptTitle")->property("text").toString(), txt("dyueff"));

        // The three periods in order with the club's prices; the month chosen first.
        const QList<QQuickItem *> rows = visibleItemsNamed(shown, "subscriptOption");
        QCOMPARE(rows.size(), 3);
        const QStringList titles{txt("yuek"), txt("jijk"), txt("niank")};
        const QList<qint64> prices{monthPrice, quarterPrice, yearPrice};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i]->property("modelData").toMap().value("title").toString(), titles[i]);
            QCOMPARE(findItem(rows[i], "subscriptPrice")->property("text").toString(), QString::number(prices[i]) + txt("jinb"));
            QCOMPARE(findItem(rows[i], "subscriptCheck")->property("name").toString(),
                     i == 0 ? QString("ko_check_circle_h") : QString("ko_check_circle_n"));
        }
        click(view.get(), rows[period]);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(findItem(rows[i], "subscriptCheck")->property("name").toString(),
                     i == period ? QString("ko_check_circle_h") : QString("ko_check_circle_n"));

        const QString red = txt(enough ? "fbdzxjb" : "jbbzqcz").replace("00", QString::number(balance));
        QVERIFY(red.contains(QString::number(balance)));
        const QString description = descriptionOf(shown);
        QVERIFY2(description.startsWith(txt("dyuedesc") + " "), qPrintable(description));
        QVERIFY2(description.contains(red), qPrintable(description));
        QVERIFY2(description.contains(StyleTheme::red246Color().name(), Qt::CaseInsensitive), qPrintable(description));
        QCOMPARE(buttonOf(shown), txt(enough ? "querzf" : "kyjbzqwcz"));
        resetView(view.get());
    }

    // Not enough coins: the sheet closes, the gold page opens, nothing reaches the server.
    void shortBalanceLeadsToTheGoldPage()
    {
        setBalance(monthPrice - 1);
        ClubJoin join;
        join.setPost(postRecord());
        auto [view, shown] = open(join);
        QVERIFY(shown);
        click(view.get(), findItem(shown, "subscriptButton"));
        QTRY_VERIFY(!sheet(view.get()));
        QCOMPARE(m_routes, QStringList{"/minegoldcenterpage"});
        QCOMPARE(overlaysOfKind("gif"), 0);
        QVERIFY(!join.joining());
        QTest::qWait(200);
        QCOMPARE(joins(), 0);
        QCOMPARE(join.post().value("is_fans").toInt(), 0);
    }

    // The checks before the sheet: one's own club, a subscribed post, no user in the store.
    void noSheetWhenNotWanted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expectedNotices");
        QTest::newRow("one's own club") << "own" << QStringList{txt("bdyuezj")};
        QTest::newRow("already subscribed") << "subscribed" << QStringList{};
        QTest::newRow("no user in the store") << "no user" << QStringList{};
    }
    void noSheetWhenNotWanted()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expectedNotices);
        setBalance(1000);
        QVariantMap post = postRecord();
        QVERIFY(!post.isEmpty());
        if (kind == "own") {
            QVariantMap author = post.value("user").toMap();
            author.insert("aff", BaseStore::instance().user()->aff);
            post.insert("user", author);
        } else if (kind == "subscribed") {
            post.insert("is_fans", 1);
        }
        const auto restoreUser = qScopeGuard([this] { setBalance(1000); });
        if (kind == "no user")
            BaseStore::instance().reset();
        auto view = showQml(hostQml, {}, QSize(1138, 761), true);
        ClubJoin join;
        join.setPost(post);
        m_overlays->clear();
        join.subscribe();
        QTest::qWait(100);
        QVERIFY(!sheet(view.get()));
        QCOMPARE(overlaysOfKind("sheet"), 0);
        QCOMPARE(notices(), expectedNotices);
        if (kind == "no user")
            QCOMPARE(UiUtils::instance()->showAlertSubscript(nullptr, post, UiUtils::SubscriptConfirm()), 0);
    }

    // A join the server takes: the post is subscribed and shows the full body the answer carried
    // (a record without a post keeps what it had); the balance is the server's, even when the
    // store's was out of date.
    void joinTakenUpdatesPostAndBalance_data()
    {
        QTest::addColumn<bool>("fromPost");
        QTest::addColumn<qint64>("storeBalance");
        // Coins that came in elsewhere since the store last heard.
        QTest::addColumn<qint64>("serverBalance");
        QTest::newRow("from the post") << true << qint64(100) << qint64(105);
        QTest::newRow("from the author's record") << false << qint64(100) << qint64(105);
        QTest::newRow("every last coin") << true << monthPrice << monthPrice;
    }
    void joinTakenUpdatesPostAndBalance()
    {
        QFETCH(bool, fromPost);
        QFETCH(qint64, storeBalance);
        QFETCH(qint64, serverBalance);
        setBalance(storeBalance);
        setBalance(serverBalance, false);
        QVariantMap post = postRecord();
        const QString placeholder = post.value("content").toString();
        QVERIFY(!placeholder.contains("只给成员的全文"));
        if (!fromPost) {
            QVariantMap author = post.value("user").toMap();
            for (const char *key : {"post_club_month", "post_club_quarter", "post_club_year"})
                author.insert(key, post.value("clubs").toMap().value(key));
            post = QVariantMap{{"user", author}, {"is_fans", 0}};
        }
        ClubJoin join;
        join.setPost(post);
        QSignalSpy joined(&join, &ClubJoin::joined);
        auto [view, shown] = open(join);
        QVERIFY(shown);
        click(view.get(), findItem(shown, "subscriptButton"));
        QVERIFY(join.joining());
        QCOMPARE(overlaysOfKind("gif"), 1);
        QCOMPARE(m_overlays->last().first().toMap().value("tip").toString(), txt("jzz"));
        QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 1, 20000);
        QVERIFY(!join.joining());
        QVERIFY(!sheet(view.get()));
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
        QCOMPARE(join.subscribed(), true);
        QCOMPARE(join.post().value("is_fans").toInt(), 1);
        if (fromPost)
            QVERIFY(join.post().value("content").toString().contains("只给成员的全文"));
        else
            QVERIFY(!join.post().contains("content"));
        QCOMPARE(scalar("SELECT money FROM users WHERE id = ?1", {m_reader->userId()}), serverBalance - monthPrice);
        QCOMPARE(BaseStore::instance().user()->money, serverBalance - monthPrice);
        QCOMPARE(joins(), 1);
        // Subscribed now: another tap opens nothing.
        join.subscribe();
        QTest::qWait(100);
        QVERIFY(!sheet(view.get()));
    }

    // The server refuses (its balance is lower than the store believed): nothing changes, and
    // its message shows.
    void joinRefusedChangesNothing()
    {
        setBalance(100);
        setBalance(10, false);
        const QVariantMap post = postRecord();
        ClubJoin join;
        join.setPost(post);
        QSignalSpy joined(&join, &ClubJoin::joined);
        auto [view, shown] = open(join);
        QVERIFY(shown);
        click(view.get(), findItem(shown, "subscriptButton"));
        QTRY_COMPARE_WITH_TIMEOUT(notices(), QStringList{"金币不足，请先充值"}, 20000);
        QVERIFY(!join.joining());
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
        QCOMPARE(joined.size(), 0);
        QCOMPARE(join.post(), post);
        QCOMPARE(BaseStore::instance().user()->money, 100);
        QCOMPARE(joins(), 0);
    }

    // Money acts once: two taps on the sheet's button, or a second confirmation while the first
    // is on its way, send one request.
    void repeatedConfirmationsSendOneRequest()
    {
        setBalance(1000);
        ClubJoin join;
        join.setPost(postRecord());
        QSignalSpy joined(&join, &ClubJoin::joined);
        auto [view, shown] = open(join);
        QVERIFY(shown);
        // The sheet's button twice before anything else runs, then the caller's own paths.
        AlertSubscriptState *state = shown->findChild<AlertSubscriptState *>();
        QVERIFY(state);
        state->press();
        state->press();
        QVERIFY(join.joining());
        join.confirm(m_owner + 10000, "year");
        join.subscribe();
        QCOMPARE(overlaysOfKind("sheet"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 1, 20000);
        QTest::qWait(300);
        QCOMPARE(joins(), 1);
        QCOMPARE(overlaysOfKind("gif"), 1);
        QCOMPARE(scalar("SELECT money FROM users WHERE id = ?1", {m_reader->userId()}), 1000 - monthPrice);
        QCOMPARE(BaseStore::instance().user()->money, 1000 - monthPrice);
    }

    // A confirmation that comes after its caller went sends nothing.
    void confirmationForAGoneCallerIsDropped()
    {
        setBalance(1000);
        auto join = std::make_unique<ClubJoin>();
        join->setPost(postRecord());
        auto [view, shown] = open(*join);
        QVERIFY(shown);
        join.reset();
        click(view.get(), findItem(shown, "subscriptButton"));
        QTRY_VERIFY(!sheet(view.get()));
        QTest::qWait(200);
        QCOMPARE(overlaysOfKind("gif"), 0);
        QCOMPARE(joins(), 0);
    }

    // A QML caller's confirm function hears the author, the period and the balance left, as
    // integers and text.
    void qmlCallerHearsTheChoice()
    {
        setBalance(100);
        auto view = showQml(R"QML(
import QtQuick
import Vexa
Item {
    id: page
    property var heard: []
    function open(record) {
        return Utils.showAlertSubscript(page, record, function(aff, type, left) { heard = [aff, type, left] })
    }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML", {}, QSize(1138, 761), true);
        const QVariantMap author{{"aff", m_owner + 10000}, {"post_club_month", monthPrice},
                                 {"post_club_quarter", quarterPrice}, {"post_club_year", yearPrice}};
        const QVariant record = QVariantMap{{"user", author}};
        QVariant id;
        QVERIFY(QMetaObject::invokeMethod(view->rootObject(), "open", Q_RETURN_ARG(QVariant, id), Q_ARG(QVariant, record)));
        QVERIFY(id.toInt() > 0);
        QQuickItem *shown = shownSheet(view.get());
        QVERIFY(shown);
        click(view.get(), visibleItemsNamed(shown, "subscriptOption").at(1));
        click(view.get(), findItem(shown, "subscriptButton"));
        QTRY_VERIFY(!sheet(view.get()));
        const QVariantList heard = view->rootObject()->property("heard").toList();
        QCOMPARE(heard.size(), 3);
        QCOMPARE(heard[0].toLongLong(), m_owner + 10000);
        QCOMPARE(heard[1].toString(), QString("quarter"));
        QCOMPARE(heard[2].toLongLong(), 100 - quarterPrice);
        QCOMPARE(joins(), 0);
    }

    // The sheet as phones and the desktop show it, for a look.
    void screenshots_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::newRow("phone") << true;
        QTest::newRow("desktop") << false;
    }
    void screenshots()
    {
        QFETCH(bool, phone);
        setBalance(100);
        StyleTheme *theme = StyleTheme::instance();
        const qreal designWidth = theme->designWidth(), screenWidth = theme->screenWidth();
        const QSize size = phone ? QSize(390, 780) : QSize(1138, 761);
        Utils::setPhoneLayout(phone);
        theme->setDesignWidth(phone ? 375 : size.width());
        theme->setScreenWidth(size.width());
        const auto restore = qScopeGuard([=] {
            Utils::setPhoneLayout(false);
            theme->setDesignWidth(designWidth);
            theme->setScreenWidth(screenWidth);
        });
        ClubJoin join;
        join.setPost(postRecord());
        auto [view, shown] = open(join, size);
        QVERIFY(shown);
        // The button spans the sheet less its 20-unit sides and is 40 high, fully rounded.
        QQuickItem *button = findItem(shown, "subscriptButton");
        QCOMPARE(button->width(), shown->width() - 2 * theme->w(20));
        QCOMPARE(button->height(), theme->w(40));
        QCOMPARE(button->property("radius").toReal(), theme->w(20));
        saveScreenshot(view.get(), phone ? "subscript-sheet-phone" : "subscript-sheet-desktop");
        click(view.get(), visibleItemsNamed(shown, "subscriptOption").at(2));
        saveScreenshot(view.get(), phone ? "subscript-sheet-phone-year" : "subscript-sheet-desktop-year");
        resetView(view.get());
    }

    // The attack on a real server, as the client meets it: the join is taken and its answer
    // lost. When the post's detail then says subscribed, the join is shown as done; when that
    // answer is lost too, the dialog's retry is the same purchase and charges nothing more.
    // Either way one charge, the balance kept is the server's, and every page showing the
    // author hears of it.
    void lostAnswerJoinsOnce_data()
    {
        QTest::addColumn<bool>("recheckLost");
        QTest::newRow("found joined") << false;
        QTest::newRow("retried") << true;
    }
    void lostAnswerJoinsOnce()
    {
        QFETCH(bool, recheckLost);
        setBalance(100);
        AnswerCutter cutter(server().config().ports.first());
        ClubJoin join;
        join.setPost(postRecord());
        QSignalSpy joined(&join, &ClubJoin::joined);
        QVariantList heard;
        UtilEventbus::instance().listen(&join, [&heard](const EventbusClass &event) {
            if (event.name() == QLatin1String("clubJoined"))
                heard << event.map().value("aff");
        });
        auto [view, shown] = open(join);
        QVERIFY(shown);
        cutter.cutNext("/api/postclub/join_club");
        if (recheckLost)
            cutter.cutNext("/api/community/post_detail");
        click(view.get(), findItem(shown, "subscriptButton"));
        if (recheckLost) {
            QTRY_VERIFY_WITH_TIMEOUT(!overlaysNamed(view.get(), "showDialog").isEmpty(), 20000);
            QCOMPARE(BaseStore::instance().user()->money, 100 - monthPrice); // asked for before the dialog
            QVERIFY(join.joining());
            QTest::qWait(1100); // as a user reads; the retry is then a request of its own second
            QVERIFY(QMetaObject::invokeMethod(overlaysNamed(view.get(), "showDialog").last(), "dismiss", Q_ARG(QVariant, true)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 1, 20000);
        QCOMPARE(cutter.cut(), recheckLost ? 2 : 1);
        QVERIFY(!join.joining());
        QVERIFY(join.subscribed());
        QVERIFY(join.post().value("content").toString().contains("只给成员的全文"));
        QTRY_VERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
        QCOMPARE(joins(), 1);
        QCOMPARE(scalar("SELECT money FROM users WHERE id = ?1", {m_reader->userId()}), 100 - monthPrice);
        QCOMPARE(BaseStore::instance().user()->money, 100 - monthPrice);
        QTRY_COMPARE(heard, QVariantList{m_owner + 10000});
        QVERIFY(notices().isEmpty());
        resetView(view.get());
    }

    // No answer at all (the server is gone; last, as it stays gone): the balance and the post
    // are asked for again, then a dialog offers a retry; cancelled, the loading overlay is gone,
    // nothing was said, the post is unchanged and the next tap may try again.
    void noAnswerLeavesThePostAsItWas()
    {
        setBalance(100);
        const QVariantMap post = postRecord();
        ClubJoin join;
        join.setPost(post);
        auto [view, shown] = open(join);
        QVERIFY(shown);
        m_client->stopServer();
        click(view.get(), findItem(shown, "subscriptButton"));
        QVERIFY(join.joining());
        QTRY_VERIFY_WITH_TIMEOUT(!overlaysNamed(view.get(), "showDialog").isEmpty(), 30000);
        QVERIFY(join.joining());
        QVERIFY(overlaysNamed(view.get(), "loadingOverlay").isEmpty());
        QTest::qWait(300);
        QVERIFY(QMetaObject::invokeMethod(overlaysNamed(view.get(), "showDialog").last(), "dismiss", Q_ARG(QVariant, false)));
        QTRY_COMPARE_WITH_TIMEOUT(join.joining(), false, 30000);
        QVERIFY(notices().isEmpty());
        QCOMPARE(join.post(), post);
        QCOMPARE(BaseStore::instance().user()->money, 100);
    }
};

QTEST_MAIN(TestClubs)
#include "tst_clubs.moc"
