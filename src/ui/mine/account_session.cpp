#include "mine/account_session.h"

#include "app/app_global.h"
#include "common/ui_utils.h"
#include "store/base_store.h"
#include "store/util_eventbus.h"

void AccountSession::announce(const QString &name)
{
    UtilEventbus::instance().fire(EventbusClass(name));
    UtilEventbus::instance().fire(EventbusClass(QStringLiteral("rightBanner")));
}

bool AccountSession::promptGuest()
{
    const auto &user = BaseStore::instance().user();
    if (user && !user->isGuest())
        return false;
    UiUtils::instance()->showLoginPrompt();
    return true;
}
