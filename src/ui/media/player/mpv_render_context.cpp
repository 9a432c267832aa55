/*
 * Ties a render context to its core and waker: create() fills the members only once the core has
 * accepted the parameters.
 */
#include "media/player/mpv_render_context.h"

bool MpvRenderContext::create(MpvHandlePtr core, FrameWakerPtr itemWaker, mpv_render_param *params)
{
    mpv_render_context *created = nullptr;
    if (!core || mpv_render_context_create(&created, core.get(), params) < 0)
        return false;
    handle = std::move(core);
    context.reset(created);
    waker = std::move(itemWaker);
    mpv_render_context_set_update_callback(created, FrameWaker::wakeCallback, waker.get());
    waker->post("markRenderReady");
    return true;
}

bool MpvRenderContext::takeFrame()
{
    const bool due = mpv_render_context_update(context.get()) & MPV_RENDER_UPDATE_FRAME;
    // The flag lets the notice out once per context, however many frames follow.
    if (due && !frameDrawn) {
        frameDrawn = true;
        waker->post("markFrameDrawn");
    }
    return due;
}
