/*
 * Holds an editor page's title and body, hands each change to a DraftSession and sends previews
 * and publications. The two kinds of request share m_busy, so only one runs at a time. After
 * start() emits draftFound, the page has to call restoreDraft() or discardDraft(); until then
 * changes reach the session but are not stored.
 */
#include "markdown/editor_page_state.h"

#include "app/app_global.h"
#include "app/utils.h"
#include "common/ui_utils.h"
#include "markdown/draft_session.h"
#include "text/sample_article.h"

#include <QPointer>

EditorPageState::EditorPageState(const QString &draftName, QObject *parent)
    : QObject(parent)
    , m_draft(new DraftSession(draftName, this))
{
    connect(m_draft, &DraftSession::found, this, &EditorPageState::draftFound);
}

void EditorPageState::setTitle(const QString &title)
{
    // An unchanged value stops here, so a two-way binding does not loop and the draft is not
    // updated needlessly.
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
    keep();
}

void EditorPageState::setBody(const QString &body)
{
    if (body == m_body)
        return;
    m_body = body;
    emit bodyChanged();
    keep();
}

bool EditorPageState::isEmpty() const
{
    return fields().isEmpty();
}

bool EditorPageState::leaveNeedsAsking() const
{
    return !m_draft->isPublished() && !isEmpty();
}

void EditorPageState::useSampleArticle()
{
    setBody(SampleArticle::text());
}

void EditorPageState::uploadPicture(const QString &picked)
{
    const QString name = EditorSend::pictureName(picked);
    EditorSend::uploadPicture(this, picked,
                              [this, name](const QString &stored) { emit pictureUploaded(name, AppGlobal::imgBase + stored); });
}

void EditorPageState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void EditorPageState::sendPreview(const QString &emptyBodyKey, const EditorSend::Call &call)
{
    if (m_busy)
        return;
    // A preview needs only a body, whereas publishing is held back by whatever missingField()
    // names.
    if (m_body.isEmpty())
        return UiUtils::instance()->showText(Utils::txt(emptyBodyKey));
    setBusy(true);
    EditorSend::send(this, call, [this] { setBusy(false); },
                     [this](const ResponseModel &reply) { emit previewReady(EditorSend::previewHtml(reply)); });
}

void EditorPageState::sendPublish(const EditorSend::Call &call)
{
    if (m_busy)
        return;
    const QString missing = missingField();
    if (!missing.isEmpty())
        return UiUtils::instance()->showText(Utils::txt(missing));
    setBusy(true);
    EditorSend::send(this, call, [this] { setBusy(false); }, [this](const ResponseModel &reply) {
        // Comes before the dialog, so that while it is open leaveNeedsAsking() is already false
        // and further changes are not stored as a draft.
        m_draft->published();
        const PublishedDialog dialog = published(reply);
        // The dialog may outlive the page, so closing it then does nothing.
        QPointer<EditorPageState> self(this);
        const std::function<void()> close = [self] {
            if (self)
                emit self->finishRequested();
        };
        if (dialog.confirmText)
            UiUtils::instance()->showDialog(dialog.content, QString(), close, *dialog.confirmText);
        else
            UiUtils::instance()->showDialog(dialog.content, QString(), close);
    });
}

void EditorPageState::start()
{
    m_draft->start();
}

void EditorPageState::restoreDraft()
{
    applyDraft(m_draft->restore());
    keep();
}

void EditorPageState::discardDraft()
{
    m_draft->discard();
    // Text typed while the question was open was not stored; now that keeping is on, this call
    // stores it.
    keep();
}

void EditorPageState::keepDraft()
{
    m_draft->keepNow(fields());
}

void EditorPageState::dropDraft()
{
    m_draft->drop();
}

void EditorPageState::keep()
{
    m_draft->keep(fields());
}
