#pragma once

#include "upload/upload_cancel.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

#include <memory>

// One video upload as the progress overlay shows it: to the presigned object-store address
// when one is given, else the direct upload. completed gets {"code": status} from the object
// store, the direct upload's JSON answer, or {"code": 0} for an answer that is missing or is
// not a JSON object, so the caller always hears how it ended. After cancel() the transfer
// stops and nothing is reported, however late an answer comes.
class XFileUploadState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressTextChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    explicit XFileUploadState(QObject *parent = nullptr);

    QString progressText() const { return m_progressText; }
    bool running() const { return m_running; }

    // "scz", a space, the whole percent sent and "%".
    static QString progressFor(qint64 sent, qint64 total);

    Q_INVOKABLE void start(const QString &filePath, const QString &uploadUrl = {}, const QString &uploadName = {});
    Q_INVOKABLE void cancel();

signals:
    void progressTextChanged();
    void runningChanged();
    void completed(const QVariantMap &answer);

private:
    void finish(const QVariantMap &answer);
    void setProgress(qint64 sent, qint64 total);

    QString m_progressText;
    bool m_running = false;
    std::shared_ptr<UploadCancel> m_cancel;
};
