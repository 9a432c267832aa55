#include "common/inputs/input_photo_state.h"

#include "app/app_global.h"
#include "app/utils.h"
#include "common/inputs/xfile_upload_state.h"
#include "common/ui_utils.h"
#include "upload/network_http_upload.h"
#include "upload/upload_limits.h"

#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
// What a failed upload tells the user: the server's reason, else "failed".
void showFailure(const QVariantMap &answer)
{
    const QString msg = answer.value(QStringLiteral("msg")).toString();
    UiUtils::instance()->showText(msg.isEmpty() ? QStringLiteral("failed") : msg);
}
} // namespace

InputPhotoState::InputPhotoState(QObject *parent)
    : InputBarState(parent)
{
}

void InputPhotoState::setPictureMode(bool pictures)
{
    if (m_pictureMode == pictures)
        return;
    m_pictureMode = pictures;
    m_attachments.clear();
    emit attachmentsChanged();
}

QString InputPhotoState::attachmentsJson() const
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(m_attachments)).toJson(QJsonDocument::Compact));
}

QString InputPhotoState::sendAttachmentsJson(bool carried)
{
    m_attachmentsSent = carried;
    return carried ? attachmentsJson() : QStringLiteral("[]");
}

void InputPhotoState::removeAttachment(int index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    m_attachments.removeAt(index);
    emit attachmentsChanged();
}

void InputPhotoState::append(const QVariantMap &attachment)
{
    // A mode switch while the upload ran, or a full list, leaves no room for it.
    const bool picture = attachment.value(QStringLiteral("type")).toInt() == 1;
    if (picture != m_pictureMode || !canAdd())
        return;
    m_attachments.append(attachment);
    emit attachmentsChanged();
    emit reopenRequested();
}

void InputPhotoState::addPicture(const QString &picked)
{
    const QString path = SelectedFile::localPath(picked);
    if (path.isEmpty())
        return;
    const SelectedFile file = SelectedFile::fromPath(path);
    if (Utils::pngLimitSize(file))
        return;
    UiUtils::instance()->startGif(Utils::txt(QStringLiteral("scz")));
    // The overlay closes however the upload ends, even when the bar has gone meanwhile.
    const QPointer<InputPhotoState> self(this);
    NetworkHttp::xfileUploadImage(file, UiUtils::instance(), [self, path](const std::optional<QJsonObject> &answer) {
        UiUtils::instance()->closeAllOverlays();
        if (!self)
            return;
        const QVariantMap map = answer ? answer->toVariantMap() : QVariantMap();
        if (map.value(QStringLiteral("code")).toInt() != 1) {
            showFailure(map);
            return;
        }
        const QString stored = map.value(QStringLiteral("msg")).toString();
        QSize size = QImageReader(path).size();
        if (!size.isValid() || size.isEmpty())
            size = QSize(100, 100);
        self->append({{QStringLiteral("media_url"), stored},
                {QStringLiteral("cover"), AppGlobal::imgBase + stored},
                {QStringLiteral("thumb_width"), size.width()},
                {QStringLiteral("thumb_height"), size.height()},
                {QStringLiteral("type"), 1}});
    });
}

void InputPhotoState::addVideo(const QString &picked)
{
    const QString path = SelectedFile::localPath(picked);
    if (path.isEmpty() || m_videoUpload)
        return;
    const SelectedFile file = SelectedFile::fromPath(path);
    if (Utils::videoLimitSize(file))
        return;
    if (!Utils::isVideoKind(file)) {
        UiUtils::instance()->showText(Utils::txt(QStringLiteral("qxzmpf")));
        return;
    }
    auto *upload = new XFileUploadState(this);
    m_videoUpload = upload;
    emit videoUploadChanged();
    connect(upload, &XFileUploadState::completed, this, &InputPhotoState::videoCompleted);
    // Cancelled from the overlay: the transfer stops, nothing is attached, the next pick may start.
    connect(upload, &XFileUploadState::runningChanged, this, [this, upload] {
        if (!upload->running() && m_videoUpload == upload) {
            m_videoUpload = nullptr;
            emit videoUploadChanged();
            upload->deleteLater();
        }
    });
    UiUtils::instance()->showOverlay({{QStringLiteral("kind"), QStringLiteral("upload")},
                                      {QStringLiteral("task"), QVariant::fromValue<QObject *>(upload)}},
                                     [](const QString &) {});
    upload->start(path);
}

void InputPhotoState::videoCompleted(const QVariantMap &answer)
{
    UiUtils::instance()->closeAllOverlays();
    if (answer.isEmpty())
        return;
    if (answer.value(QStringLiteral("code")).toInt() != 1) {
        showFailure(answer);
        return;
    }
    append({{QStringLiteral("media_url"), answer.value(QStringLiteral("msg")).toString()},
            {QStringLiteral("cover"), QString()},
            {QStringLiteral("thumb_width"), 1600},
            {QStringLiteral("thumb_height"), 900},
            {QStringLiteral("type"), 2}});
}

void InputPhotoState::clearSent()
{
    if (m_attachments.isEmpty() || !m_attachmentsSent)
        return;
    m_attachments.clear();
    emit attachmentsChanged();
}
