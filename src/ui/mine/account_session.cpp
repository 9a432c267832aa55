/*
 * Fires two events in turn, first the given name and then "rightBanner".
 */
#include "mine/account_session.h"

#include "store/util_eventbus.h"

void AccountSession::announce(const QString &name)
{
    UtilEventbus::instance().fire(EventbusClass(name));
    UtilEventbus::instance().fire(EventbusClass(QStringLiteral("rightBanner")));
}
