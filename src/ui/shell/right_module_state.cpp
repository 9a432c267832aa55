/*
 * Decides what the compose block does and holds the contact groups and a redraw counter for the
 * view. composeOutcome() only names the outcome, from the login, the tab and the user's
 * permission, and compose() acts on that name. start() sets up the event listener and the contact
 * fetch; results of both reach the view through changed().
 */
#include "shell/right_module_state.h"

#include "store/base_store.h"
#include "common/go_split_routers.h"
#include "api/request_api.h"
#include "common/ui_utils.h"
#include "store/util_eventbus.h"

#include <QJsonArray>
#include <QJsonObject>

RightModuleState::RightModuleState(QObject *parent)
    : QObject(parent)
{
}

void RightModuleState::setCommunityTab(bool community)
{
    if (m_communityTab == community)
        return;
    m_communityTab = community;
    emit changed();
}

void RightModuleState::start()
{
    UtilEventbus::instance().listen(this, [this](const EventbusClass &event) {
        if (event.name() == QLatin1String("rightBanner")) {
            // A counter rather than a flag, so two events in a row still give the view two
            // different values.
            ++m_redraws;
            emit changed();
        }
    });
    reqContactList(this, [this](const ApiReply &reply) {
        if (!reply || !reply->ok()) {
            // With no answer at all there is no message to pass on, so the text is empty.
            UiUtils::instance()->showText(reply ? reply->msg : QString());
        } else {
            // The groups are the "data" list under "office_contact".
            m_groups = reply->data.toObject()
                           .value(QStringLiteral("office_contact"))
                           .toObject()
                           .value(QStringLiteral("data"))
                           .toArray()
                           .toVariantList();
        }
        // Loading ends on failure too, with the groups left as they were.
        m_loading = false;
        emit changed();
    });
}

QString RightModuleState::composeOutcome() const
{
    if (BaseStore::instance().isGuest())
        return QStringLiteral("login");
    const auto &user = BaseStore::instance().user();
    // Tested before the permission, so a logged-in user on this tab needs none.
    if (m_communityTab)
        return QStringLiteral("communitypostpage");
    // Only the value 1 allows posting; a user record without createContent falls through to the
    // notice.
    if (user && user->createContent && user->createContent->allow == 1)
        return QStringLiteral("homeeditorpage");
    return QStringLiteral("notice");
}

void RightModuleState::compose()
{
    const QString outcome = composeOutcome();
    if (outcome == QLatin1String("login")) {
        UiUtils::instance()->showLoginPrompt();
    } else if (outcome == QLatin1String("notice")) {
        const auto &user = BaseStore::instance().user();
        UiUtils::instance()->showText(user && user->createContent ? user->createContent->msg : QString(),
                                      std::function<void()>(), 2);
    } else {
        // What remains doubles as a page name: "homeeditorpage" becomes the route
        // "/homeeditorpage". A new outcome that isn't a page needs its own branch above.
        GoSplitRouters::instance()->prepJumpRoute(QLatin1Char('/') + outcome);
    }
}
