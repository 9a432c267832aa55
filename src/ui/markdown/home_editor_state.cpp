/*
 * Holds an article's cover and tags beside the inherited title and body, and turns them into
 * requests and drafts. Changes to the cover or tags go through one setter each, which stores the
 * value, notifies the views and calls keep() so that the draft follows. The base class drives the
 * requests and the draft: it calls back into missingField(), fields(), applyDraft() and
 * published().
 */
#include "markdown/home_editor_state.h"

#include "api/request_api.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "store/draft_keeper.h"

#include <QJsonArray>
#include <QJsonDocument>

const QString HomeEditorState::draftName = QStringLiteral("article");

HomeEditorState::HomeEditorState(QObject *parent)
    : EditorPageState(draftName, parent)
{
}

void HomeEditorState::setCover(const QString &cover)
{
    if (cover == m_cover)
        return;
    m_cover = cover;
    emit coverChanged();
    keep();
}

QString HomeEditorState::coverAddress() const
{
    return m_cover.isEmpty() ? QString() : AppGlobal::imgBase + m_cover;
}

QString HomeEditorState::missingField() const
{
    if (title().isEmpty())
        return QStringLiteral("qtxxbt");
    if (body().isEmpty())
        return QStringLiteral("qtxwznr");
    if (m_cover.isEmpty())
        return QStringLiteral("srhffm");
    if (m_tags.isEmpty())
        return QStringLiteral("qtjibq");
    return {};
}

bool HomeEditorState::addTag(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Goes through setTags() so that views and draft hear of it; a lone space is not empty and
    // counts as a tag.
    setTags(m_tags + QStringList{text});
    return true;
}

void HomeEditorState::removeTag(int index)
{
    if (index < 0 || index >= m_tags.size())
        return;
    // Tags may repeat, so removal goes by position: index 1 of a, b, a leaves a, a. An index
    // outside the list is ignored.
    QStringList tags = m_tags;
    tags.removeAt(index);
    setTags(tags);
}

void HomeEditorState::setTags(const QStringList &tags)
{
    m_tags = tags;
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

QString HomeEditorState::tagsJson() const
{
    // Two tags a and b give ["a","b"]; no tags give [], which a preview may send since it does not
    // require tags.
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(m_tags)).toJson(QJsonDocument::Compact));
}

void HomeEditorState::preview()
{
    sendPreview(QStringLiteral("qtxwznr"), [this](QObject *context, ApiCallback done) {
        reqPreviewContent(tagsJson(), body(), title(), context, done);
    });
}

void HomeEditorState::publish()
{
    sendPublish([this](QObject *context, ApiCallback done) {
        reqPostContent(tagsJson(), body(), title(), m_cover, context, done);
    });
}

EditorPageState::PublishedDialog HomeEditorState::published(const ResponseModel &reply) const
{
    return {reply.msg, Utils::txt(QStringLiteral("quren"))};
}

ArticleDraft HomeEditorState::fields() const
{
    // Filled by position, so the order must match the members of ArticleDraft.
    return {title(), body(), m_cover, m_tags};
}

void HomeEditorState::applyDraft(const ArticleDraft &draft)
{
    // The setters notify the views. The last keep(), from setTags(), runs when all four fields
    // hold the draft's values, so fields() then gives the same draft back.
    setTitle(draft.title);
    setBody(draft.body);
    setCover(draft.cover);
    setTags(draft.tags);
}
