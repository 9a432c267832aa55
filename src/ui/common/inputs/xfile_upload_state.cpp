/*
 * Runs one transfer at a time. start() picks the route, progress reports go through setProgress(),
 * and the answer goes through finish(), which frees the object before it reports. Each callback
 * holds the token of its own start(), so a report that belongs to a cancelled upload is dropped
 * even when another one is already running.
 */
#include "common/inputs/xfile_upload_state.h"

#include "app/utils.h"
#include "upload/network_http_upload.h"

#include <QJsonDocument>
#include <algorithm>
#include <QJsonObject>

XFileUploadState::XFileUploadState(QObject *parent)
    : QObject(parent)
    , m_progressText(Utils::txt(QStringLiteral("scz")))
{
}

QString XFileUploadState::progressFor(qint64 sent, qint64 total)
{
    // Whole division rounds down: 999 of 1000 gives 99, so 100 shows only when everything is sent.
    // A total of 0 or -1 gives 0, and the clamp keeps a sent count above the total at 100.
    const qint64 percent = total > 0 ? std::clamp<qint64>(sent * 100 / total, 0, 100) : 0;
    return Utils::txt(QStringLiteral("scz")) + QLatin1Char(' ') + QString::number(percent) + QLatin1Char('%');
}

void XFileUploadState::setProgress(qint64 sent, qint64 total)
{
    const QString text = progressFor(sent, total);
    // Reports within the same percent build the same text and emit nothing.
    if (text == m_progressText)
        return;
    m_progressText = text;
    emit progressTextChanged();
}

void XFileUploadState::start(const QString &filePath, const QString &uploadUrl, const QString &uploadName)
{
    // A start while another upload runs is ignored, neither queued nor put in its place.
    if (m_running)
        return;
    m_running = true;
    emit runningChanged();
    // Each upload has its own token: cancelling one never touches the next.
    const auto token = UploadCancel::create();
    m_cancel = token;
    const SelectedFile file = SelectedFile::fromPath(filePath);
    const auto progress = [this, token](qint64 sent, qint64 total) {
        if (!token->isCancelled())
            setProgress(sent, total);
    };
    if (!uploadUrl.isEmpty()) {
        NetworkHttp::r2fileUploadMp4(uploadUrl, uploadName, token, file, this, progress,
                                     [this, token](const std::optional<int> &status) {
                                         if (token->isCancelled())
                                             return;
                                         finish({{QStringLiteral("code"), status ? *status : 0}});
                                     });
        return;
    }
    NetworkHttp::xfileUploadMp4(file, token, this, progress, [this, token](const std::optional<QString> &body) {
        if (token->isCancelled())
            return;
        QJsonParseError error{};
        const QJsonDocument doc = body ? QJsonDocument::fromJson(body->toUtf8(), &error) : QJsonDocument();
        if (!body || error.error != QJsonParseError::NoError || !doc.isObject())
            finish({{QStringLiteral("code"), 0}});
        else
            finish(doc.object().toVariantMap());
    });
}

void XFileUploadState::cancel()
{
    // The token goes first: a handler of runningChanged may start the next upload at once, and
    // that one gets a token this call no longer touches.
    if (m_cancel)
        m_cancel->cancel();
    if (m_running) {
        m_running = false;
        emit runningChanged();
    }
}

void XFileUploadState::finish(const QVariantMap &answer)
{
    // Cleared before completed, so a handler of it can call start() again right away; with
    // m_running still true that call would be ignored.
    m_running = false;
    emit runningChanged();
    emit completed(answer);
}
