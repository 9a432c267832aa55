#include "markdown/home_editor_state.h"

#include "api/request_api.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "common/picture_upload.h"
#include "common/ui_utils.h"
#include "store/draft_keeper.h"
#include "text/sample_article.h"
#include "upload/upload_limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>

namespace {
QString txt(const char *key)
{
    return Utils::txt(QString::fromLatin1(key));
}
} // namespace

const QString HomeEditorState::draftName = QStringLiteral("article");

HomeEditorState::HomeEditorState(QObject *parent)
    : QObject(parent)
    , m_keeper(new DraftKeeper(AppGlobal::appBox.get(), draftName, this))
{
}

HomeEditorState::~HomeEditorState()
{
    m_keeper->flush();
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
    return ArticleDraft{m_title, m_body, m_cover, m_tags}.isEmpty();
}

bool HomeEditorState::leaveNeedsAsking() const
{
    return !m_published && !isEmpty();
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

void HomeEditorState::upload(const QString &picked, Uploaded done)
{
    QPointer<HomeEditorState> self(this);
    PictureUpload::start(picked, [self, done](const QString &stored) {
        UiUtils::instance()->closeAllOverlays();
        if (self)
            done(stored);
    });
}

void HomeEditorState::uploadCover(const QString &picked)
{
    upload(picked, [this](const QString &stored) { setCover(stored); });
}

void HomeEditorState::uploadPicture(const QString &picked)
{
    const QString name = SelectedFile::fromPath(SelectedFile::localPath(picked)).name;
    upload(picked, [this, name](const QString &stored) { emit pictureUploaded(name, AppGlobal::imgBase + stored); });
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
    UiUtils *utils = UiUtils::instance();
    if (m_body.isEmpty())
        return utils->showText(txt("qtxwznr"));
    setBusy(true);
    utils->startGif(txt("jzz"));
    QPointer<HomeEditorState> self(this);
    reqPreviewContent(tagsJson(), m_body, m_title, utils, [utils, self](const ApiReply &reply) {
        utils->closeAllOverlays();
        if (!self)
            return;
        self->setBusy(false);
        if (!reply || !reply->ok())
            return utils->showText(reply ? reply->msg : QString());
        static const QRegularExpression lineBreaks(QStringLiteral("</?br>"));
        emit self->previewReady(reply->data.toString().remove(lineBreaks));
    });
}

void HomeEditorState::publish()
{
    if (m_busy)
        return;
    UiUtils *utils = UiUtils::instance();
    const QString missing = missingField();
    if (!missing.isEmpty())
        return utils->showText(Utils::txt(missing));
    setBusy(true);
    utils->startGif(txt("jzz"));
    QPointer<HomeEditorState> self(this);
    reqPostContent(tagsJson(), m_body, m_title, m_cover, utils, [utils, self](const ApiReply &reply) {
        utils->closeAllOverlays();
        if (!self)
            return;
        self->setBusy(false);
        if (!reply || !reply->ok())
            return utils->showText(reply ? reply->msg : QString());
        self->m_published = true;
        self->m_keeper->clear();
        utils->showDialog(reply->msg, QString(), std::function<void()>([self] {
                              if (self)
                                  emit self->finishRequested();
                          }),
                          txt("quren"));
    });
}

void HomeEditorState::start()
{
    if (m_keeper->hasDraft())
        emit draftFound();
    else
        m_keeping = true;
}

void HomeEditorState::restoreDraft()
{
    const ArticleDraft draft = m_keeper->draft();
    m_keeping = true;
    setTitle(draft.title);
    setBody(draft.body);
    setCover(draft.cover);
    m_tags = draft.tags;
    emit tagsChanged();
    keep();
}

void HomeEditorState::discardDraft()
{
    m_keeper->clear();
    m_keeping = true;
    keep();
}

void HomeEditorState::keepDraft()
{
    if (m_keeping && !m_published)
        m_keeper->update({m_title, m_body, m_cover, m_tags});
    m_keeper->flush();
}

void HomeEditorState::dropDraft()
{
    m_keeping = false;
    m_keeper->clear();
}

void HomeEditorState::keep()
{
    // After a publish the fields may still change as the page closes; the server has the article.
    if (m_keeping && !m_published)
        m_keeper->update({m_title, m_body, m_cover, m_tags});
}
