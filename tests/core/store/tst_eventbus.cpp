/*
 * Checks that the event bus delivers later, in order, and only to subscriptions that are still
 * alive. Firing queues an event; the listeners run once the event loop turns, so the tests fire,
 * confirm that nothing was heard yet where that matters, and then wait. Event objects reach both
 * typed and any-kind listeners, bare maps only the latter. The bus is one shared instance, so
 * subscriptions must end with their owner or by a cancel, or they would hear the events of later
 * tests.
 */
#include "store/util_eventbus.h"

#include <QTest>

#include <memory>

namespace {
// A page that listens to the bus and writes down what it heard.
struct Listener
{
    // Held by pointer so that a test can destroy the owner alone and still read the lists
    // afterwards.
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    QStringList typed; // names of EventbusClass events
    QList<QVariantMap> any;
    UtilEventbus::Subscription typedSub = 0, anySub = 0;

    void listenTyped()
    {
        // The handler keeps a pointer to this Listener, so the object must stay where it is while
        // subscribed; destroying the owner ends the subscription.
        typedSub = UtilEventbus::instance().listen(owner.get(), [this](const EventbusClass &e) { typed << e.name(); });
    }
    void listenAny()
    {
        anySub = UtilEventbus::instance().listenAny(owner.get(), [this](const QVariantMap &m) { any << m; });
    }
};

// Lets every queued delivery run.
void settle()
{
    // Used where a test must show that something did not arrive, since there is no condition to
    // wait for then.
    QTest::qWait(20);
}
} // namespace

