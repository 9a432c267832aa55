/*
 * Compares the login the upload settings came with to the stored token, and fetches the
 * configuration again when they differ.
 */
#include "upload/upload_settings.h"

#include "api/request_api.h"
#include "app/app_global.h"

bool UploadSettings::heldForLogin()
{
    return AppGlobal::uploadLogin == AppGlobal::storedToken();
}

void UploadSettings::whenReady(QObject *context, std::function<void()> then)
{
    if (heldForLogin())
        return then();
    reqConfig(context, [then = std::move(then)](const ApiReply &) { then(); });
}
