#include "markdown/home_editor_state.h"

#include "api/request_api.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "common/ui_utils.h"
#include "markdown/draft_session.h"
#include "markdown/editor_send.h"
#include "text/sample_article.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {
QString txt(const char *key)
{
    return Utils::txt(QString::fromLatin1(key));
}
} // namespace

const QString HomeEditorState::draftName = QStringLiteral("article");

HomeEditorState::HomeEditorState(QObject *parent)
    : QObject(parent)
    , m_draft(new DraftSession(draftName, this))
{
    connect(m_draft, &DraftSession::found, this, &HomeEditorState::draftFound);
}

void HomeEditorState::assign(QString &field, const QString &value, void (HomeEditorState::*changed)())
{
    if (value == field)
        return;
    field = value;
    emit(this->*changed)();
    keep();
}

void HomeEditorState::setTitle(const QString &title)
{
    assign(m_title, title, &HomeEditorState::titleChanged);
}

void HomeEditorState::setBody(const QString &body)
{
    assign(m_body, body, &HomeEditorState::bodyChanged);
}

void HomeEditorState::setCover(const QString &cover)
{
    assign(m_cover, cover, &HomeEditorState::coverChanged);
}

QString HomeEditorState::coverAddress() const
{
    return m_cover.isEmpty() ? QString() : AppGlobal::imgBase + m_cover;
}

QString HomeEditorState::missingField() const
{
    if (m_title.isEmpty())
        return QStringLiteral("qtxxbt");
    if (m_body.isEmpty())
        return QStringLiteral("qtxwznr");
    if (m_cover.isEmpty())
        return QStringLiteral("srhffm");
    if (m_tags.isEmpty())
        return QStringLiteral("qtjibq");
    return {};
}

bool HomeEditorState::isEmpty() const
{
    return fields().isEmpty();
}

bool HomeEditorState::leaveNeedsAsking() const
{
    return !m_draft->isPublished() && !isEmpty();
}

void HomeEditorState::useSampleArticle()
{
    setBody(SampleArticle::text());
}

bool HomeEditorState::addTag(const QString &text)
{
    if (text.isEmpty())
        return false;
    m_tags.append(text);
    emit tagsChanged();
    keep();
    return true;
}

void HomeEditorState::removeTag(int index)
{
    if (index < 0 || index >= m_tags.size())
        return;
    m_tags.removeAt(index);
    emit tagsChanged();
    keep();
}

void HomeEditorState::clearCover()
{
    setCover(QString());
}

void HomeEditorState::uploadCover(const QString &picked)
{
    EditorSend::uploadPicture(this, picked, [this](const QString &stored) { setCover(stored); });
}

void HomeEditorState::uploadPicture(const QString &picked)
{
    const QString name = EditorSend::pictureName(picked);
    EditorSend::uploadPicture(this, picked,
                              [this, name](const QString &stored) { emit pictureUploaded(name, AppGlobal::imgBase + stored); });
}

QString HomeEditorState::tagsJson() const
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(m_tags)).toJson(QJsonDocument::Compact));
}

void HomeEditorState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void HomeEditorState::preview()
{
    if (m_busy)
        return;
    if (m_body.isEmpty())
        return UiUtils::instance()->showText(txt("qtxwznr"));
    setBusy(true);
    EditorSend::send(
        this, [this](QObject *context, ApiCallback done) { reqPreviewContent(tagsJson(), m_body, m_title, context, done); },
        [this] { setBusy(false); }, [this](const ResponseModel &reply) { emit previewReady(EditorSend::previewHtml(reply)); });
}

void HomeEditorState::publish()
{
    if (m_busy)
        return;
    const QString missing = missingField();
    if (!missing.isEmpty())
        return UiUtils::instance()->showText(Utils::txt(missing));
    setBusy(true);
    EditorSend::send(
        this,
        [this](QObject *context, ApiCallback done) { reqPostContent(tagsJson(), m_body, m_title, m_cover, context, done); },
        [this] { setBusy(false); },
        [this](const ResponseModel &reply) {
            m_draft->published();
            QPointer<HomeEditorState> self(this);
            UiUtils::instance()->showDialog(reply.msg, QString(), std::function<void()>([self] {
                                                if (self)
                                                    emit self->finishRequested();
                                            }),
                                            txt("quren"));
        });
}

void HomeEditorState::start()
{
    m_draft->start();
}

void HomeEditorState::restoreDraft()
{
    const ArticleDraft draft = m_draft->restore();
    setTitle(draft.title);
    setBody(draft.body);
    setCover(draft.cover);
    m_tags = draft.tags;
    emit tagsChanged();
    keep();
}

void HomeEditorState::discardDraft()
{
    m_draft->discard();
    keep();
}

void HomeEditorState::keepDraft()
{
    m_draft->keepNow(fields());
}

void HomeEditorState::dropDraft()
{
    m_draft->drop();
}

ArticleDraft HomeEditorState::fields() const
{
    return {m_title, m_body, m_cover, m_tags};
}

void HomeEditorState::keep()
{
    m_draft->keep(fields());
}
