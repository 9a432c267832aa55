#pragma once

#include "store/kv_box.h"
#include "net/param_map.h"

// The application-info map that travels, ahead of the token, inside every request.
namespace AppInfo {
// The shape used where the platform has no device identifier to offer (Linux among them):
// "oauth_id", "bundleId", "version", "oauth_type", "language", "via". The identifier is made
// once and kept in the main box, so a guest stays the same device across starts.
ParamMap fallbackShape(KvBox &appBox);
// The four-entry shape of platforms that report a device identifier.
ParamMap deviceShape(const QString &deviceId, const QString &bundleId, const QString &version,
                     const QString &oauthType);
// The platform's device identifier and type, when it has one (macOS, Windows).
struct Device
{
    QString id;
    QString oauthType;
};
std::optional<Device> platformDevice();
} // namespace AppInfo
