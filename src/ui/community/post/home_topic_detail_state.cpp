/*
 * Drives a post's page: it loads the post, then its comments, and handles likes, favorites,
 * replies and subscription. The record in m_post is the shared state: the getters read it, while
 * answers, club events and toggles change it and emit postChanged. A post answer starts or
 * refreshes the comment list, and that list's finish ends the loading state. Each page load takes
 * a new number from m_postGeneration, so an overtaken answer is dropped. The post id must be set
 * before load(), as setting it asks for nothing.
 */
#include "community/post/home_topic_detail_state.h"

#include "api/request_api.h"
#include "common/ui_utils.h"
#include "community/feed/post_item.h"
#include "community/post/post_comment_row_state.h"
#include "home/article/home_content_detail_state.h"
#include "store/util_eventbus.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {
bool flag(const QVariantMap &record, const char *key)
{
    // A missing key reads as 0 and so is not set; the number 1 and the text "1" both count as set.
    return record.value(QLatin1String(key)).toInt() == 1;
}
} // namespace

HomeTopicDetailState::HomeTopicDetailState(QObject *parent)
    : QObject(parent)
    , m_comments(new PagedListModel(PostCommentRowState::listFields(), this))
    , m_box(new CommentBox(UiUtils::instance()->txt(QStringLiteral("wyddxf")), QStringLiteral("0"), this))
{
    m_comments->setFetch([this](const PagedListRequest &request, QObject *context, ApiCallback done) {
        reqPostDetailComment(m_postId, request.page, context, [done](const ApiReply &reply) {
            // The post's comments come as the data itself; the list reads them as its "list".
            if (!reply || !reply->ok() || !reply->data.isArray()) {
                UiUtils::instance()->showText(reply ? reply->msg : QString());
                return done(std::nullopt);
            }
            // The reply is const, so a copy carries the wrapped data: [a, b] becomes {"list": [a,
            // b]}, with the rest of the reply kept.
            ResponseModel listed = *reply;
            listed.data = QJsonObject{{QStringLiteral("list"), reply->data}};
            done(listed);
        });
    });
    connect(m_comments, &PagedListModel::finished, this, &HomeTopicDetailState::commentsAnswered);
    // Pictures and videos go with comments of the post only: the bar shows them again when the
    // reply target goes.
    connect(m_box, &CommentBox::targetChanged, this, &HomeTopicDetailState::postChanged);
    UtilEventbus::instance().listen(this, [this](const EventbusClass &event) {
        if (event.name() == QLatin1String("clubJoined"))
            authorJoined(event.map().value(QStringLiteral("aff")).toLongLong());
    });
}

void HomeTopicDetailState::authorJoined(qint64 aff)
{
    // A missing aff reads as 0 on either side, so 0 is ruled out first; otherwise an event without
    // one would match a post without one.
    if (aff == 0 || flag(m_post, "is_fans")
        || m_post.value(QStringLiteral("user")).toMap().value(QStringLiteral("aff")).toLongLong() != aff)
        return;
    // The mark is set before the request, so the page shows the subscription at once and keeps it
    // if the request fails.
    m_post.insert(QStringLiteral("is_fans"), 1);
    emit postChanged();
    // A load of the page started meanwhile answers for it instead.
    const quint64 generation = m_postGeneration;
    // The generation is only read here, not raised, so a page load already on its way may still
    // answer.
    reqPostDetailContent(m_postId, this, [this, generation](const ApiReply &reply) {
        if (generation != m_postGeneration || !reply || !reply->ok())
            return;
        const QVariantMap post = reply->data.toObject().value(QStringLiteral("detail")).toObject().toVariantMap();
        // An answer without the post's detail leaves the present record, with its mark, in place.
        if (post.isEmpty())
            return;
        m_post = post;
        emit postChanged();
    });
}

void HomeTopicDetailState::setPostId(const QString &id)
{
    if (m_postId == id)
        return;
    m_postId = id;
    emit postIdChanged();
}

bool HomeTopicDetailState::isLike() const
{
    return flag(m_post, "is_like");
}

bool HomeTopicDetailState::isFavorite() const
{
    return flag(m_post, "is_favorite");
}

int HomeTopicDetailState::likeNum() const
{
    // A missing count reads as 0 and a negative one is raised to it: -3 gives 0.
    return qMax(0, m_post.value(QStringLiteral("like_num")).toInt());
}

int HomeTopicDetailState::commentsNum() const
{
    return qMax(0, m_post.value(QStringLiteral("comment_num")).toInt());
}

bool HomeTopicDetailState::hasClub() const
{
    return PostItem::hasClub(QJsonObject::fromVariantMap(m_post));
}

void HomeTopicDetailState::setStatus(bool networkError, bool loading)
{
    // The two flags share one signal, sent once both are set, so a handler never sees half a
    // change.
    if (m_networkError == networkError && m_loading == loading)
        return;
    m_networkError = networkError;
    m_loading = loading;
    emit statusChanged();
}

