/*
 * Handles a login that the backend has declared over, from the answer that reveals it to the
 * reloaded guest user. check() filters answers and either asks through the presenter or, during a
 * start, only notes that a login is due; end() does the work once the dialog closes. All of them
 * share one State, whose flags keep a second dialog from opening.
 */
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

void TokenExpiry::check(const QJsonObject &answer, const QString &sentToken)
{
    if (answer.value(QStringLiteral("msg")).toString() != message || sentToken.isEmpty()
        || sentToken != AppGlobal::storedToken())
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
    // The flag is already set here, so an answer arriving while the presenter runs cannot open a
    // second dialog.
    s.presenter(end);
}

void TokenExpiry::end(bool toLogin)
{
    // Set again for callers that reach end() without check(), so no question opens while the user
    // is reloading.
    state().asking = true;
    AppGlobal::forgetToken();
    // The ending finishes even when the window that asked is gone: it only touches the store,
    // the bus and the router.
    reqUserInfo(nullptr, [toLogin](const ApiReply &) {
        // Cleared before the event fires, so the listeners already find the question closed.
        state().asking = false;
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("logout")));
        if (toLogin && AppGlobal::router)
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
    // Reads and clears the flag in one step, so a second call returns false.
    return std::exchange(s.loginAfterStart, false);
}

void TokenExpiry::reset()
{
    // The presenter stays in place; only the flags return to their initial values.
    State &s = state();
    s.asking = false;
    s.starting = false;
    s.loginAfterStart = false;
}
