#include "../../mine/account_pages.h"
#include "answer_cutter.h"
#include "client_fixture.h"
#include "common/style_theme.h"
#include "db/wallet.h"
#include "home/series/home_series_state.h"
#include "qml_view.h"
#include "records/coin_price.h"
#include "screenshots.h"

#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// The state with its answer open to a test: a record the server never sends (an owned
// episode without an address) is put in as an answer would be.
class SeriesProbe : public HomeSeriesState
{
public:
    using HomeSeriesState::applyArticle;
};
} // namespace

// The series page against a real server on 127.0.0.1, in its article frame: what it draws,
// where playing leads, the purchase dialogs with their prices, the balance the store keeps,
// and purchases that must act once and leave no overlay behind.
class TestSeriesPage : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    std::unique_ptr<PageEffects> m_effects;
    std::unique_ptr<QQuickView> m_view;
    int m_accounts = 0;

    VexaServer &server() { return *m_client->server(); }
    SqliteDb &sql() { return server().db().sql(); }
    qint64 scalar(const QString &statement, const QVariantList &params = {})
    {
        return sql().scalar(statement, params).toLongLong();
    }
    // The first series: its content id, its id, and its episodes by position.
    qint64 cid() { return scalar("SELECT content_id FROM series ORDER BY id LIMIT 1"); }
    qint64 seriesId() { return scalar("SELECT id FROM series ORDER BY id LIMIT 1"); }
    qint64 episodeAt(int position)
    {
        return scalar("SELECT id FROM episodes WHERE series_id = ?1 AND position = ?2", {seriesId(), position});
    }
    // Takes episodes out of the first series (into the second) until the guard goes.
    auto takenDown(const QString &where)
    {
        QVariantList ids;
        for (const auto &row : sql().query("SELECT id FROM episodes WHERE series_id = ?1 AND " + where, {seriesId()}))
            ids << row.value(0);
        const qint64 other = scalar("SELECT id FROM series ORDER BY id LIMIT 1 OFFSET 1");
        for (const QVariant &id : ids)
            sql().exec("UPDATE episodes SET series_id = ?1 WHERE id = ?2", {other, id});
        return qScopeGuard([this, ids, series = seriesId()] {
            for (const QVariant &id : ids)
                sql().exec("UPDATE episodes SET series_id = ?1 WHERE id = ?2", {series, id});
        });
    }

    // A new account holding money coins with a series discount, logged in, its user stored.
    ApiSession buyer(qint64 money, qint64 discount)
    {
        const ApiSession session = ApiSession::registered(server(), QStringLiteral("buyer%1").arg(++m_accounts));
        if (money > 0)
            Wallet::credit(server().db(), session.userId(), money, Wallet::Origin::Gift, "演示赠送", "test");
        sql().exec("UPDATE users SET skits_discount = ?1 WHERE id = ?2", {discount, session.userId()});
        AppGlobal::keepToken(session.token());
        Awaiter<ApiReply> user;
        reqUserInfo(nullptr, user.callback());
        if (!user.wait(20000) || !BaseStore::instance().user() || BaseStore::instance().user()->money != money)
            qWarning("the buyer's user never came");
        return session;
    }

    // The page of the first series, shown and loaded.
    HomeSeriesState *openPage(QSize size = QSize(1100, 900))
    {
        // The overlay layer in the same window, so that its dialogs are answered by clicks.
        m_view = showQml("import QtQuick\nimport Vexa\nItem {\n"
                         "HomeSeriesPage { anchors.fill: parent; cid: \"" + QByteArray::number(cid()) + "\" }\n"
                         "OverlayLayer { objectName: \"overlayLayer\"; anchors.fill: parent }\n}",
                         {}, size, true);
        QQuickItem *page = findItem(m_view->rootObject(), "seriesPage");
        if (!QTest::qWaitFor([&] { return findItem(page, "articleContent") && findItem(page, "articleContent")->isVisible(); },
                             20000)
            || !QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        return qobject_cast<HomeSeriesState *>(page->property("pageState").value<QObject *>());
    }
    QQuickItem *item(const QString &name) { return findItem(m_view->rootObject(), name); }
    QQuickItem *tile(int index)
    {
        const auto tiles = visibleItemsNamed(m_view->rootObject(), "episodeTile");
        return tiles.value(index);
    }
    // Brings an item of the page's list into view and clicks it.
    void click(QQuickItem *target)
    {
        scrollTo(target);
        clickItem(m_view.get(), target);
    }
    void scrollTo(QQuickItem *target)
    {
        QQuickItem *flick = target;
        while (flick && !flick->inherits("QQuickFlickable"))
            flick = flick->parentItem();
        if (flick) {
            const QPointF at = target->mapToItem(flick->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
            const qreal top = flick->property("originY").toReal();
            flick->setProperty("contentY", qMax(top, at.y() - flick->height() / 3));
            QTest::qWait(50);
        }
    }
    QList<QVariantMap> dialogs() const { return m_effects->overlays(QStringLiteral("dialog")); }
    QList<QVariantMap> gifs() const { return m_effects->overlays(QStringLiteral("gif")); }
    bool loadingShown() { return !overlaysNamed(m_view.get(), QStringLiteral("loadingOverlay")).isEmpty(); }

    // The price dialog's text as the user reads it.
    static QString priceDialog(const QString &vip, qint64 discount, const QString &price, qint64 money)
    {
        QString text;
        if (discount > 0)
            text += txt("ndqhyxs").replace("##", CoinPrice::discountText(discount)).replace("00", vip) + "，";
        return text + txt("bcgmxh").replace("00", price) + "，" + txt("jbbzqcz").replace("00", QString::number(money));
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        m_effects = std::make_unique<PageEffects>();
    }
    void cleanupTestCase()
    {
        m_view.reset();
        m_effects.reset();
        m_client.reset();
    }
    void init()
    {
        UiUtils::instance()->closeAllOverlays();
        m_effects->clear();
    }
    void cleanup()
    {
        UiUtils::instance()->closeAllOverlays();
        m_view.reset();
        BaseStore::instance().reset();
    }

    // The frame's parts with the series in the body's place; a free episode (the first) plays
    // at once, without a dialog.
    void freeEpisodePlays()
    {
        buyer(0, 80);
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        QCOMPARE(item("seriesPage")->findChildren<HomeContentDetailState *>().size(), 1);
        QCOMPARE(item("articleTitle")->property("text").toString(),
                 sql().scalar("SELECT title FROM contents WHERE id = ?1", {cid()}).toString());
        QCOMPARE(item("articleSubtitle")->property("text").toString(),
                 sql().scalar("SELECT title FROM series WHERE id = ?1", {seriesId()}).toString());
        QVERIFY(!item("articleBody"));
        QCOMPARE(item("seriesUpdate")->property("text").toString(),
                 sql().scalar("SELECT update_text FROM series WHERE id = ?1", {seriesId()}).toString());
        QVERIFY(item("unlockAll")->isVisible());
        const int episodes = int(scalar("SELECT COUNT(*) FROM episodes WHERE series_id = ?1", {seriesId()}));
        QCOMPARE(state->tiles().size(), episodes);
        QCOMPARE(state->currentIndex(), 0);
        QQuickItem *poster = item("seriesPoster");
        QCOMPARE(poster->height(), poster->width() * 9 / 16);
        QQuickItem *first = tile(0);
        QVERIFY(first);
        QCOMPARE(first->height(), first->width() * 37 / 46);
        QVERIFY(!findItem(first, "priceTag")->isVisible());
        QVERIFY(findItem(tile(2), "priceTag")->isVisible());
        QTest::qWait(500);
        saveScreenshot(m_view.get(), QStringLiteral("series-page-desktop"));

        click(poster);
        QTRY_COMPARE_WITH_TIMEOUT(m_effects->routes.size(), 1, 5000);
        const QVariantMap episode = state->series().value("list").toList().first().toMap();
        QVERIFY(episode.value("play_url").toString().contains("&sig="));
        QCOMPARE(m_effects->routes.first(), HomeSeriesState::playerRoute(episode));
        QCOMPARE(m_effects->routes.first(),
                 "/homeplayerpage/" + QUrl::toPercentEncoding(episode.value("thumb").toString()) + "/"
                     + QUrl::toPercentEncoding(episode.value("play_url").toString()));
        QVERIFY(dialogs().isEmpty());
    }

    // Buying one episode: the dialog's texts and colours, the charge taken by the server and
    // the balance the store keeps, then the player.
    void buyingOneEpisode_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<qint64>("money");
        QTest::addColumn<QString>("priceShown");
        QTest::addColumn<qint64>("charge");
        QTest::newRow("15 at 80") << qint64(15) << qint64(80) << qint64(100) << "12.0" << qint64(12);
        QTest::newRow("10 at 85 rounds up") << qint64(10) << qint64(85) << qint64(100) << "8.5" << qint64(9);
        QTest::newRow("14 at 50, where doubles charge 8") << qint64(14) << qint64(50) << qint64(100) << "7.0" << qint64(7);
        QTest::newRow("no discount") << qint64(15) << qint64(0) << qint64(100) << "15" << qint64(15);
        QTest::newRow("balance equal to the charge") << qint64(13) << qint64(80) << qint64(11) << "10.4" << qint64(11);
    }
    void buyingOneEpisode()
    {
        QFETCH(qint64, price);
        QFETCH(qint64, discount);
        QFETCH(qint64, money);
        QFETCH(QString, priceShown);
        QFETCH(qint64, charge);
        sql().exec("UPDATE episodes SET coins = ?1 WHERE id = ?2", {price, episodeAt(3)});
        const ApiSession session = buyer(money, discount);
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        QCOMPARE(state->tiles().at(2).toMap().value("price").toString(), QString::number(price) + txt("jinb"));

        click(tile(2));
        QTRY_COMPARE(dialogs().size(), 1);
        const QVariantMap dialog = dialogs().first();
        QCOMPARE(spansText(dialog.value("content")),
                 priceDialog(BaseStore::instance().user()->vipStr, discount, priceShown, money));
        const QVariantList spans = dialog.value("content").toList();
        for (qsizetype i = 0; i < spans.size(); ++i) {
            QCOMPARE(spans.at(i).toMap().value("size").toReal(), 14.0);
            QCOMPARE(spans.at(i).toMap().value("color").toString(), i + 1 == spans.size() ? "#f64a52" : "#999999");
        }
        QCOMPARE(dialog.value("cancelTxt").toString(), txt("quxao"));
        QCOMPARE(dialog.value("confirmTxt").toString(), txt("ljzf"));
        QCOMPARE(state->currentIndex(), 2);
        QTest::qWait(350);
        saveScreenshot(m_view.get(), QStringLiteral("series-dialog-") + QTest::currentDataTag());
        QVERIFY(answerDialog(m_view.get(), true));

        QTRY_COMPARE_WITH_TIMEOUT(m_effects->routes.size(), 1, 20000);
        const QVariantMap bought = state->series().value("list").toList().at(2).toMap();
        QCOMPARE(bought.value("is_pay").toInt(), 1);
        QCOMPARE(m_effects->routes.first(), HomeSeriesState::playerRoute(bought));
        QCOMPARE(session.userColumn("money"), money - charge);
        QCOMPARE(BaseStore::instance().user()->money, money - charge);
        QCOMPARE(state->tiles().at(2).toMap().value("price").toString(), QString());
        QVERIFY(!loadingShown());
        QVERIFY(!state->purchasing());
    }

    // A double tap on the confirm button, then more taps while the request is in flight: one
    // dialog, one request, one charge.
    void doubleTapBuysOnce()
    {
        const ApiSession session = buyer(100, 80);
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        click(tile(3));
        click(tile(3));
        QTRY_COMPARE(dialogs().size(), 1);
        QTest::qWait(400); // the dialog has come up
        QQuickItem *confirm = overlaysNamed(m_view.get(), "dialogConfirm").value(0);
        QVERIFY(confirm);
        // Both clicks where the button stands; the first takes the dialog away.
        const QPoint at = confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint();
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, at);
        QVERIFY(state->purchasing());
        state->playCurrent();
        state->tapEpisode(4);
        state->unlockAll();
        QTRY_COMPARE_WITH_TIMEOUT(m_effects->routes.size(), 1, 20000);
        QCOMPARE(dialogs().size(), 1);
        QCOMPARE(gifs().size(), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2", {session.userId()}), 1);
        QCOMPARE(session.userColumn("money"), 100 - (15 * 80 + 99) / 100);
        QCOMPARE(state->currentIndex(), 3);
    }

    // A purchase that gets no answer at all (the line is down): the user and the series are
    // asked for again, then a dialog offers a retry; nothing is taken, taps wait until the
    // user has chosen, and after a cancel the page takes taps again.
    void buyingWithoutAnswer()
    {
        const ApiSession session = buyer(100, 80);
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        const QString line = AppGlobal::currentLine;
        const auto restore = qScopeGuard([&] { AppGlobal::currentLine = line; });
        click(tile(3));
        QTRY_COMPARE(dialogs().size(), 1);
        AppGlobal::currentLine = QStringLiteral("http://127.0.0.1:1/api.php");
        QVERIFY(answerDialog(m_view.get(), true));
        QTRY_COMPARE_WITH_TIMEOUT(dialogs().size(), 2, 20000);
        QCOMPARE(dialogs().last().value("content").toString(), txt("zfjgwz"));
        QCOMPARE(dialogs().last().value("confirmTxt").toString(), txt("chongs"));
        QTest::qWait(350);
        saveScreenshot(m_view.get(), QStringLiteral("series-retry-dialog"));
        QCOMPARE(gifs().size(), 2); // the purchase, then the check
        QVERIFY(!loadingShown());
        QVERIFY(m_effects->notices().isEmpty());
        QVERIFY(state->purchasing());
        state->playCurrent();
        QCOMPARE(dialogs().size(), 2);
        QVERIFY(answerDialog(m_view.get(), false));
        QTRY_VERIFY(!state->purchasing());
        QCOMPARE(session.userColumn("money"), 100);
        QCOMPARE(BaseStore::instance().user()->money, 100);
        QVERIFY(m_effects->routes.isEmpty());
        AppGlobal::currentLine = line;
        state->playCurrent();
        QTRY_COMPARE(dialogs().size(), 3);
    }

    // The attack on a real server, as the client meets it: the unlock is taken and its answer
    // lost. When the reloaded series shows it bought, it plays; when that reload is lost too,
    // the retry the dialog offers is the same purchase and charges nothing more. Either way one
    // charge, and the balance kept is the server's.
    void lostAnswerChargesOnce_data()
    {
        QTest::addColumn<bool>("wholeSeries");
        QTest::addColumn<bool>("reloadLost");
        QTest::newRow("episode, found bought") << false << false;
        QTest::newRow("episode, retried") << false << true;
        QTest::newRow("whole series, found bought") << true << false;
        QTest::newRow("whole series, retried") << true << true;
    }
    void lostAnswerChargesOnce()
    {
        QFETCH(bool, wholeSeries);
        QFETCH(bool, reloadLost);
        const ApiSession session = buyer(500, 80);
        AnswerCutter cutter(server().config().ports.first());
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        const qint64 price = wholeSeries ? scalar("SELECT coins FROM series WHERE id = ?1", {seriesId()})
                                         : scalar("SELECT coins FROM episodes WHERE id = ?1", {episodeAt(4)});
        const qint64 left = 500 - (price * 80 + 99) / 100;

        cutter.cutNext(wholeSeries ? "/api/contents/unlockSkits" : "/api/contents/unlockEpisode");
        if (reloadLost)
            cutter.cutNext("/api/contents/skits");
        if (wholeSeries)
            click(item("unlockAll"));
        else
            click(tile(3));
        QTRY_COMPARE(dialogs().size(), 1);
        QVERIFY(answerDialog(m_view.get(), true));
        if (reloadLost) {
            QTRY_COMPARE_WITH_TIMEOUT(dialogs().size(), 2, 20000);
            QCOMPARE(dialogs().last().value("content").toString(), txt("zfjgwz"));
            QCOMPARE(BaseStore::instance().user()->money, left); // asked for before the dialog
            // A second later, as a user reads: the series asked for after the retry is not the
            // same signed request as the lost one (the relay would lose it again).
            QTest::qWait(1100);
            QVERIFY(answerDialog(m_view.get(), true));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!state->purchasing(), 20000);
        QCOMPARE(cutter.cut(), reloadLost ? 2 : 1);
        if (wholeSeries)
            QTRY_VERIFY_WITH_TIMEOUT(!state->canUnlockAll(), 20000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(m_effects->routes.size(), 1, 20000);
        QTRY_VERIFY(!loadingShown());
        QCOMPARE(scalar("SELECT COUNT(*) FROM coin_log WHERE user_id = ?1 AND type = 2", {session.userId()}), 1);
        QCOMPARE(session.userColumn("money"), left);
        QCOMPARE(BaseStore::instance().user()->money, left);
        QVERIFY(m_effects->notices().isEmpty());
    }

    // An unlock of something already owned charges nothing, and the balance kept is the
    // server's answer, not the store's balance less the price.
    void ownedUnlockKeepsTheServersBalance()
    {
        const ApiSession session = buyer(100, 0);
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        // Bought elsewhere meanwhile (another device): the page still offers it.
        sql().exec("INSERT INTO episode_purchases (user_id, episode_id) VALUES (?1, ?2)", {session.userId(), episodeAt(4)});
        click(tile(3));
        QTRY_COMPARE(dialogs().size(), 1);
        QVERIFY(answerDialog(m_view.get(), true));
        QTRY_COMPARE_WITH_TIMEOUT(m_effects->routes.size(), 1, 20000);
        QCOMPARE(session.userColumn("money"), 100);
        QCOMPARE(BaseStore::instance().user()->money, 100);
    }

    // Too few coins: the shortage dialog, whose confirmation opens the gold page; nothing is
    // charged, and the next tap offers again.
    void shortageLeadsToGoldPage()
    {
        const ApiSession session = buyer(5, 80);
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        click(tile(3));
        QTRY_COMPARE(dialogs().size(), 1);
        QCOMPARE(spansText(dialogs().first().value("content")),
                 txt("kyjbzqwcz") + "，" + txt("jbbzqcz").replace("00", "5"));
        QCOMPARE(dialogs().first().value("confirmTxt").toString(), txt("jinbcz"));
        QVERIFY(answerDialog(m_view.get(), true));
        QTRY_COMPARE(m_effects->routes, QStringList{"/minegoldcenterpage"});
        QCOMPARE(session.userColumn("money"), 5);
        QVERIFY(!state->purchasing());
        QVERIFY(gifs().isEmpty());
        state->playCurrent();
        QTRY_COMPARE(dialogs().size(), 2);
    }

    // An announced episode's tile changes nothing; without a user record nothing is offered.
    void announcedAndGuestTapsDoNothing()
    {
        buyer(100, 80);
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        const int last = int(state->tiles().size()) - 1;
        QVERIFY(state->tiles().at(last).toMap().value("pre").toBool());
        click(tile(last));
        QTest::qWait(300);
        QCOMPARE(state->currentIndex(), 0);
        QVERIFY(dialogs().isEmpty());
        QVERIFY(m_effects->routes.isEmpty());

        BaseStore::instance().reset();
        click(tile(3));
        QTest::qWait(300);
        QCOMPARE(state->currentIndex(), 3);
        QVERIFY(dialogs().isEmpty());
        state->unlockAll();
        QVERIFY(dialogs().isEmpty());
    }

    // The whole series at 85 %: the price dialog, the charge, and a quiet reload (comments
    // not asked for again) after which every episode out plays and the button is gone.
    void unlockAllWithDiscount()
    {
        const ApiSession session = buyer(500, 85);
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        const qint64 price = scalar("SELECT coins FROM series WHERE id = ?1", {seriesId()});
        QSignalSpy comments(state, &HomeContentDetailState::commentsFinished);
        QSignalSpy detail(state, &HomeContentDetailState::detailChanged);
        click(item("unlockAll"));
        QTRY_COMPARE(dialogs().size(), 1);
        QCOMPARE(spansText(dialogs().first().value("content")),
                 priceDialog(BaseStore::instance().user()->vipStr, 85, CoinPrice::discountedPriceText(price, 85), 500));
        QVERIFY(answerDialog(m_view.get(), true));
        QTRY_VERIFY_WITH_TIMEOUT(!state->canUnlockAll(), 20000);
        QTRY_VERIFY(!loadingShown());
        QCOMPARE(detail.size(), 1);
        QCOMPARE(comments.size(), 0);
        QVERIFY(!item("unlockAll")->isVisible());
        for (const QVariant &tile : state->tiles())
            QCOMPARE(tile.toMap().value("paid").toBool(), !tile.toMap().value("pre").toBool());
        QCOMPARE(session.userColumn("money"), 500 - (price * 85 + 99) / 100);
        QCOMPARE(BaseStore::instance().user()->money, 500 - (price * 85 + 99) / 100);
        QVERIFY(m_effects->notices().isEmpty());
        QVERIFY(!state->purchasing());
    }

    // Unlock-all failures close the loading overlay and keep the page usable: the server
    // refusing (the coins are gone meanwhile), and the reload after a successful purchase
    // failing (the series taken down meanwhile). No answer at all is buyingWithoutAnswer's.
    void unlockAllFailureClosesOverlay_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused") << "refused";
        QTest::newRow("reload refused") << "reload refused";
    }
    void unlockAllFailureClosesOverlay()
    {
        QFETCH(QString, failure);
        const ApiSession session = buyer(500, 80);
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        const QString line = AppGlobal::currentLine;
        const auto restore = qScopeGuard([&] {
            AppGlobal::currentLine = line;
            sql().exec("UPDATE contents SET status = 2 WHERE id = ?1", {cid()});
        });
        state->unlockAll();
        QTRY_COMPARE(dialogs().size(), 1);
        if (failure == "refused")
            sql().exec("UPDATE users SET money = 0, gift_money = 0 WHERE id = ?1", {session.userId()});
        else
            sql().exec("UPDATE contents SET status = 1 WHERE id = ?1", {cid()});
        QVERIFY(answerDialog(m_view.get(), true));
        QTRY_COMPARE(gifs().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!state->purchasing(), 20000);
        QTRY_VERIFY(!loadingShown());
        QCOMPARE(m_effects->notices().size(), 1);
        if (failure == "refused") {
            QCOMPARE(m_effects->notices().first(), QString("金币不足，请先充值"));
            QVERIFY(state->canUnlockAll());
            QCOMPARE(BaseStore::instance().user()->money, 500);
        } else if (failure == "reload refused") {
            QVERIFY(!m_effects->notices().first().isEmpty());
            QCOMPARE(scalar("SELECT COUNT(*) FROM series_purchases WHERE user_id = ?1", {session.userId()}), 1);
        }
        QVERIFY(!state->networkError());
        // The page still answers taps.
        UiUtils::instance()->closeAllOverlays();
        AppGlobal::currentLine = line;
        state->playCurrent();
        QTRY_COMPARE(m_effects->routes.size(), 1);
    }

    // An owned episode whose record carries no address does not dead-end: the series is asked
    // for again and the player opens with the fresh address; the current episode is found
    // again by its id in the new list, or is the first when it is gone.
    void ownedWithoutAddressAndCurrentById()
    {
        buyer(0, 80);
        SeriesProbe state;
        state.setCid(QString::number(cid()));
        state.load();
        QTRY_VERIFY_WITH_TIMEOUT(!state.loading(), 20000);
        QVariantMap detail = state.detail();
        QVariantMap series = detail.value("skits").toMap();
        QVariantList list = series.value("list").toList();
        QVariantMap second = list.at(1).toMap();
        QCOMPARE(second.value("is_pay").toInt(), 1);
        second.insert("play_url", QString());
        list[1] = second;
        series.insert("list", list);
        detail.insert("skits", series);
        state.applyArticle(detail);
        state.tapEpisode(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_effects->routes.size(), 1, 20000);
        const QVariantMap fresh = state.series().value("list").toList().at(1).toMap();
        QVERIFY(fresh.value("play_url").toString().contains("&sig="));
        QCOMPARE(m_effects->routes.first(), HomeSeriesState::playerRoute(fresh));
        QVERIFY(dialogs().isEmpty());
        QCOMPARE(state.currentIndex(), 1);

        // The first episode taken down: the current one moves up with its id.
        const qint64 currentId = fresh.value("id").toLongLong();
        auto firstGone = takenDown(QStringLiteral("position = 1"));
        QSignalSpy refreshed(&state, &HomeContentDetailState::refreshed);
        state.refresh();
        QVERIFY(refreshed.wait(20000));
        QCOMPARE(state.currentIndex(), 0);
        QCOMPARE(state.series().value("list").toList().first().toMap().value("id").toLongLong(), currentId);
        // The current one taken down too: the first one takes its place.
        auto currentGone = takenDown(QStringLiteral("id = ") + QString::number(currentId));
        state.refresh();
        QVERIFY(refreshed.wait(20000));
        QCOMPARE(state.currentIndex(), 0);
        QVERIFY(state.series().value("list").toList().first().toMap().value("id").toLongLong() != currentId);
    }

    // A series without episodes: the poster area stands empty, nothing to play or buy.
    void emptySeries()
    {
        buyer(100, 80);
        auto allGone = takenDown(QStringLiteral("1"));
        HomeSeriesState *state = openPage();
        QVERIFY(state);
        QCOMPARE(state->currentIndex(), -1);
        QVERIFY(state->tiles().isEmpty());
        QCOMPARE(state->currentThumb(), QString());
        QVERIFY(item("seriesPoster")->isVisible());
        QVERIFY(!state->canUnlockAll());
        QVERIFY(!item("unlockAll")->isVisible());
        click(item("seriesPoster"));
        state->unlockAll();
        QTest::qWait(300);
        QVERIFY(dialogs().isEmpty());
        QVERIFY(m_effects->routes.isEmpty());
        saveScreenshot(m_view.get(), QStringLiteral("series-page-empty"));
    }

    // The page in the phone layout, for a developer to look at.
    void phoneLayout()
    {
        buyer(100, 80);
        Utils::setPhoneLayout(true);
        StyleTheme *theme = StyleTheme::instance();
        const qreal design = theme->designWidth();
        const qreal screen = theme->screenWidth();
        theme->setDesignWidth(375);
        theme->setScreenWidth(375);
        const auto restore = qScopeGuard([&] {
            Utils::setPhoneLayout(false);
            theme->setDesignWidth(design);
            theme->setScreenWidth(screen);
        });
        HomeSeriesState *state = openPage(QSize(375, 812));
        QVERIFY(state);
        QVERIFY(!item("rightColumn")->isVisible());
        QQuickItem *poster = item("seriesPoster");
        QCOMPARE(poster->width(), 375.0 - 26);
        QTest::qWait(500);
        saveScreenshot(m_view.get(), QStringLiteral("series-page-phone"));
        scrollTo(item("episodeGrid"));
        QTest::qWait(300);
        saveScreenshot(m_view.get(), QStringLiteral("series-page-phone-grid"));
    }
};

QTEST_MAIN(TestSeriesPage)
#include "tst_series_page.moc"