class TestEventbus : public QObject
{
    Q_OBJECT
private slots:
    void deliveredAfterTheStep()
    {
        Listener page;
        page.listenTyped();
        page.listenAny();
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("login")));
        // Nothing is heard inside the fire call: the sender finishes its step first.
        QVERIFY(page.typed.isEmpty());
        QVERIFY(page.any.isEmpty());
        // Waiting runs the event loop, which is what lets the queued event out.
        QTRY_COMPARE(page.typed, QStringList{"login"});
        QCOMPARE(page.any.size(), 1);
    }

    void kinds_data()
    {
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QVariantMap>("event");
        QTest::addColumn<bool>("typedHears");
        const QVariantMap subscript{{"name", "postSubscript"}, {"data", QVariantMap{{"is_fans", 1}, {"id", 42}}}};
        const QVariantMap bankCard{{"name", "cash_choose_bankcard"}, {"item", QVariantMap{{"id", 3}, {"card", "6222"}}}};
        // The typedHears column is the point of the table: true for an event object, false for a
        // bare map.
        QTest::newRow("event object reaches both") << false << subscript << true;
        QTest::newRow("bare map reaches only any-kind listeners") << true << bankCard << false;
    }
    void kinds()
    {
        QFETCH(bool, bare);
        QFETCH(QVariantMap, event);
        QFETCH(bool, typedHears);
        Listener typedPage, anyPage;
        typedPage.listenTyped();
        anyPage.listenAny();
        if (bare)
            UtilEventbus::instance().fire(event);
        else
            UtilEventbus::instance().fire(EventbusClass(event.value("name").toString(), event));
        QTRY_COMPARE(anyPage.any.size(), 1);
        // The any-kind listener has its event by now; the extra wait gives the typed one time to
        // hear what it should not.
        settle();
        // Extra entries travel with the event unchanged.
        QCOMPARE(anyPage.any.first(), event);
        QCOMPARE(typedPage.typed, typedHears ? QStringList{event.value("name").toString()} : QStringList{});
    }

    void eventsKeepTheirOrder()
    {
        Listener page;
        page.listenTyped();
        // Three events are queued before the loop turns, so the order checked is that of the
        // queue.
        for (const char *name : {"login", "rightBanner", "unread"})
            UtilEventbus::instance().fire(EventbusClass(QString::fromLatin1(name)));
        QTRY_COMPARE(page.typed, (QStringList{"login", "rightBanner", "unread"}));
    }

    void cancelledSubscriptionsHearNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled before the event") << "cancel-before";
        QTest::newRow("cancelled after firing, before delivery") << "cancel-after-fire";
        QTest::newRow("owner destroyed") << "destroy-owner";
        QTest::newRow("cancelled by an earlier listener during delivery") << "cancel-during";
    }
    void cancelledSubscriptionsHearNothing()
    {
        QFETCH(QString, how);
        // The first does the cancelling, the second must stay silent, and the witness proves that
        // the event really went out; without it, silence would also pass if nothing were
        // delivered.
        Listener first, second, witness;
        // The first listener cancels the second while the event is being delivered.
        UtilEventbus::instance().listen(first.owner.get(), [&](const EventbusClass &) {
            if (how == "cancel-during")
                UtilEventbus::instance().cancel(second.typedSub);
        });
        // Subscribed after the first listener, because the cancel-during case needs the canceller
        // to be called earlier.
        second.listenTyped();
        second.listenAny();
        witness.listenTyped();

        auto &bus = UtilEventbus::instance();
        if (how == "cancel-before") {
            bus.cancel(second.typedSub);
            bus.cancel(second.anySub);
        }
        bus.fire(EventbusClass(QStringLiteral("logout")));
        // The event is already queued here, so a subscription has to be looked up again at
        // delivery, not just when the event is fired.
        if (how == "cancel-after-fire") {
            bus.cancel(second.typedSub);
            bus.cancel(second.anySub);
        }
        if (how == "destroy-owner")
            second.owner.reset();
        // The first handler cancels the typed subscription alone, so the any-kind one is ended
        // here; otherwise it would rightly hear the event and fail the check below.
        if (how == "cancel-during")
            bus.cancel(second.anySub);
        QTRY_COMPARE(witness.typed, QStringList{"logout"});
        settle();
        QVERIFY(second.typed.isEmpty());
        QVERIFY(second.any.isEmpty());

        // A cancelled subscription stays cancelled for later events too.
        bus.fire(EventbusClass(QStringLiteral("login")));
        // In the cancel-during case the first handler runs again and cancels a subscription that
        // is already gone, which must do no harm.
        QTRY_COMPARE(witness.typed, (QStringList{"logout", "login"}));
        QVERIFY(second.typed.isEmpty());
    }

    // A service with no page behind it listens until it cancels.
    void listenerWithoutOwnerHearsUntilCancelled()
    {
        QStringList heard;
        auto &bus = UtilEventbus::instance();
        const auto subscription = bus.listen(nullptr, [&](const EventbusClass &e) { heard << e.name(); });
        bus.fire(EventbusClass(QStringLiteral("login")));
        QTRY_COMPARE(heard, QStringList{"login"});
        // No owner will end this one, and its handler refers to a local list, so it has to be
        // cancelled before the test returns.
        bus.cancel(subscription);
        bus.fire(EventbusClass(QStringLiteral("logout")));
        settle();
        QCOMPARE(heard, QStringList{"login"});
    }

    void firingFromAHandlerWaitsForTheNextStep()
    {
        Listener page;
        QStringList timeline;
        UtilEventbus::instance().listen(page.owner.get(), [&](const EventbusClass &e) {
            timeline << ("heard " + e.name());
            if (e.name() == "readrule") {
                UtilEventbus::instance().fire(EventbusClass(QStringLiteral("boggler_refresh")));
                timeline << "fired boggler_refresh";
            }
        });
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("readrule")));
        // The "fired" entry stands before the second "heard": an event fired inside a handler is
        // queued, and the running handler finishes first.
        QTRY_COMPARE(timeline, (QStringList{"heard readrule", "fired boggler_refresh", "heard boggler_refresh"}));
    }
};

QTEST_GUILESS_MAIN(TestEventbus)
#include "tst_eventbus.moc"
