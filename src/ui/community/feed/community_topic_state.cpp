/*
 * Loads one topic record and derives its two counter lines from it. setTopicId() only stores the
 * id; load() sends the request, and its answer either replaces the record or leads through a
 * notice to finishRequested.
 */
#include "community/feed/community_topic_state.h"

#include "api/request_api.h"
#include "common/ui_utils.h"
#include "text/formatters.h"

#include <QPointer>
#include <QTimer>

CommunityTopicState::CommunityTopicState(QObject *parent)
    : QObject(parent)
{
}

void CommunityTopicState::setTopicId(const QString &id)
{
    if (m_topicId == id)
        return;
    m_topicId = id;
    emit topicIdChanged();
}

QString CommunityTopicState::postLine() const
{
    // The post count is written in full, whereas viewLine() shortens its number.
    return QString::number(m_topic.value(QStringLiteral("post_num")).toLongLong()) + UiUtils::instance()->txt(QStringLiteral("tiez"));
}

QString CommunityTopicState::viewLine() const
{
    return Utils::renderFixedNumber(m_topic.value(QStringLiteral("view_num")).toLongLong())
           + UiUtils::instance()->txt(QStringLiteral("ll"));
}

void CommunityTopicState::load()
{
    // Each load takes the next number and only the latest may answer: after loads 1 and 2, a reply
    // to 1 finds 2 here and is dropped.
    const quint64 generation = ++m_generation;
    reqTopicDetail(m_topicId, this, [this, generation](const ApiReply &reply) {
        if (generation != m_generation)
            return;
        if (!reply || !reply->ok()) {
            // The notice outlives the page's state only as far as its own closing: the close
            // request goes to this state, which the page's going away takes along.
            QPointer<CommunityTopicState> self(this);
            // Without a reply the message is empty, and showText puts its default text in place.
            // m_loading is left as it was, since only a successful answer clears it.
            UiUtils::instance()->showText(reply ? reply->msg : QString(), std::function<void()>([self] {
                                              if (self)
                                                  QTimer::singleShot(100, self, [self] { emit self->finishRequested(); });
                                          }));
            return;
        }
        m_topic = reply->data.toObject().toVariantMap();
        m_loading = false;
        emit changed();
    });
}
