#pragma once

#include <QString>

#include <functional>

// A picture the user picked (a path or a file: address), checked for size and uploaded under the
// "scz" loading toast. A refused or failed upload closes the toast and tells the server's message
// (or "failed"); stored hears the path the server kept, with the toast still open, so the caller
// closes it when its own next step is done.
namespace PictureUpload {
void start(const QString &picked, std::function<void(const QString &stored)> stored);
}
