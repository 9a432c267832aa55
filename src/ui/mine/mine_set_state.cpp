/*
 * Backs the settings page by combining the stored user and config with the token and picture cache
 * held in AppGlobal. Slow work, such as an upload, a request or the cache clean-up, finishes in
 * callbacks that update shared state first and touch the page only if it still exists. Edits of
 * the user go back through BaseStore, whose change signal also makes this class look at the token
 * again. The m_clearing and m_loggingOut flags keep those two actions from overlapping with
 * themselves.
 */
#include "mine/mine_set_state.h"

#include "api/request_api.h"
#include "app/app_global.h"
#include "app/startup_alerts.h"
#include "app/utils.h"
#include "app/worker_pool.h"
#include "text/formatters.h"
#include "common/alerts/update_sys_alert.h"
#include "common/go_split_routers.h"
#include "common/picture_upload.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "media/image_request_async.h"
#include "mine/account_session.h"
#include "store/base_store.h"

#include <QPointer>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {
QString txt(const char *key)
{
    return Utils::txt(QString::fromLatin1(key));
}

// Drops the dots and asks whether a 64-bit number is left: "1.2.3" becomes 123 and passes, while
// "1.2b" and an empty text fail. So do digits too many for 64 bits.
bool isVersion(const QString &text)
{
    bool ok = false;
    // remove() edits in place, hence the temporary copy.
    QString(text).remove(QLatin1Char('.')).toLongLong(&ok);
    return ok;
}
} // namespace

MineSetState::MineSetState(QObject *parent)
    : QObject(parent)
{
    // The token lives in AppGlobal, not in the store; a store change is only the occasion to read
    // it again.
    connect(&BaseStore::instance(), &BaseStore::changed, this, &MineSetState::updateLoggedIn);
    updateLoggedIn();
    measureCache();
}

QString MineSetState::version() const
{
    return AppGlobal::appinfo.value(QStringLiteral("version")).toString();
}

// Signals only a real change, so it can be called freely. As m_loggedIn starts false, the first
// call is silent for a guest.
void MineSetState::updateLoggedIn()
{
    const bool loggedIn = !AppGlobal::token.isEmpty();
    if (loggedIn == m_loggedIn)
        return;
    m_loggedIn = loggedIn;
    emit loggedInChanged();
}

void MineSetState::measureCache()
{
    // A cache that is not open counts as 0 bytes.
    const qint64 bytes = AppGlobal::imageCacheBox ? AppGlobal::imageCacheBox->fileSize() : 0;
    // Below 1024 the unit is added here: 1023 gets a "B", while from 1024 on the text of
    // renderByteNumber stands as it is.
    m_cacheSize = Utils::renderByteNumber(bytes) + (bytes >= 1024 ? QString() : QStringLiteral("B"));
    emit cacheSizeChanged();
}

// Both texts are checked before isNewer compares them, so callers must tell three results apart:
// newer, not newer, and not comparable.
std::optional<bool> MineSetState::updateDue(const QString &latest, const QString &own)
{
    if (!isVersion(latest) || !isVersion(own))
        return std::nullopt;
    return StartupAlerts::isNewer(latest, own);
}

// Nothing here captures the page, so an upload that ends after the page closed still sets the
// avatar.
void MineSetState::changeAvatar(const QString &picked)
{
    PictureUpload::start(picked, [](const QString &stored) {
        UiUtils *utils = UiUtils::instance();
        // The first argument is the nickname, left out here because only the picture changes.
        reqUpdateUserInfo(std::nullopt, stored, utils, [utils, stored](const ApiReply &reply) {
            utils->closeAllOverlays();
            if (!reply || !reply->ok())
                return utils->showText(reply ? reply->msg : QString());
            if (auto user = BaseStore::instance().user()) {
                // The server is sent the stored path alone, while the user's thumb holds the full
                // address with imgBase in front.
                user->thumb = AppGlobal::imgBase + stored;
                BaseStore::instance().setUser(*user);
            }
        });
    });
}

void MineSetState::chooseAvatar()
{
    // promptGuest returns true when it stopped a guest, so the picker opens only on false.
    if (!UiUtils::instance()->promptGuest())
        emit pickRequested();
}

void MineSetState::openNickname()
{
    if (UiUtils::instance()->promptGuest())
        return;
    // "nickname" here and "email" in openEmail are the type words that MineUpdateState branches
    // on; change them together.
    GoSplitRouters::instance()->prepJumpRoute(QStringLiteral("/mineupdatepage/nickname/") + txt("pnch"));
}

