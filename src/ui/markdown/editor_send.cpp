/*
 * Runs an editor page's requests under the loading toast and hands the outcome back through
 * callbacks. Each answer first closes the window's overlays, then checks a weak pointer to the
 * page, so a page destroyed meanwhile is never called. For a living page, settled comes before the
 * reply is looked at, so it can release the page's state on a refusal too.
 */
#include "markdown/editor_send.h"

#include "app/utils.h"
#include "common/picture_upload.h"
#include "common/ui_utils.h"
#include "upload/upload_limits.h"

#include <QPointer>
#include <QRegularExpression>

void EditorSend::send(QObject *page, const Call &call, std::function<void()> settled,
                      std::function<void(const ResponseModel &reply)> succeeded)
{
    UiUtils *utils = UiUtils::instance();
    utils->startGif(Utils::txt(QStringLiteral("jzz")));
    // The callback may outlive the page; QPointer turns null when the page is destroyed.
    QPointer<QObject> alive(page);
    // The toast belongs to the window, so the answer is awaited even after the page is gone.
    call(utils, [utils, alive, settled = std::move(settled), succeeded = std::move(succeeded)](const ApiReply &reply) {
        utils->closeAllOverlays();
        if (!alive)
            return;
        settled();
        if (!reply || !reply->ok())
            return utils->showText(reply ? reply->msg : QString());
        succeeded(*reply);
    });
}

QString EditorSend::previewHtml(const ResponseModel &reply)
{
    // Matches the two spellings <br> and </br>: "a<br>b</br>c" becomes "abc".
    static const QRegularExpression lineBreaks(QStringLiteral("</?br>"));
    return reply.data.toString().remove(lineBreaks);
}

void EditorSend::uploadPicture(QObject *page, const QString &picked, std::function<void(const QString &stored)> done)
{
    QPointer<QObject> alive(page);
    PictureUpload::start(picked, [alive, done = std::move(done)](const QString &stored) {
        UiUtils::instance()->closeAllOverlays();
        if (alive)
            done(stored);
    });
}

QString EditorSend::pictureName(const QString &picked)
{
    return SelectedFile::fromPath(SelectedFile::localPath(picked)).name;
}
