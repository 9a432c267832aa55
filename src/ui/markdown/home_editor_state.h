#pragma once

#include "markdown/editor_page_state.h"

#include <QStringList>

// The article editor's state: beside the title and body, the cover and tags, the article's
// checks, and its preview and publish requests. The view draws these and hands the writer's
// changes back.
class HomeEditorState : public EditorPageState
{
    Q_OBJECT
    QML_ELEMENT
    // The uploaded cover's path as the server gave it, and its full address ("" for none).
    Q_PROPERTY(QString cover READ cover NOTIFY coverChanged)
    Q_PROPERTY(QString coverAddress READ coverAddress NOTIFY coverChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
public:
    // The name the editor's draft is kept under in the main box.
    static const QString draftName;

    explicit HomeEditorState(QObject *parent = nullptr);

    QString cover() const { return m_cover; }
    QString coverAddress() const;
    QStringList tags() const { return m_tags; }

    // Title, body, cover, then a tag.
    QString missingField() const override;

    // A non-empty text becomes a tag (a tag may repeat); whether it was added.
    Q_INVOKABLE bool addTag(const QString &text);
    Q_INVOKABLE void removeTag(int index);
    Q_INVOKABLE void clearCover();
    // A picked picture (a file URL or path; empty: the pick was cancelled) checked for size and
    // uploaded under the loading toast; it becomes the cover.
    Q_INVOKABLE void uploadCover(const QString &picked);

    void preview() override;
    void publish() override;

signals:
    void coverChanged();
    void tagsChanged();

protected:
    ArticleDraft fields() const override;
    void applyDraft(const ArticleDraft &draft) override;
    PublishedDialog published(const ResponseModel &reply) const override;

private:
    void setCover(const QString &cover);
    void setTags(const QStringList &tags);
    QString tagsJson() const;

    QString m_cover;
    QStringList m_tags;
};
