#include "common/picture_upload.h"

#include "app/utils.h"
#include "common/ui_utils.h"
#include "upload/network_http_upload.h"
#include "upload/upload_limits.h"


void PictureUpload::start(const QString &picked, std::function<void(const QString &stored)> stored)
{
    const QString path = SelectedFile::localPath(picked);
    if (path.isEmpty())
        return;
    const SelectedFile file = SelectedFile::fromPath(path);
    if (Utils::pngLimitSize(file))
        return;
    UiUtils *utils = UiUtils::instance();
    utils->startGif(Utils::txt(QStringLiteral("scz")));
    // The toast belongs to the window: it is closed even when the page went away meanwhile.
    NetworkHttp::xfileUploadImage(file, utils, [utils, stored](const std::optional<QJsonObject> &answer) {
        const QVariantMap upload = answer ? answer->toVariantMap() : QVariantMap();
        const QString msg = upload.value(QStringLiteral("msg")).toString();
        if (upload.value(QStringLiteral("code")).toInt() != 1) {
            utils->closeAllOverlays();
            return utils->showText(msg.isEmpty() ? QStringLiteral("failed") : msg);
        }
        stored(msg);
    });
}
