#pragma once

#include "home/comments/comment_box.h"
#include "lists/paged_list_model.h"
#include "records/response_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The article page's state: the article answer (kept whole, a few keys edited in place after
// actions), its comments as a cursor-paged list, the comment box's reply target and the
// outcomes of the page's taps. The view draws these and hands taps back. A page drawn in the
// same frame from another answer (the series) derives from it and asks for its own detail.
class HomeContentDetailState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString cid READ cid WRITE setCid NOTIFY cidChanged)
    // No answer to the article request: the network-error view, whose tap calls retry().
    Q_PROPERTY(bool networkError READ networkError NOTIFY statusChanged)
    // The loading view: until the first comments answer (or its failure) after the article.
    Q_PROPERTY(bool loading READ loading NOTIFY statusChanged)
    // The whole answer of the article request, with the edits of later actions.
    Q_PROPERTY(QVariantMap detail READ detail NOTIFY detailChanged)
    Q_PROPERTY(QVariantMap cur READ cur NOTIFY detailChanged)
    // The app bar's title: the tags' names, else the categories' names, joined by "｜".
    Q_PROPERTY(QString barTitle READ barTitle NOTIFY detailChanged)
    Q_PROPERTY(QVariantList tags READ tags NOTIFY detailChanged)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY detailChanged)
    Q_PROPERTY(bool isLike READ isLike NOTIFY detailChanged)
    Q_PROPERTY(int likeNum READ likeNum NOTIFY detailChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY detailChanged)
    Q_PROPERTY(int commentsNum READ commentsNum NOTIFY detailChanged)
    // The promoted-link bar is shown: there is one, and it does not lead to this article.
    Q_PROPERTY(bool showHotSearch READ showHotSearch NOTIFY detailChanged)
    // The "next" recommendation with the roles of a content list row; empty when there is none.
    Q_PROPERTY(QVariantMap next READ next NOTIFY detailChanged)
    Q_PROPERTY(PagedListModel *comments READ comments CONSTANT)
    // The comment box: whom the next comment answers, its hint, the send in flight.
    Q_PROPERTY(CommentBox *box READ box CONSTANT)
public:
    explicit HomeContentDetailState(QObject *parent = nullptr);

    QString cid() const { return m_cid; }
    void setCid(const QString &cid);
    bool networkError() const { return m_networkError; }
    bool loading() const { return m_loading; }
    QVariantMap detail() const { return m_detail; }
    QVariantMap cur() const;
    QString barTitle() const;
    QVariantList tags() const;
    QVariantList categories() const;
    bool isLike() const;
    int likeNum() const;
    bool isFavorite() const;
    int commentsNum() const;
    bool showHotSearch() const;
    QVariantMap next() const;
    PagedListModel *comments() const { return m_comments; }
    CommentBox *box() const { return m_box; }

    // Shows a detail page's notice record as the pop-up adverts show theirs; its tap opens its
    // route ("type" "router") or its address.
    static void showNoticeRecord(const QVariantMap &record);
    // Whether a promoted link's "url_str" leads to the article cid.
    static bool linksTo(const QString &urlStr, const QString &cid);

    // What a tap on the e-mail subscription offer does for the current user: "login" (a guest:
    // the login prompt), "subscribed" (already subscribed: a notice), "subscribe" (the request),
    // or "bind" (an account without e-mail: the offer to add one).
    Q_INVOKABLE QString subscriptionOutcome() const;
    // The e-mail address the subscription went to; "" when there is no user record.
    Q_INVOKABLE QString userEmail() const;

public slots:
    // The article, then its first comments page; on creation.
    void load();
    // Pull-down: the article again, then comments page 1 (the cursor kept); refreshed() follows.
    void refresh();
    // The network-error view's tap.
    void retry();
    // The next comments page, or the page that failed again; false when nothing was asked.
    bool loadMoreComments();
    void like();
    void collect();
    // Copies "share_text" and says so.
    void share();
    // Sends the box's text: to the reply target when replying, else as a comment of the article.
    void submit(const QString &text);
    // A comment row asks to answer comment id with hint; an empty hint resets the box.
    void requestReply(const QString &hint, const QString &id);
    // Back to a plain comment of the article.
    void resetBox();
    // The e-mail subscription offer's tap, after the comment box had been closed.
    void subscribe();

signals:
    void cidChanged();
    void statusChanged();
    void detailChanged();
    // The article answered with a refusal: the page closes itself once its notice is done.
    void finishRequested();
    // A pull-down is over (applied or failed).
    void refreshed();
    // A comments page was applied or failed; atEnd when the list has no more.
    void commentsFinished(bool atEnd);
    // The box should open (a reply was asked for) or close (an empty send).
    void boxOpenRequested(bool open);
    // A send is over: ok when the server took the comment, so the box may clear its text.
    void sendFinished(bool ok);
    // The subscription went through: the page shows its confirmation with this address.
    void subscribed(const QString &email);

protected:
    // The request of the detail answer; the article's here.
    virtual void requestDetail(QObject *context, ApiCallback done);
    // Keeps a successful detail answer and redraws.
    virtual void applyArticle(const QVariantMap &data);
    // The detail again without its comments (after a purchase changed it); done runs on every
    // outcome, with the message to show when it failed (none when a newer load took over).
    using QuietReloaded = std::function<void(bool ok, const QString &message)>;
    void reloadQuietly(QuietReloaded done);

private:
    enum class Load { First, Refresh, Quiet };
    void requestArticle(Load mode, QuietReloaded quietDone = {});
    void toggle(bool like);
    void setStatus(bool networkError, bool loading);
    void showNotice();
    void commentsAnswered(bool atEnd);

    QString m_cid;
    QVariantMap m_detail;
    PagedListModel *m_comments;
    bool m_networkError = false;
    bool m_loading = true;
    bool m_refreshing = false;
    bool m_noticeShown = false;
    CommentBox *m_box;
    // Each article request's number; answers to an older one are dropped.
    quint64 m_articleGeneration = 0;
};
