/*
 * Loads the categories and publishes all state through one signal, emitted when a request starts
 * and again when its answer has been applied. The old categories stay readable during a reload,
 * since they are cleared only once the new answer is in.
 */
#include "home/home_state.h"

#include "api/request_api.h"

#include <QJsonArray>
#include <QJsonObject>

HomeState::HomeState(QObject *parent)
    : QObject(parent)
{
}

QStringList HomeState::names() const
{
    QStringList out;
    for (const QVariant &category : m_categories)
        out.append(category.toMap().value(QStringLiteral("name")).toString());
    return out;
}

void HomeState::start()
{
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error = false;
    emit changed();
    reqHomeCategory(this, [this, generation](const ApiReply &reply) {
        // After two quick starts the first answer carries generation 1 against a current 2 and is
        // dropped, so loading stays true until the second arrives.
        if (generation != m_generation)
            return;
        m_loading = false;
        const QJsonArray list = reply && reply->data.isObject()
                                    ? reply->data.toObject().value(QStringLiteral("list")).toArray()
                                    : QJsonArray();
        m_categories.clear();
        // -1 stands for "no marked category yet", which lets the first mark win; without a mark
        // the qMax below turns it into 0.
        m_initialIndex = -1;
        for (const QJsonValue &value : list) {
            const QJsonObject category = value.toObject();
            const int showFirst = category.value(QStringLiteral("show_first")).toInt();
            if (showFirst == 1 && m_initialIndex < 0)
                m_initialIndex = int(m_categories.size());
            m_categories.append(QVariantMap{
                {QStringLiteral("mid"), category.value(QStringLiteral("mid")).toInteger()},
                {QStringLiteral("name"), category.value(QStringLiteral("name")).toString()},
                {QStringLiteral("type"), category.value(QStringLiteral("type")).toString()},
                {QStringLiteral("show_first"), showFirst},
            });
        }
        m_initialIndex = qMax(0, m_initialIndex);
        m_error = m_categories.isEmpty();
        emit changed();
    });
}
