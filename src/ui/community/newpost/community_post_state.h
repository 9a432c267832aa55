#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

class DraftSession;
struct ArticleDraft;

// The new post page's state: the topic (it arrives by the "selectag" event from the topic
// chooser), title, markdown body and audience (0 free, 1 for the author's club subscribers),
// the checks and requests of preview and publish, and the draft that keeps all four until the
// server took the post.
class CommunityPostState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The chosen topic record ("id", "name", ...); empty until one is chosen.
    Q_PROPERTY(QVariantMap topic READ topic NOTIFY topicChanged)
    Q_PROPERTY(QString topicName READ topicName NOTIFY topicChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY bodyChanged)
    Q_PROPERTY(int subscribe READ subscribe NOTIFY subscribeChanged)
    // A preview or publish request is in flight: further taps on either are ignored.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    // The name the post's draft is kept under in the main box (apart from the article's).
    static const QString draftName;

    explicit CommunityPostState(QObject *parent = nullptr);

    QVariantMap topic() const { return m_topic; }
    QString topicName() const;
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString body() const { return m_body; }
    void setBody(const QString &body);
    int subscribe() const { return m_subscribe; }
    bool busy() const { return m_busy; }

    // The topic chooser's route, marking the chosen topic ("0" when none).
    Q_INVOKABLE QString chooserRoute() const;
    // The writer picks free (0) or for subscribers (1). A user who is not a verified creator
    // ("auth_status" 0) is sent to the creator page instead, and the choice stays.
    Q_INVOKABLE void chooseSubscribe(int subscribe);
    Q_INVOKABLE void useSampleArticle();
    // A body picture (a file URL or path; empty: cancelled), uploaded under the loading toast;
    // pictureUploaded() reports it for the body.
    Q_INVOKABLE void uploadPicture(const QString &picked);

    // The text key of the first thing publishing still lacks (topic, title, body), or "".
    Q_INVOKABLE QString missingField() const;
    Q_INVOKABLE bool isEmpty() const;
    // Whether leaving now should ask first: something chosen or typed the server has not taken.
    Q_INVOKABLE bool leaveNeedsAsking() const;

    Q_INVOKABLE void preview();
    Q_INVOKABLE void publish();

    // The draft, as the article editor's: offered back on opening, kept or dropped on leaving.
    Q_INVOKABLE void start();
    Q_INVOKABLE void restoreDraft();
    Q_INVOKABLE void discardDraft();
    Q_INVOKABLE void keepDraft();
    Q_INVOKABLE void dropDraft();

signals:
    void topicChanged();
    void titleChanged();
    void bodyChanged();
    void subscribeChanged();
    void busyChanged();
    void draftFound();
    // The server rendered the preview (HTML, line-break tags removed).
    void previewReady(const QString &html);
    void pictureUploaded(const QString &name, const QString &address);
    // The publish confirmation was acknowledged: the page closes itself.
    void finishRequested();

private:
    void setTopic(const QVariantMap &topic);
    void setSubscribe(int subscribe);
    void setBusy(bool busy);
    ArticleDraft fields() const;
    void keep();

    QVariantMap m_topic;
    QString m_title;
    QString m_body;
    int m_subscribe = 0;
    bool m_busy = false;
    DraftSession *m_draft;
};
