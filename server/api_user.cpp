#include "api_request.h"
#include "users.h"

namespace {

// The user of a valid token, or the device's guest.
ApiAnswer userInfo(ApiRequest &request)
{
    std::optional<qint64> id = request.userId;
    if (!id)
        id = Users::guestFor(request.db, request.oauthId, request.text(QStringLiteral("oauth_type")));
    if (!id)
        return ApiAnswer::refuse(QStringLiteral("缺少设备标识"));
    return ApiAnswer::ok(Users::userJson(request.db, *id));
}

} // namespace

void registerUserApi(ApiRegistry &registry)
{
    registry.add(QStringLiteral("/api/user/userInfo"), {userInfo});
}
