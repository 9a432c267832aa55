/*
 * Queues application events and hands them to subscribers from the event loop. Both fire()
 * overloads capture a copy of the map in a zero timer, which later calls deliver() with a flag
 * that tells typed events from bare maps. Subscriptions share one list and are found again by the
 * id that listen() or listenAny() returned.
 */
#include "store/util_eventbus.h"

#include <QTimer>

EventbusClass::EventbusClass(const QString &name, const QVariantMap &extra)
    : m_map(extra)
{
    // Inserted after extra is copied, so a "name" key in extra is overwritten.
    m_map.insert(QStringLiteral("name"), name);
}

UtilEventbus &UtilEventbus::instance()
{
    static UtilEventbus *bus = new UtilEventbus();
    return *bus;
}

void UtilEventbus::fire(const EventbusClass &event)
{
    const QVariantMap map = event.map();
    QTimer::singleShot(0, this, [this, map] { deliver(map, true); });
}

void UtilEventbus::fire(const QVariantMap &bareMap)
{
    QTimer::singleShot(0, this, [this, bareMap] { deliver(bareMap, false); });
}

UtilEventbus::Subscription UtilEventbus::listen(QObject *owner,
                                                std::function<void(const EventbusClass &)> handler)
{
    const Subscription id = m_nextId++;
    // Whether an owner was given is stored apart, because a QPointer to a destroyed object reads
    // null just like one never set.
    m_listeners.append({id, owner, owner != nullptr, false, std::move(handler), {}});
    return id;
}

UtilEventbus::Subscription UtilEventbus::listenAny(QObject *owner,
                                                   std::function<void(const QVariantMap &)> handler)
{
    const Subscription id = m_nextId++;
    m_listeners.append({id, owner, owner != nullptr, true, {}, std::move(handler)});
    return id;
}

void UtilEventbus::cancel(Subscription subscription)
{
    m_listeners.removeIf([subscription](const Listener &l) { return l.id == subscription; });
}

void UtilEventbus::deliver(const QVariantMap &map, bool typed)
{
    m_listeners.removeIf([](const Listener &l) { return l.ended(); });
    // A handler may subscribe or cancel; work on a snapshot and skip the ones cancelled meanwhile.
    const auto snapshot = m_listeners;
    for (const Listener &listener : snapshot) {
        // Looked up by id in the live list; a subscription added during this round is not in the
        // snapshot and misses the event.
        const bool stillListening = std::any_of(m_listeners.begin(), m_listeners.end(),
                                                [&](const Listener &l) { return l.id == listener.id; });
        if (!stillListening || listener.ended())
            continue;
        if (listener.anyKind)
            listener.any(map);
        else if (typed)
            listener.typed(EventbusClass(map));
    }
}
