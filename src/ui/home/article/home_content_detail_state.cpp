/*
 * Holds one article page: its record, its comments and the outcome of each tap. A load fetches the
 * article first and asks for comments only once the article is applied; the loading view ends with
 * the comments' answer. Article requests are numbered, so an overtaken answer changes nothing.
 * Likes, favourites, sent comments and subscriptions edit the held record after the server accepts
 * them, without fetching the article again. The id has to be set before a load, because setting it
 * starts no request.
 */
#include "home/article/home_content_detail_state.h"

#include "api/request_api.h"
#include "app/startup_alerts.h"
#include "common/alerts/update_sys_alert.h"
#include "common/go_split_routers.h"
#include "common/ui_utils.h"
#include "home/comments/comment_row_state.h"
#include "lists/feed_item.h"
#include "records/ads_model.h"
#include "store/base_store.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {
const QString wordSeparator = QStringLiteral("｜");

// A comment row is handed its whole record; "id" cannot be a delegate's property name.
QString joinedNames(const QVariantList &records)
{
    // Two records named A and B give "A｜B"; a record without a name still takes its place as an
    // empty string.
    QStringList names;
    for (const QVariant &record : records)
        names << record.toMap().value(QStringLiteral("name")).toString();
    return names.join(wordSeparator);
}
} // namespace

HomeContentDetailState::HomeContentDetailState(QObject *parent)
    : QObject(parent)
    , m_comments(new PagedListModel(CommentRowState::listFields(), this))
    , m_box(new CommentBox(UiUtils::instance()->txt(QStringLiteral("wyddxf")), QStringLiteral("0"), this))
{
    // A pull-down asks from the last cursor, as the comments have always been paged.
    m_comments->setRefreshKeepsCursor(true);
    // The id is read when a page is requested, not when the state is built, so it may be set
    // later. An empty cursor is sent as "0".
    m_comments->setFetch([this](const PagedListRequest &request, QObject *context, ApiCallback done) {
        reqDetailComment(QVariant(m_cid), request.page, request.cursor.isEmpty() ? QStringLiteral("0") : request.cursor,
                         context, [done](const ApiReply &reply) {
                             // Refusals and successes without an object show their message here
                             // and are passed on as no answer, so the list gets only replies it
                             // can read rows from.
                             if (!reply || !reply->ok() || !reply->data.isObject()) {
                                 UiUtils::instance()->showText(reply ? reply->msg : QString());
                                 return done(std::nullopt);
                             }
                             done(reply);
                         });
    });
    connect(m_comments, &PagedListModel::finished, this, &HomeContentDetailState::commentsAnswered);
}

void HomeContentDetailState::setCid(const QString &cid)
{
    if (m_cid == cid)
        return;
    m_cid = cid;
    emit cidChanged();
}

QVariantMap HomeContentDetailState::cur() const
{
    // Returns a copy. An edit takes effect only when the changed map is put back under "cur".
    return m_detail.value(QStringLiteral("cur")).toMap();
}

QVariantList HomeContentDetailState::tags() const
{
    return cur().value(QStringLiteral("tags")).toList();
}

QVariantList HomeContentDetailState::categories() const
{
    return cur().value(QStringLiteral("category")).toList();
}

QString HomeContentDetailState::barTitle() const
{
    const QVariantList tagList = tags();
    // Categories stand in only when the article has no tags at all.
    return joinedNames(tagList.isEmpty() ? categories() : tagList);
}

bool HomeContentDetailState::isLike() const
{
    return cur().value(QStringLiteral("is_like")).toInt() == 1;
}

int HomeContentDetailState::likeNum() const
{
    // A negative count from the server is shown as 0.
    return qMax(0, cur().value(QStringLiteral("like_num")).toInt());
}

bool HomeContentDetailState::isFavorite() const
{
    return cur().value(QStringLiteral("is_favorite")).toInt() == 1;
}

int HomeContentDetailState::commentsNum() const
{
    return qMax(0, cur().value(QStringLiteral("commentsNum")).toInt());
}

