#pragma once

#include "markdown/editor_send.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>

#include <optional>

class DraftSession;
struct ArticleDraft;

// What the editor pages (an article, a community post) share: the title and markdown body, the
// busy flag that lets one preview or publish run at a time, body pictures, and the draft that
// keeps what was written until the server took it. Each page adds its own fields, checks and
// requests.
class EditorPageState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each editor page makes the state of its kind")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged)
    // A preview or publish request is in flight: further taps on either are ignored.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString body() const { return m_body; }
    void setBody(const QString &body);
    bool busy() const { return m_busy; }

    // The text key of the first thing publishing still lacks, or "" when nothing is missing.
    Q_INVOKABLE virtual QString missingField() const = 0;
    // Nothing typed or chosen.
    Q_INVOKABLE bool isEmpty() const;
    // Whether leaving now should ask first: something written that the server has not taken.
    Q_INVOKABLE bool leaveNeedsAsking() const;

    Q_INVOKABLE void useSampleArticle();
    // A body picture (a file URL or path; empty: the pick was cancelled), checked for size and
    // uploaded under the loading toast; pictureUploaded() reports it for the body.
    Q_INVOKABLE void uploadPicture(const QString &picked);

    Q_INVOKABLE virtual void preview() = 0;
    Q_INVOKABLE virtual void publish() = 0;

    // The draft decision, once the page stands: draftFound() when an earlier draft waits,
    // otherwise keeping what is written starts at once.
    Q_INVOKABLE void start();
    // The earlier draft fills the page, or is thrown away; either way keeping starts.
    Q_INVOKABLE void restoreDraft();
    Q_INVOKABLE void discardDraft();
    // Leaving: the draft written now and kept for the next opening, or thrown away.
    Q_INVOKABLE void keepDraft();
    Q_INVOKABLE void dropDraft();

signals:
    void titleChanged();
    void bodyChanged();
    void busyChanged();
    void draftFound();
    // The server rendered the preview (HTML, line-break tags removed).
    void previewReady(const QString &html);
    // A body picture is on the server: the view inserts it as an image with this text and address.
    void pictureUploaded(const QString &name, const QString &address);
    // The publish confirmation was acknowledged: the page closes itself.
    void finishRequested();

protected:
    // draftName is the page's own slot in the main box.
    EditorPageState(const QString &draftName, QObject *parent);

    // The page's fields as a draft, and a draft put back into them.
    virtual ArticleDraft fields() const = 0;
    virtual void applyDraft(const ArticleDraft &draft) = 0;
    // A field changed: the draft follows.
    void keep();

    // The preview request (an empty body is refused with emptyBodyKey) and the publish request
    // (after missingField()); one at a time, under the loading toast. A published text's draft is
    // gone, and the page shows the dialog that published() makes, whose confirm closes the page.
    void sendPreview(const QString &emptyBodyKey, const EditorSend::Call &call);
    void sendPublish(const EditorSend::Call &call);
    struct PublishedDialog
    {
        QVariant content;
        std::optional<QString> confirmText; // none: the dialog's own
    };
    virtual PublishedDialog published(const ResponseModel &reply) const = 0;

private:
    void setBusy(bool busy);

    QString m_title;
    QString m_body;
    bool m_busy = false;
    DraftSession *m_draft;
};
