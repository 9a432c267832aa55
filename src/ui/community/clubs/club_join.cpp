#include "community/clubs/club_join.h"

#include "api/request_api.h"
#include "common/ui_utils.h"
#include "store/base_store.h"
#include "store/util_eventbus.h"

#include <QJsonObject>
#include <QPointer>

ClubJoin::ClubJoin(QObject *parent)
    : QObject(parent)
{
}

void ClubJoin::setPost(const QVariantMap &post)
{
    m_post = post;
    emit postChanged();
}

bool ClubJoin::subscribed() const
{
    return m_post.value(QStringLiteral("is_fans")).toInt() == 1;
}

void ClubJoin::setJoining(bool joining)
{
    if (m_joining == joining)
        return;
    m_joining = joining;
    emit joiningChanged();
}

QVariantMap ClubJoin::sheetRecord(const QVariantMap &post)
{
    QVariantMap record = post;
    const auto clubs = post.constFind(QStringLiteral("clubs"));
    if (clubs == post.constEnd())
        return record;
    QVariantMap user = post.value(QStringLiteral("user")).toMap();
    const QVariantMap prices = clubs->toMap();
    for (const QString &key :
         {QStringLiteral("post_club_month"), QStringLiteral("post_club_quarter"), QStringLiteral("post_club_year")})
        user.insert(key, prices.value(key).toLongLong());
    record.insert(QStringLiteral("user"), user);
    return record;
}

void ClubJoin::subscribe()
{
    // A guest has no coins to pay with, nor an account to join with: the login comes first.
    if (m_joining || UiUtils::instance()->promptGuest())
        return;
    UiUtils *utils = UiUtils::instance();
    const qint64 author = m_post.value(QStringLiteral("user")).toMap().value(QStringLiteral("aff")).toLongLong();
    const auto &me = BaseStore::instance().user();
    if (me && author != 0 && me->aff == author) {
        utils->showText(utils->txt(QStringLiteral("bdyuezj")));
        return;
    }
    if (subscribed())
        return;
    // The sheet's balance left is only its own display: the store learns the server's.
    utils->showAlertSubscript(this, sheetRecord(m_post),
                              [this](qint64 aff, const QString &type, qint64) { confirm(aff, type); });
}

void ClubJoin::confirm(qint64 aff, const QString &type)
{
    // Money acts once: a second sheet or a repeated confirmation sends nothing while the first
    // is on its way, nor once the post is subscribed.
    if (m_joining || subscribed())
        return;
    m_purchase.begin();
    send(aff, type);
}

void ClubJoin::send(qint64 aff, const QString &type)
{
    setJoining(true);
    UiUtils *utils = UiUtils::instance();
    utils->startGif(utils->txt(QStringLiteral("jzz")));
    const QVariant postId = m_post.value(QStringLiteral("id"));
    // The answer is taken on the helpers' object, so that the loading overlay closes and the
    // balance is set even when the post's view went away meanwhile.
    reqJoinClub(aff, QVariant(type), postId.toLongLong(), m_purchase.key(), utils,
                [self = QPointer<ClubJoin>(this), postId, aff, type](const ApiReply &reply) {
                    UiUtils *utils = UiUtils::instance();
                    utils->closeAllOverlays();
                    if (!self)
                        return;
                    if (!reply) {
                        // The coins may have gone or not: the balance and the post are asked
                        // again before anything is said, and a retry is the same purchase. The
                        // join stays under way until then.
                        self->m_purchase.afterSilence(
                            self,
                            [self, postId, aff](auto done) { self->recheck(postId, aff, std::move(done)); },
                            [self, aff, type] { self->send(aff, type); }, [self] { self->setJoining(false); });
                        return;
                    }
                    self->setJoining(false);
                    if (!reply->ok()) {
                        self->m_purchase.end();
                        utils->showText(reply->msg);
                        return;
                    }
                    self->m_purchase.end();
                    self->applyJoined(aff, postId, reply->data.toObject());
                });
}

void ClubJoin::recheck(const QVariant &postId, qint64 aff, std::function<void(bool)> done)
{
    reqPostDetailContent(postId.toString(), this, [this, postId, aff, done](const ApiReply &reply) {
        const QJsonObject detail = reply && reply->ok() ? reply->data.toObject().value(QStringLiteral("detail")).toObject()
                                                        : QJsonObject();
        const bool joined = detail.value(QStringLiteral("is_fans")).toInt() == 1;
        if (joined)
            applyJoined(aff, postId, detail);
        done(joined);
    });
}

void ClubJoin::applyJoined(qint64 aff, const QVariant &postId, const QJsonObject &data)
{
    setJoining(false);
    UtilEventbus::instance().fire(EventbusClass(QStringLiteral("clubJoined"), {{QStringLiteral("aff"), aff}}));
    // A post put in its place meanwhile is not the one that was joined for.
    if (m_post.value(QStringLiteral("id")) != postId)
        return;
    m_post.insert(QStringLiteral("is_fans"), 1);
    if (data.contains(QStringLiteral("content")))
        m_post.insert(QStringLiteral("content"), data.value(QStringLiteral("content")).toString());
    emit postChanged();
    emit joined();
}
