/*
 * Takes a picked picture up in steps: picked() turns the address into a checked file, upload()
 * posts it and reduces the server's answer to a flag and a text, and start() joins the two under a
 * toast.
 */
#include "common/picture_upload.h"

#include "app/utils.h"
#include "common/ui_utils.h"
#include "upload/network_http_upload.h"
#include "upload/upload_limits.h"

std::optional<SelectedFile> PictureUpload::picked(const QString &picked)
{
    const QString path = SelectedFile::localPath(picked);
    if (path.isEmpty())
        return std::nullopt;
    const SelectedFile file = SelectedFile::fromPath(path);
    if (Utils::pngLimitSize(file))
        return std::nullopt;
    return file;
}

void PictureUpload::upload(const SelectedFile &file, QObject *context, Done done)
{
    NetworkHttp::xfileUploadImage(file, context, [done = std::move(done)](const std::optional<QJsonObject> &answer) {
        // A missing answer becomes an empty map, whose code reads as 0 and whose msg is empty, so
        // it ends as "failed". With code 1, msg holds the stored path.
        const QVariantMap upload = answer ? answer->toVariantMap() : QVariantMap();
        const QString msg = upload.value(QStringLiteral("msg")).toString();
        if (upload.value(QStringLiteral("code")).toInt() == 1)
            return done(true, msg);
        done(false, msg.isEmpty() ? QStringLiteral("failed") : msg);
    });
}

void PictureUpload::start(const QString &picked, std::function<void(const QString &stored)> stored)
{
    // Qualified because the parameter hides the function of the same name.
    const auto file = PictureUpload::picked(picked);
    if (!file)
        return;
    UiUtils *utils = UiUtils::instance();
    utils->startGif(Utils::txt(QStringLiteral("scz")));
    // The toast belongs to the window: it is closed even when the page went away meanwhile.
    upload(*file, utils, [utils, stored = std::move(stored)](bool kept, const QString &pathOrReason) {
        if (kept)
            return stored(pathOrReason);
        // Closing comes first, or it would take the reason text away as well.
        utils->closeAllOverlays();
        utils->showText(pathOrReason);
    });
}