void HomeTopicDetailState::load()
{
    requestPost(false);
}

void HomeTopicDetailState::retry()
{
    // Raising the loading flag again also lets commentsAnswered() bring back the error view if the
    // first page of comments fails this time.
    setStatus(false, true);
    requestPost(false);
}

void HomeTopicDetailState::refresh()
{
    // The flag spans both requests, the post's and the comments'; whichever ends the refresh
    // clears it and emits refreshed().
    m_refreshing = true;
    requestPost(true);
}

void HomeTopicDetailState::requestPost(bool refreshing)
{
    // With two quick loads numbered 4 and 5, the answer to 4 no longer matches and is dropped,
    // even when it comes last.
    const quint64 generation = ++m_postGeneration;
    reqPostDetailContent(m_postId, this, [this, refreshing, generation](const ApiReply &reply) {
        if (generation != m_postGeneration)
            return;
        // A refusal closes the page even when it carries no data; no answer, or a success
        // without data, is the network-error view.
        const bool refused = reply && !reply->ok();
        if (refused || !reply || !reply->data.isObject()) {
            // No comments are asked for on this path, so commentsAnswered() cannot be relied on to
            // end the refresh; it ends here.
            m_refreshing = false;
            if (refreshing)
                emit refreshed();
            if (!refused) {
                setStatus(true, m_loading);
                return;
            }
            // The callback may run after the page is gone, so it holds a guarded pointer. The
            // timer has the page as its context and is dropped with it.
            QPointer<HomeTopicDetailState> self(this);
            UiUtils::instance()->showText(reply->msg, std::function<void()>([self] {
                if (self)
                    QTimer::singleShot(100, self, [self] { emit self->finishRequested(); });
            }));
            return;
        }
        const QJsonObject data = reply->data.toObject();
        // The post is stored before its comments are asked for, because commentsAnswered() looks
        // for the notice in it.
        m_post = data.value(QStringLiteral("detail")).toObject().toVariantMap();
        m_banners = data.value(QStringLiteral("banner")).toArray().toVariantList();
        emit postChanged();
        if (refreshing)
            m_comments->refresh();
        else
            m_comments->start();
    });
}

void HomeTopicDetailState::commentsAnswered(bool atEnd)
{
    // Only a first page that fails while the page is still loading brings up the error view.
    // Afterwards m_loading is false, so a failed refresh or later page leaves the error flag as it
    // was and the post in sight.
    const bool firstPage = m_comments->page() == 1;
    if (m_comments->error() && firstPage && m_loading) {
        // The page has nothing to show below the post yet: the error view offers the retry.
        setStatus(true, false);
    } else {
        setStatus(m_networkError, false);
    }
    if (firstPage && !m_comments->error() && !m_noticeShown) {
        const QVariant notice = m_post.value(QStringLiteral("notice"));
        if (notice.canConvert<QVariantMap>() && !notice.toMap().isEmpty()) {
            // Set when the timer starts, not when it fires, so a refresh within that second does
            // not queue a second notice.
            m_noticeShown = true;
            QTimer::singleShot(1000, this, &HomeTopicDetailState::showNotice);
        }
    }
    // Cleared as it is read, so a page loaded later does not report the refresh again.
    if (std::exchange(m_refreshing, false))
        emit refreshed();
    emit commentsFinished(atEnd);
}

void HomeTopicDetailState::showNotice()
{
    // The record is read when the timer fires, so a post reloaded during the delay shows its own
    // notice.
    HomeContentDetailState::showNoticeRecord(m_post.value(QStringLiteral("notice")).toMap());
}

bool HomeTopicDetailState::loadMoreComments()
{
    // A failed load-more put its page back; the next reach of the end asks for it again.
    if (m_comments->error() && m_comments->count() > 0) {
        m_comments->retry();
        return true;
    }
    return m_comments->loadMore();
}

void HomeTopicDetailState::like()
{
    toggle(true);
}

void HomeTopicDetailState::collect()
{
    toggle(false);
}

void HomeTopicDetailState::toggle(bool like)
{
    // One request per tap: taps while one is on its way send nothing.
    bool &busy = like ? m_liking : m_collecting;
    if (busy || UiUtils::instance()->promptGuest())
        return;
    // Set only after the guest check: a guest's tap sends no request, so no answer would ever
    // clear the flag.
    busy = true;
    // A successful answer flips this key: 1 becomes 0, and 0 or a missing value becomes 1.
    const QString key = like ? QStringLiteral("is_like") : QStringLiteral("is_favorite");
    const QString postId = m_postId;
    const auto done = [this, like, key, postId](const ApiReply &reply) {
        (like ? m_liking : m_collecting) = false;
        if (!reply || !reply->ok()) {
            UiUtils::instance()->showText(reply ? reply->msg : QString());
            return;
        }
        // The page has moved on to another post, which must not take this mark. The busy flag is
        // already released above, so the new post's button works.
        if (postId != m_postId)
            return;
        // The count stays as the post said: the flip is the reader's own mark.
        m_post.insert(key, m_post.value(key).toInt() == 1 ? 0 : 1);
        emit postChanged();
    };
    if (like)
        reqCommunityLike(QVariant(m_postId), this, done);
    else
        reqPostCollect(m_postId, this, done);
}

