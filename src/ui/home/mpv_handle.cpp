#include "mpv_handle.h"

#include <mpv/client.h>

#include <QMetaObject>

#include <clocale>

MpvHandlePtr createMpvHandle()
{
    // The core refuses to start unless numbers are read and written the C way; Qt formats its
    // own numbers through QLocale, so this costs the interface nothing.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *handle = mpv_create();
    if (!handle)
        return {};
    // Frames go only to our render context; never open a window of its own.
    mpv_set_option_string(handle, "vo", "libmpv");
    // Stay on the last frame at the end so the end is observable and the replay sign can show.
    mpv_set_option_string(handle, "keep-open", "yes");
    // A machine without a sound device still plays the picture.
    mpv_set_option_string(handle, "audio-fallback-to-null", "yes");
    // A player inside the program: no user configuration, scripts, key bindings or overlays.
    mpv_set_option_string(handle, "config", "no");
    mpv_set_option_string(handle, "load-scripts", "no");
    mpv_set_option_string(handle, "ytdl", "no");
    mpv_set_option_string(handle, "osc", "no");
    mpv_set_option_string(handle, "load-stats-overlay", "no");
    mpv_set_option_string(handle, "load-osd-console", "no");
    mpv_set_option_string(handle, "input-default-bindings", "no");
    mpv_set_option_string(handle, "terminal", "no");
    mpv_set_option_string(handle, "cache", "yes");
    mpv_set_option_string(handle, "network-timeout", "20");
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
