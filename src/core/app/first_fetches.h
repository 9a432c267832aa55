#pragma once

#include "records/config_model.h"
#include "store/kv_box.h"

#include <QString>

#include <optional>

// What the shell does as it opens, beside the alerts: keeps the configuration's lines and
// addresses for the next start, checks the picture cache's size and reads an invitation code.
namespace FirstFetches {
// "lines_url", "github_url" and "office_web" from the site settings (removed when absent).
void storeForNextStart(KvBox &appBox, const ConfigModel &config);
// The launch advert for the next start, once its picture has been fetched: "image", "url" and,
// so that a tap can be reported, the advert's "id" and "type".
QVariantMap advertForNextStart(const AdsModel &ads);
// When the picture cache's file is over the cache's limit (500 MB): drops its least recently
// used pictures down to the limit and shrinks the file; true when it did.
bool checkImageCache(KvBox &imageCacheBox);
// The invitation code of a clipboard text "vexa_aff:CODE", if any.
std::optional<QString> invitationCode(const QString &clipboardText);
} // namespace FirstFetches
