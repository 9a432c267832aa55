#pragma once

#include "net/network_http.h"
#include "upload/selected_file.h"
#include "upload/upload_cancel.h"

#include <memory>
#include <optional>

// Uploads of pictures and videos. They bypass the API envelope and go through their own client
// (long time-outs, statuses 200-299, no request or answer steps). Every callback runs on the
// interface thread and is dropped when context is destroyed first; any failure gives nothing.
namespace NetworkHttp {
using ProgressCallback = std::function<void(qint64 sent, qint64 total)>;
using BodyCallback = std::function<void(const std::optional<QString> &)>;
using StatusCallback = std::function<void(const std::optional<int> &)>;

HttpClient &uploadClient();

// The key the upload servers sign with: the configured one without its first "head".
QString effectiveKey(const QString &key);

// Both direct uploads sign with the settings of the login in use, fetching the configuration
// first when the settings held came with another login (UploadSettings).

// Posts the picture to AppGlobal::imgUploadUrl; done gets the answer ("code" 1 with the
// stored path in "msg") or nothing.
void xfileUploadImage(const SelectedFile &file, QObject *context, AnswerCallback done);

// Posts the video to AppGlobal::mp4UploadUrl under a fresh ".mp4" name; done gets the answer
// body as text or nothing.
void xfileUploadMp4(const SelectedFile &file, QObject *context, ProgressCallback progress, BodyCallback done);
// The same upload, stopped by cancel: a cancelled upload gives nothing.
void xfileUploadMp4(const SelectedFile &file, const std::shared_ptr<UploadCancel> &cancel, QObject *context,
                    ProgressCallback progress, BodyCallback done);

// PUTs the file as the raw body to a presigned address (uploadName is already part of it);
// done gets the HTTP status, or nothing on failure or when cancel was used.
void r2fileUploadMp4(const QString &uploadUrl, const QString &uploadName, const std::shared_ptr<UploadCancel> &cancel,
                     const SelectedFile &file, QObject *context, ProgressCallback progress, StatusCallback done);
} // namespace NetworkHttp
