#pragma once

#include "media/player/mpv_handle.h"

#include <mpv/render.h>

#include <memory>

// A render context of a core, freed before the core it holds on to (members go in reverse).
struct MpvRenderContext
{
    MpvHandlePtr handle;
    std::unique_ptr<mpv_render_context, decltype(&mpv_render_context_free)> context{nullptr, mpv_render_context_free};
    FrameWakerPtr waker;
    bool frameDrawn = false;

    // Creates the context with these parameters (terminated by a zero entry); the item hears
    // "markRenderReady" on success and "update" whenever a new frame is due.
    bool create(MpvHandlePtr core, FrameWakerPtr itemWaker, mpv_render_param *params);
    // Asks whether a new frame is due; the first time one is drawn the item hears "markFrameDrawn".
    bool takeFrame();
    explicit operator bool() const { return bool(context); }
};
