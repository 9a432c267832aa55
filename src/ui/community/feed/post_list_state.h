#pragma once

#include "lists/paged_list_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>

// One paged list of community posts, from one of three sources:
//   "feed"  — a section's posts in a sort order (page 1 also brings banners and topics);
//   "topic" — a topic's posts in a sort order;
//   "own"   — the user's own posts in one review state (page 1 also brings the counters).
// While it lives it hears the application events its list needs: a subscription made on a
// post page ("postSubscript") and the rules being read ("readrule") for the feeds, a request
// to reload ("boggler_refresh") for one's own posts, and in every list of others' posts a club
// joined anywhere ("clubJoined"), which subscribes all of that author's posts. Answers and
// events stop with it.
class PostListState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY inputsChanged)
    // Feed: the section's type and id, sent as the backend knows them.
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY inputsChanged)
    Q_PROPERTY(QVariant sectionId READ sectionId WRITE setSectionId NOTIFY inputsChanged)
    // Feed and topic: the sort key.
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY inputsChanged)
    Q_PROPERTY(QString topicId READ topicId WRITE setTopicId NOTIFY inputsChanged)
    // Own: the review state asked for.
    Q_PROPERTY(QString cate READ cate WRITE setCate NOTIFY inputsChanged)
    // False: the list hears no events (the subscription section).
    Q_PROPERTY(bool hearsEvents READ hearsEvents WRITE setHearsEvents NOTIFY inputsChanged)
    Q_PROPERTY(PagedListModel *model READ model CONSTANT)
    Q_PROPERTY(QVariantList banners READ banners NOTIFY extrasChanged)
    Q_PROPERTY(QVariantList topics READ topics NOTIFY extrasChanged)
    // The community rules are still unread ("readrule" 0 or absent): the notice bar shows.
    Q_PROPERTY(bool ruleUnread READ ruleUnread NOTIFY ruleUnreadChanged)
    // Own: page 1's "pass_ct", "wait_ct", "unpass_ct", "wait_release_ct" in compact form, each
    // "" for 0.
    Q_PROPERTY(QStringList counters READ counters NOTIFY countersChanged)
public:
    explicit PostListState(QObject *parent = nullptr);
    ~PostListState() override;

    QString source() const { return m_source; }
    void setSource(const QString &source) { setInput(m_source, source); }
    QString type() const { return m_type; }
    void setType(const QString &type) { setInput(m_type, type); }
    QVariant sectionId() const { return m_sectionId; }
    void setSectionId(const QVariant &id) { setInput(m_sectionId, id); }
    QString sort() const { return m_sort; }
    void setSort(const QString &sort) { setInput(m_sort, sort); }
    QString topicId() const { return m_topicId; }
    void setTopicId(const QString &id) { setInput(m_topicId, id); }
    QString cate() const { return m_cate; }
    void setCate(const QString &cate) { setInput(m_cate, cate); }
    bool hearsEvents() const { return m_hearsEvents; }
    void setHearsEvents(bool hears) { setInput(m_hearsEvents, hears); }

    PagedListModel *model() { return &m_model; }
    QVariantList banners() const;
    QVariantList topics() const;
    bool ruleUnread() const { return m_ruleUnread; }
    QStringList counters() const { return m_counters; }

    // The counters' texts from an own-posts answer.
    static QStringList countersOf(const QVariantMap &data);

    void classBegin() override {}
    // The first page is asked for once the view has set the inputs.
    void componentComplete() override;

public slots:
    // Page 1 again behind the loading overlay ("jzz"), which closes with the answer.
    void reloadShown();

signals:
    void inputsChanged();
    void extrasChanged();
    void ruleUnreadChanged();
    void countersChanged();

private:
    template<class T>
    void setInput(T &member, const T &value)
    {
        if (member == value)
            return;
        member = value;
        emit inputsChanged();
        startList();
    }
    void startList();
    void hear(const QVariantMap &event);
    void readRule();
    void closeOverlay();

    PagedListModel m_model;
    QString m_source = QStringLiteral("feed");
    QString m_type;
    QVariant m_sectionId;
    QString m_sort = QStringLiteral("new");
    QString m_topicId;
    QString m_cate;
    bool m_hearsEvents = true;
    bool m_complete = false;
    bool m_ruleUnread = false;
    QStringList m_counters{QString(), QString(), QString(), QString()};
    // The loading overlay of reloadShown() is open.
    bool m_overlayOpen = false;
};