// Compares what follows the last "=": "homecontentdetailpage?id=42" links to article 42. The id
// must therefore be the final parameter to be recognised.
bool HomeContentDetailState::linksTo(const QString &urlStr, const QString &cid)
{
    if (!urlStr.contains(QLatin1String("homecontentdetailpage")))
        return false;
    return urlStr.section(QLatin1Char('='), -1) == cid;
}

bool HomeContentDetailState::showHotSearch() const
{
    const QVariant hot = m_detail.value(QStringLiteral("hot_search"));
    if (!hot.canConvert<QVariantMap>() || hot.toMap().isEmpty())
        return false;
    // An entry that leads back to this very article is hidden.
    return !linksTo(hot.toMap().value(QStringLiteral("url_str")).toString(), m_cid);
}

// Runs the record through the feed's own field readers, so the row carries the same roles as a
// feed row. It stays empty when there is no next article.
QVariantMap HomeContentDetailState::next() const
{
    QVariantMap row;
    const QVariant next = m_detail.value(QStringLiteral("next"));
    if (!next.canConvert<QVariantMap>() || next.toMap().isEmpty())
        return row;
    const QJsonObject record = QJsonObject::fromVariantMap(next.toMap());
    const ListFields fields = FeedItem::fields();
    for (qsizetype f = 0; f < fields.size(); ++f)
        row.insert(QString::fromLatin1(fields.at(f).role), fields.at(f).read(record));
    return row;
}

// Both flags change before the single signal, so a view never sees one of them updated without the
// other.
void HomeContentDetailState::setStatus(bool networkError, bool loading)
{
    if (m_networkError == networkError && m_loading == loading)
        return;
    m_networkError = networkError;
    m_loading = loading;
    emit statusChanged();
}

void HomeContentDetailState::load()
{
    requestArticle(Load::First);
}

void HomeContentDetailState::retry()
{
    // The error view gives way to the loading view at once, before the request is answered.
    setStatus(false, true);
    requestArticle(Load::First);
}

void HomeContentDetailState::refresh()
{
    // Stays set until the article fails, the comments answer or a quiet reload takes over;
    // whichever comes first ends the pull-down.
    m_refreshing = true;
    requestArticle(Load::Refresh);
}

// Replaces the article without asking for comments or showing an error. done must be callable,
// since the answer invokes it untested; it receives success and, after a refusal, the server's
// message.
void HomeContentDetailState::reloadQuietly(QuietReloaded done)
{
    requestArticle(Load::Quiet, std::move(done));
}

void HomeContentDetailState::requestDetail(QObject *context, ApiCallback done)
{
    reqDetailContent(QVariant(m_cid), context, std::move(done));
}

void HomeContentDetailState::requestArticle(Load mode, QuietReloaded quietDone)
{
    // Each request takes the next number. If a pull-down is number 2 and a quiet reload number 3,
    // answer 2 is dropped whenever it arrives.
    const quint64 generation = ++m_articleGeneration;
    requestDetail(this, [this, mode, generation, quietDone](const ApiReply &reply) {
        if (generation != m_articleGeneration) {
            // A newer load answers for the page; the caller of a quiet one still lets go.
            if (quietDone)
                quietDone(true, QString());
            return;
        }
        if (mode == Load::Quiet) {
            // A pull-down this reload took over from ends with it.
            if (std::exchange(m_refreshing, false))
                emit refreshed();
            const bool ok = reply && reply->ok() && reply->data.isObject();
            if (ok)
                applyArticle(reply->data.toObject().toVariantMap());
            quietDone(ok, ok || !reply ? QString() : reply->msg);
            return;
        }
        const bool refreshing = mode == Load::Refresh;
        // A refusal closes the page even when it carries no data; no answer, or a success
        // without data, is the network-error view.
        if (!reply || (reply->ok() && !reply->data.isObject())) {
            m_refreshing = false;
            // The loading flag is left as it was; retry() sets both flags afresh.
            setStatus(true, m_loading);
            if (refreshing)
                emit refreshed();
            return;
        }
        if (!reply->ok()) {
            m_refreshing = false;
            if (refreshing)
                emit refreshed();
            // The callback may run after the page is gone, so it holds a guarded pointer. The
            // timer is bound to the page as well and dies with it.
            QPointer<HomeContentDetailState> self(this);
            UiUtils::instance()->showText(reply->msg, std::function<void()>([self] {
                if (self)
                    QTimer::singleShot(100, self, [self] { emit self->finishRequested(); });
            }));
            return;
        }
        // The article goes in before its comments are requested, because their answer looks for
        // the notice in it.
        applyArticle(reply->data.toObject().toVariantMap());
        if (refreshing)
            m_comments->refresh();
        else
            m_comments->start();
    });
}

