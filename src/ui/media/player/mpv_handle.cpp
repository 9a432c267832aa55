#include "media/player/mpv_handle.h"

#include <mpv/client.h>

#include <QMetaObject>

#include <clocale>

namespace {
struct Option
{
    const char *name;
    const char *value;
};
constexpr Option coreOptions[] = {
    // Frames go only to our render context; never open a window of its own.
    {"vo", "libmpv"},
    // Stay on the last frame at the end so the end is observable and the replay sign can show.
    {"keep-open", "yes"},
    // A machine without a sound device still plays the picture.
    {"audio-fallback-to-null", "yes"},
    // A player inside the program: no user configuration, scripts, key bindings or overlays.
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"osc", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"input-default-bindings", "no"},
    {"terminal", "no"},
    {"cache", "yes"},
    {"network-timeout", "20"},
};
} // namespace

MpvHandlePtr createMpvHandle()
{
    // The core refuses to start unless numbers are read and written the C way; Qt formats its
    // own numbers through QLocale, so this costs the interface nothing.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *handle = mpv_create();
    if (!handle)
        return {};
    for (const Option &option : coreOptions)
        mpv_set_option_string(handle, option.name, option.value);
    if (mpv_initialize(handle) < 0) {
        mpv_terminate_destroy(handle);
        return {};
    }
    return MpvHandlePtr(handle, mpv_terminate_destroy);
}

void FrameWaker::detach()
{
    std::lock_guard guard(m_lock);
    m_item = nullptr;
}

void FrameWaker::post(const char *method)
{
    std::lock_guard guard(m_lock);
    if (m_item)
        QMetaObject::invokeMethod(m_item, method, Qt::QueuedConnection);
}
