#include "community/clubs/club_join.h"

#include "api/request_api.h"
#include "common/ui_utils.h"
#include "store/base_store.h"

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
    if (m_joining)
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
    utils->showAlertSubscript(this, sheetRecord(m_post),
                              [this](qint64 aff, const QString &type, qint64 balanceLeft) { confirm(aff, type, balanceLeft); });
}

void ClubJoin::confirm(qint64 aff, const QString &type, qint64 balanceLeft)
{
    // Money acts once: a second sheet or a repeated confirmation sends nothing while the first
    // is on its way, nor once the post is subscribed.
    if (m_joining || subscribed())
        return;
    setJoining(true);
    UiUtils *utils = UiUtils::instance();
    utils->startGif(utils->txt(QStringLiteral("jzz")));
    const QVariant postId = m_post.value(QStringLiteral("id"));
    // The answer is taken on the helpers' object, so that the loading overlay closes and the
    // balance is set even when the post's view went away meanwhile.
    reqJoinClub(aff, QVariant(type), postId.toLongLong(), balanceLeft, utils,
                [self = QPointer<ClubJoin>(this), postId](const ApiReply &reply) {
                    UiUtils *utils = UiUtils::instance();
                    utils->closeAllOverlays();
                    // Without an answer the coins may have gone or not: the store learns the real
                    // balance rather than inviting a second payment.
                    if (!reply)
                        reqUserInfo(utils, [](const ApiReply &) {});
                    if (!reply || !reply->ok()) {
                        utils->showText(reply ? reply->msg : QString());
                        if (self)
                            self->setJoining(false);
                        return;
                    }
                    const QJsonObject data = reply->data.toObject();
                    // The server's balance over the one computed here from what the store held.
                    if (data.contains(QStringLiteral("money")))
                        BaseStore::instance().setMoney(data.value(QStringLiteral("money")).toInteger());
                    if (!self)
                        return;
                    self->setJoining(false);
                    // A post put in its place meanwhile is not the one that was joined for.
                    if (self->m_post.value(QStringLiteral("id")) != postId)
                        return;
                    self->m_post.insert(QStringLiteral("is_fans"), 1);
                    if (data.contains(QStringLiteral("content")))
                        self->m_post.insert(QStringLiteral("content"), data.value(QStringLiteral("content")).toString());
                    emit self->postChanged();
                    emit self->joined();
                });
}
