#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

// An application event: one map whose "name" tells what happened.
class EventbusClass
{
public:
    explicit EventbusClass(const QString &name, const QVariantMap &extra = {});
    explicit EventbusClass(const QVariantMap &map)
        : m_map(map)
    {
    }
    QString name() const { return m_map.value(QStringLiteral("name")).toString(); }
    const QVariantMap &map() const { return m_map; }

private:
    QVariantMap m_map;
};

// The one broadcast channel by which pages tell each other about logins, log-outs and changes.
// Events are delivered after the current step, never inside fire(). A listener hears either
// EventbusClass events or events of any kind (which also includes the bare maps that a few
// senders fire); its subscription ends when cancelled or when its owner is destroyed.
class UtilEventbus : public QObject
{
    Q_OBJECT
public:
    static UtilEventbus &instance();

    using Subscription = quint64;

    void fire(const EventbusClass &event);
    void fire(const QVariantMap &bareMap);

    Subscription listen(QObject *owner, std::function<void(const EventbusClass &)> handler);
    Subscription listenAny(QObject *owner, std::function<void(const QVariantMap &)> handler);
    void cancel(Subscription subscription);

private:
    struct Listener
    {
        Subscription id;
        QPointer<QObject> owner;
        bool owned; // without an owner only cancel() ends the subscription
        bool anyKind;
        std::function<void(const EventbusClass &)> typed;
        std::function<void(const QVariantMap &)> any;
        bool ended() const { return owned && !owner; }
    };
    void deliver(const QVariantMap &map, bool typed);

    QList<Listener> m_listeners;
    Subscription m_nextId = 1;
};

Q_DECLARE_METATYPE(EventbusClass)
