#include "shell/index_state.h"

#include "app/app_global.h"
#include "store/base_store.h"
#include "app/first_fetches.h"
#include "app/token_expiry.h"
#include "common/go_split_routers.h"
#include "media/image_request_async.h"
#include "api/request_api.h"
#include "app/startup_alerts.h"
#include "common/ui_utils.h"
#include "common/alerts/update_sys_alert.h"
#include "app/worker_pool.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

IndexState::IndexState(QObject *parent)
    : QObject(parent)
{
}

void IndexState::start()
{
    TokenExpiry::beginStart();
    // The cache check reads and may rewrite a large file: off the interface thread.
    QtConcurrent::run(WorkerPool::instance(), [] {
        if (AppGlobal::imageCacheBox)
            FirstFetches::checkImageCache(*AppGlobal::imageCacheBox);
    });
    fetchConfig();
}

void IndexState::fetchConfig()
{
    reqConfig(this, [this](const ApiReply &config) {
        if (!config || !config->ok() || !BaseStore::instance().config()) {
            m_error = true;
            emit changed();
            return;
        }
        if (AppGlobal::appBox)
            FirstFetches::storeForNextStart(*AppGlobal::appBox, *BaseStore::instance().config());
        prefetchAdvert();
        fetchUser(true);
    });
}

void IndexState::fetchUser(bool mayStartAsGuest)
{
    reqUserInfo(this, [this, mayStartAsGuest](const ApiReply &user) {
        // A stored login that has ended: the answer step forgot its token, so the start goes on
        // as a guest, and the login page follows once the shell stands.
        if (user && user->msg == TokenExpiry::message && mayStartAsGuest)
            return fetchUser(false);
        m_loading = false;
        m_error = false;
        if (!user || !user->ok()) {
            m_error = true;
            UiUtils::instance()->showText(UiUtils::instance()->txt(QStringLiteral("hqsbcs")));
        } else {
            if (TokenExpiry::endStart())
                GoSplitRouters::instance()->addPendingRoute(QStringLiteral("/mineloginpage"));
            // An invitation is bound to an account; a guest has none to bind it to.
            const auto code = FirstFetches::invitationCode(QGuiApplication::clipboard()->text());
            if (code && !BaseStore::instance().isGuest())
                reqInvitation(*code, this, [](const ApiReply &) {});
            StartupAlerts::run(*BaseStore::instance().config(), AppGlobal::appinfo.value(QStringLiteral("version")).toString(),
                               UpdateSysAlert::views());
        }
        emit changed();
    });
}

void IndexState::prefetchAdvert()
{
    const auto &ads = BaseStore::instance().config()->ads;
    if (!ads) {
        if (AppGlobal::appBox)
            AppGlobal::appBox->remove(BoxKeys::adsMap);
        return;
    }
    const QVariantMap stored = FirstFetches::advertForNextStart(*ads);
    ImageRequestAsync::getImageRequest(ads->imgUrl, this, [stored](const ImageResult &result) {
        if (result.bytes && AppGlobal::appBox)
            AppGlobal::appBox->put(BoxKeys::adsMap, stored);
    });
}