void MineSetState::openEmail()
{
    if (UiUtils::instance()->promptGuest())
        return;
    const auto &user = BaseStore::instance().user();
    const QString route = QStringLiteral("/mineupdatepage/email/") + txt("yxmail");
    // A first address needs no question; replacing one jumps only from the dialog's confirm
    // callback.
    if (user->email.isEmpty())
        return GoSplitRouters::instance()->prepJumpRoute(route);
    UiUtils::instance()->showDialog(UiUtils::paragraph({{txt("nybdgh"), 14, StyleTheme::gray153Color()}}), txt("quxao"),
                                    std::function<void()>([route] { GoSplitRouters::instance()->prepJumpRoute(route); }),
                                    txt("quren"));
}

void MineSetState::clearCache()
{
    if (m_clearing)
        return;
    reqClearCached(UiUtils::instance(), [](const ApiReply &) {});
    m_clearing = true;
    // The clearing property shares this signal with cacheSize, so the flag must be set before it
    // is emitted.
    emit cacheSizeChanged();
    // Emptying and shrinking a large file takes a while: off the interface thread.
    const QPointer<MineSetState> self(this);
    auto job = QtConcurrent::run(WorkerPool::instance(), [] {
        if (KvBox *box = AppGlobal::imageCacheBox.get()) {
            // Clearing comes first: compacting a box that is still full would have nothing of it
            // to give back.
            box->clear();
            box->compact();
        }
    });
    // Owned by UiUtils rather than the page, so the finish step still runs after the page has
    // gone.
    auto *watcher = new QFutureWatcher<void>(UiUtils::instance());
    connect(watcher, &QFutureWatcher<void>::finished, UiUtils::instance(), [self, watcher] {
        watcher->deleteLater();
        // Pictures kept in memory would otherwise come back without a fetch.
        ImageRequestAsync::forgetRecent();
        UiUtils::instance()->showText(txt("qhcg"));
        if (!self)
            return;
        // Reset before measureCache, whose signal then reports both the new size and the end of
        // clearing.
        self->m_clearing = false;
        self->measureCache();
    });
    // Set last, after the connection, so that the finish of a very quick job is not missed.
    watcher->setFuture(job);
}

void MineSetState::checkVersion()
{
    const auto &config = BaseStore::instance().config();
    // With no version from the server "100" stands in. Against an own version of "1.2.0" that
    // counts as newer, but showUpdateAlert then returns for want of a versionMsg, so nothing is
    // shown.
    const QString latest = config && config->versionMsg ? config->versionMsg->version : QStringLiteral("100");
    const std::optional<bool> due = updateDue(latest, version());
    if (!due)
        return;
    if (*due)
        showUpdateAlert();
    else
        UiUtils::instance()->showText(QStringLiteral("您当前已是最新版本"));
}

void MineSetState::showUpdateAlert()
{
    const auto &config = BaseStore::instance().config();
    if (!config || !config->versionMsg)
        return;
    // A copy, because the alert's callback runs later, when the store may hold another config.
    const VersionModel version = *config->versionMsg;
    const QString site = config->config ? config->config->officeSite : QString();
    // Tips are one text with "#" between the lines: "a#b" gives two lines, and an empty text gives
    // one empty line.
    UpdateSysAlert::views().update(version, version.must == 1, version.tips.split(QLatin1Char('#')),
                                   [version, site](const QString &action) {
                                       if (action == QLatin1String("update"))
                                           UiUtils::instance()->openURL(version.apk);
                                       else if (action == QLatin1String("site"))
                                           UiUtils::instance()->openURL(site);
                                   });
}

// Runs in a fixed order: the clear request, forgetting the token, reloading the user, then closing
// and announcing. The reload must follow the forgetting, so that it no longer asks as the old
// account.
void MineSetState::logout()
{
    if (m_loggingOut)
        return;
    m_loggingOut = true;
    UiUtils *utils = UiUtils::instance();
    utils->startGif(txt("tuichz"));
    const QPointer<MineSetState> self(this);
    reqClearCached(utils, [self, utils](const ApiReply &) {
        // The token goes whatever the server said: an expired login must still end.
        AppGlobal::forgetToken();
        reqUserInfo(utils, [self, utils](const ApiReply &reply) {
            // Without an answer the old account's name and balance must not stay on screen.
            if (!reply || !reply->ok())
                BaseStore::instance().setUser(UserModel{});
            utils->closeAllOverlays();
            if (self) {
                self->m_loggingOut = false;
                // Called directly because the token was dropped outside the store; if a store
                // change has already brought the flag up to date, this does nothing.
                self->updateLoggedIn();
                emit self->finishRequested();
            }
            // Outside the page check, so the other pages hear of the log-out even when this one
            // has gone.
            AccountSession::announce(QStringLiteral("logout"));
        });
    });
}
