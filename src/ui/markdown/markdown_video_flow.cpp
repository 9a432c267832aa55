/*
 * Takes a video insertion from the request for an upload target to the two addresses the dialog
 * needs. begin() must have succeeded before uploadVideo(), because the target it stores supplies
 * both the upload address and the video's later public address. Each finished step emits
 * dialogRequested(), so the view reopens one dialog that reads the current cover and video.
 * Failures show a text instead.
 */
#include "markdown/markdown_video_flow.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "common/inputs/xfile_upload_state.h"
#include "common/ui_utils.h"
#include "upload/selected_file.h"
#include "upload/upload_limits.h"

#include <QPointer>

MarkDownVideoFlow::MarkDownVideoFlow(QObject *parent)
    : QObject(parent)
{
}

void MarkDownVideoFlow::setVideoMode(bool on)
{
    if (on == m_videoMode)
        return;
    m_videoMode = on;
    emit videoModeChanged();
}

void MarkDownVideoFlow::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

QString MarkDownVideoFlow::videoHint() const
{
    // With the limit at 500, a text saying "100 MB" reads "500 MB".
    return Utils::txt(QStringLiteral("qxzbmbv")).replace(QStringLiteral("100"), QString::number(videoLimitMb));
}

void MarkDownVideoFlow::begin()
{
    // A second tap while the target is awaited would clear the addresses and ask again.
    if (m_loading)
        return;
    // Cleared before the request, so a new insertion never shows the previous one's cover or
    // video.
    m_cover.clear();
    m_video.clear();
    emit addressesChanged();
    setLoading(true);
    reqR2Info(this, [this](const ApiReply &reply) {
        setLoading(false);
        if (!reply || !reply->ok())
            return UiUtils::instance()->showText(reply ? reply->msg : QString());
        m_uploadInfo = reply->data.isObject() ? reply->data.toObject().toVariantMap() : QVariantMap();
        emit dialogRequested();
    });
}

void MarkDownVideoFlow::setCoverAddress(const QString &address)
{
    m_cover = address;
    emit addressesChanged();
    emit dialogRequested();
}

void MarkDownVideoFlow::pickCancelled()
{
    if (m_videoMode)
        emit dialogRequested();
}

void MarkDownVideoFlow::uploadVideo(const QString &picked)
{
    const QString path = SelectedFile::localPath(picked);
    if (path.isEmpty())
        return pickCancelled();
    // One upload at a time: m_upload stays set until the finished task has been deleted.
    if (m_upload)
        return;
    // Both checks come before the task is made, so a refused file leaves m_upload null and another
    // can be picked at once.
    const SelectedFile file = SelectedFile::fromPath(path);
    if (Utils::videoLimitSize(file, videoLimitMb))
        return;
    if (!Utils::isVideoKind(file))
        return UiUtils::instance()->showText(Utils::txt(QStringLiteral("qxzmpf")));
    auto *upload = new XFileUploadState(this);
    m_upload = upload;
    // Connected before start(), so that no signal of the upload is missed.
    connect(upload, &XFileUploadState::completed, this, &MarkDownVideoFlow::videoCompleted);
    // Cancelled from the overlay (or done): the next pick may start.
    connect(upload, &XFileUploadState::runningChanged, this, [upload] {
        // The task is still emitting this signal, so it is deleted later, from the event loop;
        // m_upload, a QPointer, then turns null by itself.
        if (!upload->running())
            upload->deleteLater();
    });
    UiUtils::instance()->showOverlay({{QStringLiteral("kind"), QStringLiteral("upload")},
                                      {QStringLiteral("task"), QVariant::fromValue<QObject *>(upload)}},
                                     [](const QString &) {});
    upload->start(path, m_uploadInfo.value(QStringLiteral("uploadUrl")).toString(),
                  m_uploadInfo.value(QStringLiteral("UploadName")).toString());
}

void MarkDownVideoFlow::videoCompleted(const QVariantMap &answer)
{
    UiUtils::instance()->closeAllOverlays();
    const int code = answer.value(QStringLiteral("code")).toInt();
    // Both 1 and 200 mean success. An answer without a code reads as 0 and so counts as a failure.
    if (code != 1 && code != 200) {
        const QString msg = answer.value(QStringLiteral("msg")).toString();
        return UiUtils::instance()->showText(msg.isEmpty() ? QStringLiteral("failed") : msg);
    }
    // The address comes from the target stored by begin(), not from the upload's answer.
    m_video = m_uploadInfo.value(QStringLiteral("publicUrl")).toString();
    emit addressesChanged();
    emit dialogRequested();
}
