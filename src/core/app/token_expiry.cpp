#include "app/token_expiry.h"

#include "app/app_global.h"
#include "routes/app_router.h"
#include "api/request_api.h"
#include "store/util_eventbus.h"

namespace {
TokenExpiry::Presenter &presenter()
{
    static TokenExpiry::Presenter p;
    return p;
}
} // namespace

void TokenExpiry::setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

void TokenExpiry::check(const QJsonObject &answer)
{
    if (answer.value(QStringLiteral("msg")).toString() != message || !AppGlobal::appContext)
        return;
    if (presenter())
        presenter()(&TokenExpiry::confirm);
}

void TokenExpiry::confirm()
{
    AppGlobal::token.clear();
    if (AppGlobal::appBox)
        AppGlobal::appBox->remove(BoxKeys::token);
    reqUserInfo(AppGlobal::appContext, [](const ApiReply &) {
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("logout")));
        if (AppGlobal::router)
            AppGlobal::router->go(QStringLiteral("/mineloginpage"));
    });
}