void HomeContentDetailState::applyArticle(const QVariantMap &data)
{
    m_detail = data;
    // Clears the error only; loading lasts until the comments answer.
    setStatus(false, m_loading);
    emit detailChanged();
}

void HomeContentDetailState::commentsAnswered(bool atEnd)
{
    // The loading view ends with the first comments answer, failed or not: a failure leaves
    // the article readable with an empty list, and a pull-down asks again.
    setStatus(m_networkError, false);
    // The notice waits for a first page that arrived without error and is scheduled once in this
    // object's life, however often the page is refreshed.
    if (m_comments->page() == 1 && !m_comments->error() && !m_noticeShown
        && m_detail.value(QStringLiteral("notice")).canConvert<QVariantMap>()
        && !m_detail.value(QStringLiteral("notice")).toMap().isEmpty()) {
        // Set before the delay, so a second answer within that second cannot schedule the notice
        // again.
        m_noticeShown = true;
        QTimer::singleShot(1000, this, &HomeContentDetailState::showNotice);
    }
    if (std::exchange(m_refreshing, false))
        emit refreshed();
    emit commentsFinished(atEnd);
}

void HomeContentDetailState::showNotice()
{
    showNoticeRecord(m_detail.value(QStringLiteral("notice")).toMap());
}

void HomeContentDetailState::showNoticeRecord(const QVariantMap &record)
{
    const auto notice = AlertAdsModel::fromJson(QJsonObject::fromVariantMap(record));
    if (!notice)
        return;
    const StartupAlerts::Views views = UpdateSysAlert::views();
    // The tap may come after this function has returned, so the advert and the views are copied
    // into the callback.
    views.activity(*notice, [advert = *notice, views](bool tapped) {
        if (!tapped)
            return;
        if (advert.type == QLatin1String("router"))
            views.jump(StartupAlerts::popUpRoute(advert.urlStr.trimmed()));
        else
            views.openUrl(advert.urlStr.trimmed());
    });
}

bool HomeContentDetailState::loadMoreComments()
{
    // A failed load-more put its page back; the next reach of the end asks for it again.
    if (m_comments->error() && m_comments->count() > 0) {
        m_comments->retry();
        return true;
    }
    return m_comments->loadMore();
}

void HomeContentDetailState::like()
{
    toggle(true);
}

void HomeContentDetailState::collect()
{
    toggle(false);
}

void HomeContentDetailState::toggle(bool like)
{
    // A guest is prompted and no request is sent.
    if (UiUtils::instance()->promptGuest())
        return;
    const auto done = [this, like](const ApiReply &reply) {
        if (!reply || !reply->ok()) {
            UiUtils::instance()->showText(reply ? reply->msg : QString());
            return;
        }
        QVariantMap article = cur();
        if (like) {
            // The new state is the reverse of the held record, not something read from the reply.
            // An unliked article with 5 likes becomes liked with 6; taking back a like at 0 stays
            // at 0.
            const bool nowLiked = article.value(QStringLiteral("is_like")).toInt() == 0;
            const int count = qMax(0, article.value(QStringLiteral("like_num")).toInt() + (nowLiked ? 1 : -1));
            article.insert(QStringLiteral("is_like"), nowLiked ? 1 : 0);
            article.insert(QStringLiteral("like_num"), count);
        } else {
            article.insert(QStringLiteral("is_favorite"), article.value(QStringLiteral("is_favorite")).toInt() == 0 ? 1 : 0);
        }
        m_detail.insert(QStringLiteral("cur"), article);
        emit detailChanged();
    };
    if (like)
        reqArticeLike(QVariant(m_cid), this, done);
    else
        reqArticeCollect(QVariant(m_cid), this, done);
}

