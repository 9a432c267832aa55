/*
 * Draws the core's frames into the item's framebuffer. synchronize() picks up the player's handle,
 * the next render() turns it into a render context, and later render() calls draw with that
 * context. Until a context exists, render() leaves the framebuffer alone.
 */
#include "media/player/mpv_gl_renderer.h"

#include "media/player/mpv_video_output.h"

#include <mpv/render_gl.h>

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

namespace {
void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}
} // namespace

void MpvGlRenderer::synchronize(QQuickFramebufferObject *item)
{
    // The GUI thread waits while this runs, so the player may be read here.
    if (m_render || m_pendingHandle)
        return;
    if (MpvPlayer *player = static_cast<MpvVideoOutput *>(item)->player())
        m_pendingHandle = player->handle();
}

void MpvGlRenderer::render()
{
    if (!m_render && m_pendingHandle) {
        // The context must be created where it will draw: here the scene graph's is current.
        mpv_opengl_init_params gl{glProcAddress, nullptr};
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        // The exchange empties m_pendingHandle, so each handle is tried once. If creation fails,
        // both members are empty and the next synchronize() fetches the handle again.
        m_render.create(std::exchange(m_pendingHandle, {}), m_waker, params);
    }
    if (!m_render)
        return;
    // The result is ignored because the framebuffer is redrawn on each call, due frame or not. The
    // call is still needed, since it posts the first-frame notice.
    m_render.takeFrame();
    QOpenGLFramebufferObject *target = framebufferObject();
    mpv_opengl_fbo fbo{int(target->handle()), target->width(), target->height(), 0};
    int flipY = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(m_render.context.get(), params);
}
