#include "community/newpost/community_post_state.h"

#include "api/request_api.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "common/go_split_routers.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "markdown/draft_session.h"
#include "markdown/editor_send.h"
#include "store/base_store.h"
#include "store/util_eventbus.h"
#include "text/sample_article.h"

#include <QPointer>

namespace {
const QString kTopic = QStringLiteral("topic");
const QString kSubscribe = QStringLiteral("is_subscribe");

QString txt(const char *key)
{
    return Utils::txt(QString::fromLatin1(key));
}
} // namespace

const QString CommunityPostState::draftName = QStringLiteral("post");

CommunityPostState::CommunityPostState(QObject *parent)
    : QObject(parent)
    , m_draft(new DraftSession(draftName, this))
{
    connect(m_draft, &DraftSession::found, this, &CommunityPostState::draftFound);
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
    if (topic == m_topic)
        return;
    m_topic = topic;
    emit topicChanged();
    keep();
}

void CommunityPostState::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
    keep();
}

void CommunityPostState::setBody(const QString &body)
{
    if (body == m_body)
        return;
    m_body = body;
    emit bodyChanged();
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
    setSubscribe(subscribe == 1 ? 1 : 0);
}

void CommunityPostState::useSampleArticle()
{
    setBody(SampleArticle::text());
}

void CommunityPostState::uploadPicture(const QString &picked)
{
    const QString name = EditorSend::pictureName(picked);
    EditorSend::uploadPicture(this, picked,
                              [this, name](const QString &stored) { emit pictureUploaded(name, AppGlobal::imgBase + stored); });
}

QString CommunityPostState::missingField() const
{
    if (m_topic.isEmpty())
        return QStringLiteral("xzht");
    if (m_title.isEmpty())
        return QStringLiteral("qsrwzbt");
    if (m_body.isEmpty())
        return QStringLiteral("qsrnr");
    return {};
}

bool CommunityPostState::isEmpty() const
{
    return fields().isEmpty();
}

bool CommunityPostState::leaveNeedsAsking() const
{
    return !m_draft->isPublished() && !isEmpty();
}

void CommunityPostState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void CommunityPostState::preview()
{
    if (m_busy)
        return;
    if (m_body.isEmpty())
        return UiUtils::instance()->showText(txt("qsrnr"));
    setBusy(true);
    EditorSend::send(
        this, [this](QObject *context, ApiCallback done) { reqPreviewContent(std::nullopt, m_body, m_title, context, done); },
        [this] { setBusy(false); }, [this](const ResponseModel &reply) { emit previewReady(EditorSend::previewHtml(reply)); });
}

void CommunityPostState::publish()
{
    if (m_busy)
        return;
    const QString missing = missingField();
    if (!missing.isEmpty())
        return UiUtils::instance()->showText(Utils::txt(missing));
    setBusy(true);
    const QString topicId = m_topic.value(QStringLiteral("id"), 0).toString();
    EditorSend::send(
        this,
        [this, topicId](QObject *context, ApiCallback done) {
            reqPostUserContent(topicId, m_title, m_body, m_subscribe, context, done);
        },
        [this] { setBusy(false); },
        [this](const ResponseModel &) {
            m_draft->published();
            QPointer<CommunityPostState> self(this);
            UiUtils::instance()->showDialog(UiUtils::paragraph({{txt("qztjcg"), 14, StyleTheme::gray153Color()}}),
                                            QString(), std::function<void()>([self] {
                                                if (self)
                                                    emit self->finishRequested();
                                            }));
        });
}

void CommunityPostState::start()
{
    m_draft->start();
}

void CommunityPostState::restoreDraft()
{
    const ArticleDraft draft = m_draft->restore();
    setTopic(draft.extra.value(kTopic).toMap());
    setTitle(draft.title);
    setBody(draft.body);
    setSubscribe(draft.extra.value(kSubscribe).toInt() == 1 ? 1 : 0);
    keep();
}

void CommunityPostState::discardDraft()
{
    m_draft->discard();
    keep();
}

void CommunityPostState::keepDraft()
{
    m_draft->keepNow(fields());
}

void CommunityPostState::dropDraft()
{
    m_draft->drop();
}

ArticleDraft CommunityPostState::fields() const
{
    // Only what the writer chose counts: the free default alone is no draft.
    QVariantMap extra;
    if (!m_topic.isEmpty())
        extra.insert(kTopic, m_topic);
    if (m_subscribe == 1)
        extra.insert(kSubscribe, 1);
    return {m_title, m_body, {}, {}, extra};
}

void CommunityPostState::keep()
{
    m_draft->keep(fields());
}