void HomeContentDetailState::share()
{
    QGuiApplication::clipboard()->setText(m_detail.value(QStringLiteral("share_text")).toString());
    UiUtils::instance()->showText(UiUtils::instance()->txt(QStringLiteral("fzcg")));
}

void HomeContentDetailState::resetBox()
{
    m_box->clear();
}

void HomeContentDetailState::requestReply(const QString &hint, const QString &id)
{
    m_box->requestReply(hint, id);
    // Asked after the box has taken the request, so one that leaves no reply target does not open
    // it.
    if (m_box->replying())
        emit boxOpenRequested(true);
}

void HomeContentDetailState::submit(const QString &text)
{
    // Trimming serves this test only; the text is sent as typed. A blank send drops the reply
    // target, closes the box and reports false, as nothing reached the server.
    if (text.trimmed().isEmpty()) {
        resetBox();
        emit boxOpenRequested(false);
        emit sendFinished(false);
        return;
    }
    m_box->send(QVariant(m_cid), text, [this](bool ok) {
        if (ok) {
            // The writer expects to find the comment under the article: count it and ask
            // for the first page again.
            QVariantMap article = cur();
            // Counts from the clamped value, so a stored -3 becomes 1.
            article.insert(QStringLiteral("commentsNum"), commentsNum() + 1);
            m_detail.insert(QStringLiteral("cur"), article);
            emit detailChanged();
            m_comments->refresh();
        }
        emit sendFinished(ok);
    });
}

// Guests come first, then the email: a user with an empty email must bind one before the
// subscription state is even read. When no user record is held, the article's "is_subscribe"
// decides, as it does for a user with an email.
QString HomeContentDetailState::subscriptionOutcome() const
{
    if (BaseStore::instance().isGuest())
        return QStringLiteral("login");
    const auto &user = BaseStore::instance().user();
    if (!user || !user->email.isEmpty())
        return m_detail.value(QStringLiteral("is_subscribe")).toInt() == 1 ? QStringLiteral("subscribed")
                                                                            : QStringLiteral("subscribe");
    return QStringLiteral("bind");
}

QString HomeContentDetailState::userEmail() const
{
    const auto &user = BaseStore::instance().user();
    return user ? user->email : QString();
}

void HomeContentDetailState::subscribe()
{
    // Decided once per tap; only the last branch sends a request, the others show a prompt, a text
    // or a dialog.
    const QString outcome = subscriptionOutcome();
    UiUtils *utils = UiUtils::instance();
    if (outcome == QLatin1String("login")) {
        utils->showLoginPrompt();
    } else if (outcome == QLatin1String("subscribed")) {
        utils->showText(utils->txt(QStringLiteral("nydywcf")));
    } else if (outcome == QLatin1String("bind")) {
        utils->showDialog(utils->txt(QStringLiteral("bdyxdy")), utils->txt(QStringLiteral("quxao")),
                          std::function<void()>([utils] {
                              GoSplitRouters::instance()->prepJumpRoute(QStringLiteral("/mineupdatepage/email/")
                                                                        + utils->txt(QStringLiteral("yxmail")));
                          }),
                          utils->txt(QStringLiteral("quren")));
    } else {
        utils->startGif(utils->txt(QStringLiteral("dyuez")));
        reqSerieSubscribe(this, [this, utils](const ApiReply &reply) {
            // The waiting overlay goes first, on failure as well as success.
            utils->closeAllOverlays();
            if (!reply || !reply->ok()) {
                utils->showText(reply ? reply->msg : QString());
                return;
            }
            // Marks the held article, so the next tap finds it subscribed and sends nothing.
            m_detail.insert(QStringLiteral("is_subscribe"), 1);
            emit detailChanged();
            emit subscribed(userEmail());
        });
    }
}
