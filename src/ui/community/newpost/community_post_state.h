#pragma once

#include "markdown/editor_page_state.h"

#include <QVariantMap>

// The new post page's state: beside the title and markdown body, the topic (it arrives by the
// "selectag" event from the topic chooser) and the audience (0 free, 1 for the author's club
// subscribers), the post's checks, and its preview and publish requests.
class CommunityPostState : public EditorPageState
{
    Q_OBJECT
    QML_ELEMENT
    // The chosen topic record ("id", "name", ...); empty until one is chosen.
    Q_PROPERTY(QVariantMap topic READ topic NOTIFY topicChanged)
    Q_PROPERTY(QString topicName READ topicName NOTIFY topicChanged)
    Q_PROPERTY(int subscribe READ subscribe NOTIFY subscribeChanged)
public:
    // The name the post's draft is kept under in the main box (apart from the article's).
    static const QString draftName;

    explicit CommunityPostState(QObject *parent = nullptr);

    QVariantMap topic() const { return m_topic; }
    QString topicName() const;
    int subscribe() const { return m_subscribe; }

    // The topic chooser's route, marking the chosen topic ("0" when none).
    Q_INVOKABLE QString chooserRoute() const;
    // The writer picks free (0) or for subscribers (1). A user who is not a verified creator
    // ("auth_status" 0) is sent to the creator page instead, and the choice stays.
    Q_INVOKABLE void chooseSubscribe(int subscribe);

    // Topic, title, then body.
    QString missingField() const override;

    void preview() override;
    void publish() override;

signals:
    void topicChanged();
    void subscribeChanged();

protected:
    ArticleDraft fields() const override;
    void applyDraft(const ArticleDraft &draft) override;
    PublishedDialog published(const ResponseModel &reply) const override;

private:
    void setTopic(const QVariantMap &topic);
    void setSubscribe(int subscribe);

    QVariantMap m_topic;
    int m_subscribe = 0;
};
