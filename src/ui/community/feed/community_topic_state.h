#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

// A topic's page: its record ("id", "name", "thumb", "intro", "post_num", "view_num"). A failed
// or refused request shows the backend's message and asks the page to close once the notice
// has gone.
class CommunityTopicState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString topicId READ topicId WRITE setTopicId NOTIFY topicIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariantMap topic READ topic NOTIFY changed)
    // "N帖子" and "N浏览" in compact form.
    Q_PROPERTY(QString postLine READ postLine NOTIFY changed)
    Q_PROPERTY(QString viewLine READ viewLine NOTIFY changed)
public:
    explicit CommunityTopicState(QObject *parent = nullptr);

    QString topicId() const { return m_topicId; }
    void setTopicId(const QString &id);
    bool loading() const { return m_loading; }
    QVariantMap topic() const { return m_topic; }
    QString postLine() const;
    QString viewLine() const;

public slots:
    void load();

signals:
    void topicIdChanged();
    void changed();
    // The notice of a failed request has closed, and 100 ms more have passed.
    void finishRequested();

private:
    QString m_topicId;
    bool m_loading = true;
    QVariantMap m_topic;
    quint64 m_generation = 0;
};
