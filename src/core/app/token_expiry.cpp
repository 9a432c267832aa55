#include "app/token_expiry.h"

#include "app/app_global.h"
#include "routes/app_router.h"
#include "api/request_api.h"
#include "store/util_eventbus.h"

namespace {
struct State
{
    TokenExpiry::Presenter presenter;
    bool asking = false;          // a dialog is open or its confirmation is under way
    bool starting = false;
    bool loginAfterStart = false;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void TokenExpiry::setPresenter(Presenter p)
{
    state().presenter = std::move(p);
}

void TokenExpiry::check(const QJsonObject &answer)
{
    if (answer.value(QStringLiteral("msg")).toString() != message)
        return;
    State &s = state();
    if (s.starting) {
        AppGlobal::forgetToken();
        s.loginAfterStart = true;
        return;
    }
    if (!AppGlobal::appContext || !s.presenter || s.asking)
        return;
    s.asking = true;
    s.presenter([](bool confirmed) {
        if (confirmed)
            confirm();
        else
            state().asking = false;
    });
}

void TokenExpiry::confirm()
{
    state().asking = true;
    AppGlobal::forgetToken();
    // The confirmation finishes even when the window that asked is gone: it only touches the
    // store, the bus and the router.
    reqUserInfo(nullptr, [](const ApiReply &) {
        state().asking = false;
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("logout")));
        if (AppGlobal::router)
            AppGlobal::router->go(QStringLiteral("/mineloginpage"));
    });
}

void TokenExpiry::beginStart()
{
    state().starting = true;
}

bool TokenExpiry::endStart()
{
    State &s = state();
    s.starting = false;
    return std::exchange(s.loginAfterStart, false);
}

void TokenExpiry::reset()
{
    State &s = state();
    s.asking = false;
    s.starting = false;
    s.loginAfterStart = false;
}
