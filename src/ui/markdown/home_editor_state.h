#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

#include <functional>

class DraftSession;
struct ArticleDraft;

// The article editor's state: title, body, cover and tags, the checks and requests of preview
// and publish, the cover and body picture uploads, and the draft that keeps what was typed
// until the server took it. The view draws these and hands the writer's changes back.
class HomeEditorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged)
    // The uploaded cover's path as the server gave it, and its full address ("" for none).
    Q_PROPERTY(QString cover READ cover NOTIFY coverChanged)
    Q_PROPERTY(QString coverAddress READ coverAddress NOTIFY coverChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
    // A preview or publish request is in flight: further taps on either are ignored.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    // The name the editor's draft is kept under in the main box.
    static const QString draftName;

    explicit HomeEditorState(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString body() const { return m_body; }
    void setBody(const QString &body);
    QString cover() const { return m_cover; }
    QString coverAddress() const;
    QStringList tags() const { return m_tags; }
    bool busy() const { return m_busy; }

    // The text key of the first thing publishing still lacks (title, body, cover, tag), or ""
    // when the article is complete.
    Q_INVOKABLE QString missingField() const;
    // Nothing typed, no cover, no tag.
    Q_INVOKABLE bool isEmpty() const;
    // Whether leaving now should ask first: something typed that the server has not taken.
    Q_INVOKABLE bool leaveNeedsAsking() const;

    Q_INVOKABLE void useSampleArticle();
    // A non-empty text becomes a tag (a tag may repeat); whether it was added.
    Q_INVOKABLE bool addTag(const QString &text);
    Q_INVOKABLE void removeTag(int index);
    Q_INVOKABLE void clearCover();

    // A picked picture (a file URL or path; empty: the pick was cancelled) checked for size and
    // uploaded under the loading toast; it becomes the cover, or pictureUploaded() reports it for
    // the body.
    Q_INVOKABLE void uploadCover(const QString &picked);
    Q_INVOKABLE void uploadPicture(const QString &picked);

    Q_INVOKABLE void preview();
    Q_INVOKABLE void publish();

    // The draft decision, once the page stands: draftFound() when an earlier draft waits,
    // otherwise the editor starts keeping what is typed at once.
    Q_INVOKABLE void start();
    // The earlier draft fills the editor, or is thrown away; either way keeping starts.
    Q_INVOKABLE void restoreDraft();
    Q_INVOKABLE void discardDraft();
    // Leaving: the draft written now and kept for the next opening, or thrown away.
    Q_INVOKABLE void keepDraft();
    Q_INVOKABLE void dropDraft();

signals:
    void titleChanged();
    void bodyChanged();
    void coverChanged();
    void tagsChanged();
    void busyChanged();
    void draftFound();
    // The server rendered the preview (HTML, line-break tags removed).
    void previewReady(const QString &html);
    // A body picture is on the server: the view inserts it as an image with this text and address.
    void pictureUploaded(const QString &name, const QString &address);
    // The publish confirmation was acknowledged: the page closes itself.
    void finishRequested();

private:
    void setBusy(bool busy);
    void setCover(const QString &cover);
    // A field takes a new value: its signal, and the draft follows.
    void assign(QString &field, const QString &value, void (HomeEditorState::*changed)());
    ArticleDraft fields() const;
    void keep();
    QString tagsJson() const;

    QString m_title;
    QString m_body;
    QString m_cover;
    QStringList m_tags;
    bool m_busy = false;
    DraftSession *m_draft;
};
