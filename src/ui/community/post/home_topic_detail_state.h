#pragma once

#include "home/comments/comment_box.h"
#include "lists/paged_list_model.h"
#include "records/response_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The post page's state: the post (kept whole, a few keys edited in place after actions), its
// banners, its comments page by page, the comment box's reply target and the outcomes of the
// page's taps. The view draws these and hands taps back.
class HomeTopicDetailState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY postIdChanged)
    // No answer to the post request, or the first comments page failed: the network-error
    // view, whose tap calls retry().
    Q_PROPERTY(bool networkError READ networkError NOTIFY statusChanged)
    // The loading view: until the first comments page after the post.
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    // The post record, with the edits of later actions.
    Q_PROPERTY(QVariantMap post READ post NOTIFY postChanged)
    Q_PROPERTY(QVariantList banners READ banners NOTIFY postChanged)
    Q_PROPERTY(bool isLike READ isLike NOTIFY postChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY postChanged)
    Q_PROPERTY(int likeNum READ likeNum NOTIFY postChanged)
    Q_PROPERTY(int commentsNum READ commentsNum NOTIFY postChanged)
    // The author runs a club: the subscribe button shows.
    Q_PROPERTY(bool hasClub READ hasClub NOTIFY postChanged)
    Q_PROPERTY(PagedListModel *comments READ comments CONSTANT)
    // The comment box: whom the next comment answers, its hint, the send in flight.
    Q_PROPERTY(CommentBox *box READ box CONSTANT)
public:
    explicit HomeTopicDetailState(QObject *parent = nullptr);

    QString postId() const { return m_postId; }
    void setPostId(const QString &id);
    bool networkError() const { return m_networkError; }
    bool loading() const { return m_loading; }
    QVariantMap post() const { return m_post; }
    QVariantList banners() const { return m_banners; }
    bool isLike() const;
    bool isFavorite() const;
    int likeNum() const;
    int commentsNum() const;
    bool hasClub() const;
    PagedListModel *comments() const { return m_comments; }
    CommentBox *box() const { return m_box; }

    // The request a send makes: {"comment_id", "content", "post_id", "medias"}; empty when
    // nothing is to be sent (no text and no attachment).
    Q_INVOKABLE QVariantMap sendParams(const QString &text, const QString &medias) const;
    // A stored time as the post's date line shows it ("yyyy/MM/dd"); the text itself when it is
    // not a time.
    Q_INVOKABLE static QString dayText(const QString &created);

public slots:
    // The post, then its first comments page; on creation.
    void load();
    // The network-error view's tap.
    void retry();
    // Pull-down: the post again, then comments page 1; refreshed() follows.
    void refresh();
    // The next comments page, or the page that failed again; false when nothing was asked.
    bool loadMoreComments();
    void like();
    void collect();
    // Copies "shareText" and says so.
    void share();
    // Sends the bar's text and attachments: to the reply target, else as a comment of the post.
    void submit(const QString &text, const QString &medias);
    // A comment row asks to answer comment id with hint; an empty hint clears the target.
    void requestReply(const QString &hint, const QString &id);
    void resetBox();
    // The post's club subscription went through (ClubJoin): the page says so.
    void setSubscribed(const QVariantMap &joinedPost);
    // The page closes: the feed learns whether its author is now subscribed.
    void announceClosing();

signals:
    void postIdChanged();
    void statusChanged();
    void postChanged();
    // The post was refused: the page closes itself once its notice is done.
    void finishRequested();
    void refreshed();
    // A comments page was applied or failed; atEnd when the list has no more.
    void commentsFinished(bool atEnd);
    // The box should open (a reply was asked for) or close (an empty send).
    void boxOpenRequested(bool open);
    // A send is over: ok when the server took it, so the bar may clear its text.
    void sendFinished(bool ok);

private:
    void requestPost(bool refreshing);
    // The author's club was joined elsewhere (another of their posts in a list): this post is
    // subscribed too, and its members' body is fetched without touching the comments.
    void authorJoined(qint64 aff);
    void setStatus(bool networkError, bool loading);
    void commentsAnswered(bool atEnd);
    void showNotice();
    void toggle(bool like);

    QString m_postId;
    QVariantMap m_post;
    QVariantList m_banners;
    PagedListModel *m_comments;
    CommentBox *m_box;
    bool m_networkError = false;
    bool m_loading = true;
    bool m_refreshing = false;
    bool m_noticeShown = false;
    bool m_liking = false;
    bool m_collecting = false;
    // Each post request's number; answers to an older one are dropped.
    quint64 m_postGeneration = 0;
};
