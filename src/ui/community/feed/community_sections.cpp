/*
 * Copies the section and sort lists out of the store's configuration at construction and answers
 * from those copies, so a later configuration shows only in a new object.
 */
#include "community/feed/community_sections.h"

#include "store/base_store.h"

#include <QJsonArray>

CommunitySections::CommunitySections(QObject *parent)
    : QObject(parent)
{
    const auto &config = BaseStore::instance().config();
    if (!config)
        return;
    m_sections = config->communityConfig.toVariantList();
    m_sorts = config->communitySortTab.toVariantList();
}

int CommunitySections::initialIndex() const
{
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        // The conversion accepts the number 1 as well as the text "1".
        if (m_sections.at(i).toMap().value(QStringLiteral("current")).toLongLong() == 1)
            return int(i);
    }
    return 0;
}

QString CommunitySections::pageFor(const QString &type)
{
    if (type == QLatin1String("follow"))
        return QStringLiteral("CommunityFollowPage");
    if (type == QLatin1String("subscription"))
        return QStringLiteral("CommunityScribePage");
    // Any other type, an empty or unknown one included, falls back to this page.
    return QStringLiteral("CommunityRecomPage");
}

QStringList CommunitySections::namesOf(const QVariantList &entries)
{
    QStringList out;
    for (const QVariant &entry : entries)
        out.append(entry.toMap().value(QStringLiteral("name")).toString());
    return out;
}
