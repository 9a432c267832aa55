#pragma once

#include "app/startup_alerts.h"

// The start-up alerts as overlay views (ActivityAlert.qml, UpdateAlert.qml, AnnounceAlert.qml):
// the view side of StartupAlerts.
namespace UpdateSysAlert {
StartupAlerts::Views views();
}
