/*
 * Builds the set of functions through which the start-up alerts reach the screen, the router and
 * the server. The update, activity and announce functions each describe an overlay as a map whose
 * "kind" tells them apart, and turn the action text that comes back into the caller's own
 * callback. The others pass an address, a route or an advert click straight on.
 */
#include "common/alerts/update_sys_alert.h"

#include "common/go_split_routers.h"
#include "api/request_api.h"
#include "common/ui_utils.h"

// None of these functions captures anything: each looks up its singleton when it is called, so the
// returned struct can outlive this call.
StartupAlerts::Views UpdateSysAlert::views()
{
    StartupAlerts::Views v;
    v.update = [](const VersionModel &version, bool compulsory, const QStringList &tips,
                  std::function<void(const QString &)> onAction) {
        UiUtils::instance()->showOverlay({{QStringLiteral("kind"), QStringLiteral("update")},
                                          {QStringLiteral("compulsory"), compulsory},
                                          {QStringLiteral("tips"), tips},
                                          {QStringLiteral("version"), version.version}},
                                         std::move(onAction));
    };
    // The action text becomes a bool: "tap" gives onClose(true), and any other action gives
    // onClose(false).
    v.activity = [](const AlertAdsModel &advert, std::function<void(bool)> onClose) {
        UiUtils::instance()->showOverlay({{QStringLiteral("kind"), QStringLiteral("activity")},
                                          {QStringLiteral("image"), advert.imgUrl},
                                          {QStringLiteral("width"), advert.width},
                                          {QStringLiteral("height"), advert.height}},
                                         [onClose](const QString &action) { onClose(action == QLatin1String("tap")); });
    };
    v.announce = [](const QStringList &lines, std::function<void()> onClose) {
        UiUtils::instance()->showOverlay({{QStringLiteral("kind"), QStringLiteral("announce")},
                                          {QStringLiteral("lines"), lines}},
                                         [onClose](const QString &) { onClose(); });
    };
    v.openUrl = [](const QString &address) { UiUtils::instance()->openURL(address); };
    v.jump = [](const QString &route) { GoSplitRouters::instance()->prepJumpRoute(route); };
    // The reply handler is empty, so a click that fails to be counted goes unnoticed by the user.
    v.reportClick = [](qint64 id, qint64 type) {
        reqAdClickCount(QVariant(id), QVariant(type), UiUtils::instance(), [](const ApiReply &) {});
    };
    return v;
}
