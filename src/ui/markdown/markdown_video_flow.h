#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

class XFileUploadState;

// The body editor's video insertion: the upload target asked for, then a dialog that collects
// a cover picture (uploaded by the page's picture upload) and a video (uploaded under the
// progress overlay to the target), and inserts the video marker once both are there. While
// the dialog is in use (video mode) a picked picture is the cover, and a cancelled picker
// brings the dialog back.
class MarkDownVideoFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool videoMode READ videoMode WRITE setVideoMode NOTIFY videoModeChanged)
    Q_PROPERTY(QString cover READ cover NOTIFY addressesChanged)
    Q_PROPERTY(QString video READ video NOTIFY addressesChanged)
    // "qxzbmbv" with the size limit it names (every "100") put at the video limit.
    Q_PROPERTY(QString videoHint READ videoHint CONSTANT)
public:
    static constexpr int videoLimitMb = 500;

    explicit MarkDownVideoFlow(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    bool videoMode() const { return m_videoMode; }
    void setVideoMode(bool on);
    QString cover() const { return m_cover; }
    QString video() const { return m_video; }
    QString videoHint() const;

    // The video cell's tap: the addresses cleared, the upload target asked for; the dialog
    // opens when it came.
    Q_INVOKABLE void begin();
    // The cover picture's address after its upload; the dialog opens again.
    Q_INVOKABLE void setCoverAddress(const QString &address);
    // A picked video file (empty: the pick was cancelled): size and kind checks, then the upload.
    Q_INVOKABLE void uploadVideo(const QString &picked);
    // A picker closed without a file: the dialog comes back while video mode is on.
    Q_INVOKABLE void pickCancelled();

signals:
    void loadingChanged();
    void videoModeChanged();
    void addressesChanged();
    void dialogRequested();

private:
    void setLoading(bool loading);
    void videoCompleted(const QVariantMap &answer);

    bool m_loading = false;
    bool m_videoMode = false;
    QString m_cover;
    QString m_video;
    QVariantMap m_uploadInfo;
    QPointer<XFileUploadState> m_upload;
};
