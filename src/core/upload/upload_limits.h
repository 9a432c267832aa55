#pragma once

#include "upload/selected_file.h"

#include <QString>

#include <functional>
#include <optional>

// The size checks that come before an upload. The core cannot draw, so a refused file's notice
// goes to the presenter the interface installs (its notice overlay); without one it is dropped.
namespace Utils {
using NoticePresenter = std::function<void(const QString &message)>;
void setUploadNoticePresenter(NoticePresenter presenter);

// What the notice says when the file is refused, nothing when it passes.
std::optional<QString> pngLimitNotice(const SelectedFile &file);
std::optional<QString> videoLimitNotice(const SelectedFile &file, int limitMb = 100);

// True when the file is too large; the notice has then been handed to the presenter.
bool pngLimitSize(const SelectedFile &file);
bool videoLimitSize(const SelectedFile &file, int limitMb = 100);

// Whether the file's name says a video the upload takes ("mp4" or "quicktime", any case).
bool isVideoKind(const SelectedFile &file);
// The file picker's filter for those videos, so that it offers exactly what the check takes.
QString videoNameFilter();
} // namespace Utils
