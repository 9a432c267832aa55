#pragma once

#include "common/inputs/input_bar_state.h"
#include "common/inputs/photo_attachments.h"
#include "common/inputs/xfile_upload_state.h"

#include <QPointer>
#include <QVariantList>


// The photo bar's state: the text bar's, plus the attachments (up to three pictures, or one
// video), their uploads and the mode that says which kind is being attached. A send never
// leaves without the pictures attached to it: while one still uploads the send is held and goes
// once all are up; while one has failed the send is refused with a notice.
class InputPhotoState : public InputBarState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pictureMode READ pictureMode WRITE setPictureMode NOTIFY attachmentsChanged)
    Q_PROPERTY(int maxCount READ maxCount NOTIFY attachmentsChanged)
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY attachmentsChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY attachmentsChanged)
    // A send waits for pictures still uploading.
    Q_PROPERTY(bool sendHeld READ sendHeld NOTIFY sendHeldChanged)
    // The video upload running now, which the progress overlay shows; null when none.
    Q_PROPERTY(XFileUploadState *videoUpload READ videoUpload NOTIFY videoUploadChanged)
public:
    explicit InputPhotoState(QObject *parent = nullptr);

    bool pictureMode() const { return m_pictureMode; }
    // Switching the kind empties the list; choosing the kind already chosen changes nothing.
    void setPictureMode(bool pictures);
    int maxCount() const { return m_pictureMode ? 3 : 1; }
    QVariantList attachments() const { return m_attachments.list(); }
    bool canAdd() const { return m_attachments.size() < maxCount(); }
    bool sendHeld() const { return m_sendHeld; }
    XFileUploadState *videoUpload() const { return m_videoUpload; }

    // The attachment list as the post-comment request sends it ("[]" when empty).
    Q_INVOKABLE QString attachmentsJson() const;
    // What a send carries: the list when attachments go with it, else "[]"; attachments that
    // did not go stay in the bar after the send.
    Q_INVOKABLE QString sendAttachmentsJson(bool carried);
    Q_INVOKABLE void removeAttachment(int index);
    // A failed picture's upload, once more.
    Q_INVOKABLE void retryAttachment(int index);

    // Whether a send (carrying the attachments or not) may leave now. Not while a send is on
    // its way; not while a carried picture has failed (the notice says so); and not while one
    // still uploads: the send is then held, and heldSendReady() says when they are all up.
    Q_INVOKABLE bool readyToSend(bool carried);

    // A picked picture (an empty path: the pick was cancelled, nothing happens): size check,
    // then into the strip, uploading at once.
    Q_INVOKABLE void addPicture(const QString &path);
    // A picked video: size and kind checks, then the upload under the progress overlay.
    Q_INVOKABLE void addVideo(const QString &path);

signals:
    void attachmentsChanged();
    void sendHeldChanged();
    void heldSendReady();
    void videoUploadChanged();
    // An attachment was added: the bar opens again with the focus.
    void reopenRequested();

protected:
    void clearSent() override;

private:
    void setSendHeld(bool held);
    void uploadEnded(bool stored, const QString &reason);
    void videoCompleted(const QVariantMap &answer);

    bool m_pictureMode = true;
    PhotoAttachments m_attachments;
    bool m_sendHeld = false;
    QPointer<XFileUploadState> m_videoUpload;
};
