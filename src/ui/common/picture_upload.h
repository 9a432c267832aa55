#pragma once

#include "upload/selected_file.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The one way a picked picture goes up: a path or a file: address, checked for size, then
// posted to the picture upload server.
namespace PictureUpload {
// The picked picture as a file to upload; nothing when the pick was cancelled or the size
// check refused it (the check has told the user).
std::optional<SelectedFile> picked(const QString &picked);

// Uploads file. done hears whether the server kept it and then the path it kept, or else the
// reason to tell the user (the server's message, "failed" without one). Dropped when context
// goes first.
using Done = std::function<void(bool stored, const QString &pathOrReason)>;
void upload(const SelectedFile &file, QObject *context, Done done);

// picked() and upload() under the "scz" loading toast, for the pages that wait for the picture
// (avatar, editor). A refused or failed upload closes the toast and tells the reason; stored
// hears the kept path with the toast still open, so the caller closes it when its own next step
// is done.
void start(const QString &picked, std::function<void(const QString &stored)> stored);
} // namespace PictureUpload
