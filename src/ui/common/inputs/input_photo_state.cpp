/*
 * Adds attachments to the text bar and decides when a send may leave. Pictures upload inside
 * m_attachments, whose uploadEnded signal releases or drops a held send; a video uploads through
 * its own XFileUploadState and joins the list only once stored. A send asks readyToSend() first,
 * then takes its list from sendAttachmentsJson(), which also marks what clearSent() removes after
 * success.
 */
#include "common/inputs/input_photo_state.h"

#include "app/utils.h"
#include "common/inputs/xfile_upload_state.h"
#include "common/picture_upload.h"
#include "common/ui_utils.h"
#include "upload/upload_limits.h"

namespace {
// What a failed upload tells the user: the server's reason, else "failed".
void showFailure(const QVariantMap &answer)
{
    const QString msg = answer.value(QStringLiteral("msg")).toString();
    UiUtils::instance()->showText(msg.isEmpty() ? QStringLiteral("failed") : msg);
}

void showFailedPicture()
{
    UiUtils::instance()->showText(Utils::txt(QStringLiteral("tpscsb")));
}
} // namespace

InputPhotoState::InputPhotoState(QObject *parent)
    : InputBarState(parent)
{
    connect(&m_attachments, &PhotoAttachments::changed, this, &InputPhotoState::attachmentsChanged);
    connect(&m_attachments, &PhotoAttachments::uploadEnded, this, &InputPhotoState::uploadEnded);
    // Leaving the bar (or picking another attachment) takes back a send still waiting: nothing
    // goes out behind the user's back.
    connect(this, &InputBarState::openChanged, this, [this] {
        if (!open())
            setSendHeld(false);
    });
}

void InputPhotoState::setPictureMode(bool pictures)
{
    if (m_pictureMode == pictures)
        return;
    m_pictureMode = pictures;
    setSendHeld(false);
    m_attachments.clear();
    // clear() is silent on an empty list, yet the mode, maxCount and canAdd also notify through
    // this signal, so it is emitted here regardless.
    emit attachmentsChanged();
}

QString InputPhotoState::attachmentsJson() const
{
    return m_attachments.recordsJson();
}

QString InputPhotoState::sendAttachmentsJson(bool carried)
{
    // Marking happens on sends without attachments too: it then forgets earlier marks, so
    // clearSent() removes nothing.
    m_attachments.markSent(carried);
    return carried ? attachmentsJson() : QStringLiteral("[]");
}

void InputPhotoState::removeAttachment(int index)
{
    // The held send was meant for the list as it stood, so changing the list withdraws it.
    setSendHeld(false);
    m_attachments.remove(index);
}

void InputPhotoState::retryAttachment(int index)
{
    m_attachments.retry(index);
}

bool InputPhotoState::readyToSend(bool carried)
{
    if (sending())
        return false;
    // Failure is checked before uploading: with one picture failed and another still on its way,
    // the send is refused at once rather than held for an upload that cannot complete the set.
    if (carried && m_attachments.failed()) {
        setSendHeld(false);
        showFailedPicture();
        return false;
    }
    const bool wait = carried && m_attachments.uploading();
    setSendHeld(wait);
    return !wait;
}

void InputPhotoState::setSendHeld(bool held)
{
    if (m_sendHeld == held)
        return;
    m_sendHeld = held;
    emit sendHeldChanged();
}

void InputPhotoState::uploadEnded(bool stored, const QString &reason)
{
    // With no send held, a failure shows the upload's own reason and a success needs no word.
    if (!m_sendHeld) {
        if (!stored)
            UiUtils::instance()->showText(reason);
        return;
    }
    if (!stored) {
        // The held send must not leave without this picture.
        setSendHeld(false);
        // Of two pictures still uploading under a held send, the first to finish leaves the hold
        // in place; the second finds nothing uploading, drops the hold and then announces that the
        // send is ready.
        showFailedPicture();
    } else if (!m_attachments.uploading()) {
        setSendHeld(false);
        emit heldSendReady();
    }
}

void InputPhotoState::addPicture(const QString &picked)
{
    // Picture mode allows three entries, failed ones included, so a failed picture keeps its place
    // until it is removed.
    if (!m_pictureMode || !canAdd())
        return;
    const auto file = PictureUpload::picked(picked);
    if (!file)
        return;
    m_attachments.addPicture(*file);
    emit reopenRequested();
}

void InputPhotoState::addVideo(const QString &picked)
{
    const QString path = SelectedFile::localPath(picked);
    // One video upload at a time: a pick made while another runs is ignored.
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
    // Both connections are made before start(), so that no signal from the upload is missed.
    connect(upload, &XFileUploadState::completed, this, &InputPhotoState::videoCompleted);
    // Cancelled from the overlay: the transfer stops, nothing is attached, the next pick may start.
    connect(upload, &XFileUploadState::runningChanged, this, [this, upload] {
        // The comparison makes sure that only the current upload clears the pointer and is
        // deleted.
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
    // An empty answer carries no reason to show, so it ends here without a notice.
    if (answer.isEmpty())
        return;
    if (answer.value(QStringLiteral("code")).toInt() != 1) {
        showFailure(answer);
        return;
    }
    // A switch to pictures while the upload ran, or a full list, leaves no room for it.
    if (m_pictureMode || !canAdd())
        return;
    // On success "msg" holds the stored video's address rather than a message. The video's real
    // size is not read: every video goes with 1600 × 900 and an empty cover.
    m_attachments.addVideo({{QStringLiteral("media_url"), answer.value(QStringLiteral("msg")).toString()},
                            {QStringLiteral("cover"), QString()},
                            {QStringLiteral("thumb_width"), 1600},
                            {QStringLiteral("thumb_height"), 900},
                            {QStringLiteral("type"), 2}});
    emit reopenRequested();
}

void InputPhotoState::clearSent()
{
    // Called by finishSend() after a successful send.
    m_attachments.removeSent();
}
