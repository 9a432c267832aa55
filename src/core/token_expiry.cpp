/*
 * Compares an answer's message with the expiry text and passes confirm to the installed presenter,
 * which decides when to run it. confirm then drops the token and ends at the login page.
 */
#include "token_expiry.h"

#include "app_global.h"
#include "app_router.h"
#include "request_api.h"
#include "util_eventbus.h"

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
    // Without a presenter the expiry passes silently.
    if (presenter())
        presenter()(&TokenExpiry::confirm);
}

void TokenExpiry::confirm()
{
    AppGlobal::token.clear();
    if (AppGlobal::appBox)
        AppGlobal::appBox->remove(BoxKeys::token);
    // Logout and navigation wait for this reply, whatever it holds.
    reqUserInfo(AppGlobal::appContext, [](const ApiReply &) {
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("logout")));
        if (AppGlobal::router)
            AppGlobal::router->go(QStringLiteral("/mineloginpage"));
    });
}
