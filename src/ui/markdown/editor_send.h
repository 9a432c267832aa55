#pragma once

#include "api/api_operation.h"

#include <QObject>
#include <QString>

#include <functional>

// The preview and publish requests of the editor pages, which all go the same way: the loading
// toast of "jzz" while the request runs, closed on every outcome (also when the page is gone by
// then); a refusal or no answer is said with the server's message. settled runs on every
// outcome and succeeded after it on success, both only while page lives.
namespace EditorSend {
using Call = std::function<void(QObject *context, ApiCallback done)>;

void send(QObject *page, const Call &call, std::function<void()> settled,
          std::function<void(const ResponseModel &reply)> succeeded);

// A picture picked for an editor page (a file URL or path; empty: the pick was cancelled), uploaded
// under the loading toast, which closes on every outcome; done hears the path the server kept,
// only while page lives.
void uploadPicture(QObject *page, const QString &picked, std::function<void(const QString &stored)> done);
// The body picture's text in the markdown: the picked file's name.
QString pictureName(const QString &picked);

// The HTML of a preview answer, its line-break tags removed as the preview draws it.
QString previewHtml(const ResponseModel &reply);
} // namespace EditorSend
