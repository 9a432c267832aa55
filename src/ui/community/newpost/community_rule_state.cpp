/*
 * Serves the configured rules text, signals whenever the base store changes, and records and
 * announces the reader's confirmation.
 */
#include "community/newpost/community_rule_state.h"

#include "app/app_global.h"
#include "store/base_store.h"
#include "store/kv_box.h"
#include "store/util_eventbus.h"

CommunityRuleState::CommunityRuleState(QObject *parent)
    : QObject(parent)
{
    connect(&BaseStore::instance(), &BaseStore::changed, this, &CommunityRuleState::ruleChanged);
}

QString CommunityRuleState::rule() const
{
    const auto &config = BaseStore::instance().config();
    return config && config->config ? config->config->postRule : QString();
}

void CommunityRuleState::confirm()
{
    if (AppGlobal::appBox)
        AppGlobal::appBox->put(BoxKeys::readRule, 1);
    // Fired after the box is written, because the feeds answer by reading the value from it again.
    UtilEventbus::instance().fire(EventbusClass(BoxKeys::readRule));
}
