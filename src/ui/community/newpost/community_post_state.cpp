/*
 * Holds a new post's topic and audience and plugs them into the base page's draft, preview and
 * publish steps. The topic arrives by event and the audience by the writer's choice, and a kept
 * draft can restore both; each real change emits its signal and then calls keep(). The preview and
 * publish requests are handed to the base as functions that receive their context and callback
 * from it.
 */
#include "community/newpost/community_post_state.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "common/go_split_routers.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "store/base_store.h"
#include "store/draft_keeper.h"
#include "store/util_eventbus.h"

namespace {
// Both keys are written by fields() and read back by applyDraft(); renaming one loses that value
// from drafts already kept.
const QString kTopic = QStringLiteral("topic");
const QString kSubscribe = QStringLiteral("is_subscribe");
} // namespace

const QString CommunityPostState::draftName = QStringLiteral("post");

CommunityPostState::CommunityPostState(QObject *parent)
    : EditorPageState(draftName, parent)
{
    // Every open new post page takes the chosen topic.
    UtilEventbus::instance().listen(this, [this](const EventbusClass &event) {
        if (event.name() == QLatin1String("selectag"))
            setTopic(event.map().value(QStringLiteral("data")).toMap());
    });
}

QString CommunityPostState::topicName() const
{
    return m_topic.value(QStringLiteral("name")).toString();
}

void CommunityPostState::setTopic(const QVariantMap &topic)
{
    // An equal record stops here, so choosing the same topic again neither signals nor keeps the
    // draft.
    if (topic == m_topic)
        return;
    m_topic = topic;
    emit topicChanged();
    keep();
}

void CommunityPostState::setSubscribe(int subscribe)
{
    if (subscribe == m_subscribe)
        return;
    m_subscribe = subscribe;
    emit subscribeChanged();
    keep();
}

QString CommunityPostState::chooserRoute() const
{
    const QString id = m_topic.value(QStringLiteral("id")).toString();
    return QStringLiteral("/communityclassselectpage/") + (id.isEmpty() ? QStringLiteral("0") : id);
}

void CommunityPostState::chooseSubscribe(int subscribe)
{
    const auto &user = BaseStore::instance().user();
    if (user && user->authStatus == 0)
        return GoSplitRouters::instance()->prepJumpRoute(QStringLiteral("/minebloggerpage"));
    // Anything but 1 counts as free, so m_subscribe holds only 0 or 1.
    setSubscribe(subscribe == 1 ? 1 : 0);
}

QString CommunityPostState::missingField() const
{
    // The first gap found is the one named: with nothing filled in, it is the topic. An empty
    // result means the post is complete.
    if (m_topic.isEmpty())
        return QStringLiteral("xzht");
    if (title().isEmpty())
        return QStringLiteral("qsrwzbt");
    if (body().isEmpty())
        return QStringLiteral("qsrnr");
    return {};
}

void CommunityPostState::preview()
{
    sendPreview(QStringLiteral("qsrnr"), [this](QObject *context, ApiCallback done) {
        reqPreviewContent(std::nullopt, body(), title(), context, done);
    });
}

void CommunityPostState::publish()
{
    // The id is copied as text now, "0" when the record has none; title, body and audience are
    // read when the function runs.
    const QString topicId = m_topic.value(QStringLiteral("id"), 0).toString();
    sendPublish([this, topicId](QObject *context, ApiCallback done) {
        reqPostUserContent(topicId, title(), body(), m_subscribe, context, done);
    });
}

EditorPageState::PublishedDialog CommunityPostState::published(const ResponseModel &) const
{
    return {UiUtils::paragraph({{Utils::txt(QStringLiteral("qztjcg")), 14, StyleTheme::gray153Color()}}), std::nullopt};
}

ArticleDraft CommunityPostState::fields() const
{
    // Only what the writer chose counts: the free default alone is no draft.
    QVariantMap extra;
    if (!m_topic.isEmpty())
        extra.insert(kTopic, m_topic);
    // The key is left out for 0, and applyDraft() reads a missing key as 0, so nothing is lost on
    // the way back.
    if (m_subscribe == 1)
        extra.insert(kSubscribe, 1);
    return {title(), body(), {}, {}, extra};
}

void CommunityPostState::applyDraft(const ArticleDraft &draft)
{
    // A draft without a topic gives an empty map here, which clears the present topic.
    setTopic(draft.extra.value(kTopic).toMap());
    setTitle(draft.title);
    setBody(draft.body);
    setSubscribe(draft.extra.value(kSubscribe).toInt() == 1 ? 1 : 0);
}