void HomeTopicDetailState::share()
{
    QGuiApplication::clipboard()->setText(m_post.value(QStringLiteral("shareText")).toString());
    UiUtils::instance()->showText(UiUtils::instance()->txt(QStringLiteral("fzcg")));
}

void HomeTopicDetailState::requestReply(const QString &hint, const QString &id)
{
    m_box->requestReply(hint, id);
    // The bar is asked to open only if the box holds a reply target after the call.
    if (m_box->replying())
        emit boxOpenRequested(true);
}

void HomeTopicDetailState::resetBox()
{
    m_box->clear();
}

QVariantMap HomeTopicDetailState::sendParams(const QString &text, const QString &medias) const
{
    // Blank text and "[]" both mean no attachments, with or without spaces around them.
    const bool attached = !medias.trimmed().isEmpty() && medias.trimmed() != QLatin1String("[]");
    if (m_box->replying()) {
        // Replies are words only; attachments wait in the bar for a comment of the post.
        if (text.trimmed().isEmpty())
            return {};
        // A reply is addressed by its comment alone, a comment by its post alone: replying to
        // comment 57 under post 12 sends "57" and post "0", while commenting on the post sends
        // comment "0" and post "12".
        return {{QStringLiteral("comment_id"), m_box->target()},
                {QStringLiteral("content"), text},
                {QStringLiteral("post_id"), QStringLiteral("0")},
                {QStringLiteral("medias"), QString()}};
    }
    // Attachments are enough for a comment of the post, so blank words stop it only when nothing
    // is attached.
    if (text.trimmed().isEmpty() && !attached)
        return {};
    return {{QStringLiteral("comment_id"), QStringLiteral("0")},
            {QStringLiteral("content"), text},
            {QStringLiteral("post_id"), m_postId},
            {QStringLiteral("medias"), attached ? medias : QStringLiteral("[]")}};
}

void HomeTopicDetailState::submit(const QString &text, const QString &medias)
{
    const QVariantMap params = sendParams(text, medias);
    // An empty map means there is nothing to send. The view still gets its sendFinished, with
    // false, so that it is not left waiting.
    if (params.isEmpty()) {
        resetBox();
        emit boxOpenRequested(false);
        emit sendFinished(false);
        return;
    }
    // The request uses the copied params and ignores the text the box passes in, so the content
    // and its target stay as they were at the tap.
    m_box->send(
        [params](const QString &, QObject *context, ApiCallback done) {
            reqPostReplayComment(params.value(QStringLiteral("post_id")), params.value(QStringLiteral("comment_id")),
                                 params.value(QStringLiteral("content")), params.value(QStringLiteral("medias")), context,
                                 std::move(done));
        },
        [this](bool ok) {
            if (ok) {
                // The writer expects to find the comment under the post at once: count it and
                // ask for the first page again, as the article page does.
                m_post.insert(QStringLiteral("comment_num"), commentsNum() + 1);
                emit postChanged();
                m_comments->refresh();
            }
            emit sendFinished(ok);
        });
}

QString HomeTopicDetailState::dayText(const QString &created)
{
    // The form with a space is tried first, then ISO. Only the day is kept, without conversion to
    // local time, and text in neither form comes back unchanged.
    QDateTime moment = QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime::fromString(created, Qt::ISODate);
    return moment.isValid() ? moment.toString(QStringLiteral("yyyy/MM/dd")) : created;
}

void HomeTopicDetailState::setSubscribed(const QVariantMap &joinedPost)
{
    // The ids are compared as text, so a number 12 matches "12"; a record of another post changes
    // nothing.
    if (joinedPost.value(QStringLiteral("id")).toString() != m_post.value(QStringLiteral("id")).toString())
        return;
    m_post.insert(QStringLiteral("is_fans"), 1);
    // The content is replaced only when the joined record carries one, since inserting a missing
    // value would blank the text on the page.
    if (joinedPost.contains(QStringLiteral("content")))
        m_post.insert(QStringLiteral("content"), joinedPost.value(QStringLiteral("content")));
    emit postChanged();
}

void HomeTopicDetailState::announceClosing()
{
    // The feeds find their rows by this id and take over the mark, whether it changed or not. If
    // the post never loaded, 0 and m_postId are sent.
    UtilEventbus::instance().fire(EventbusClass(
        QStringLiteral("postSubscript"),
        {{QStringLiteral("data"),
          QVariantMap{{QStringLiteral("is_fans"), m_post.value(QStringLiteral("is_fans"), 0)},
                      {QStringLiteral("id"), m_post.value(QStringLiteral("id"), m_postId)}}}}));
}
