#pragma once

#include "media/player/mpv_render_context.h"

#include <QQuickFramebufferObject>

// Renders the core's frames into the item's framebuffer on the scene graph's OpenGL context.
class MpvGlRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit MpvGlRenderer(FrameWakerPtr waker) : m_waker(std::move(waker)) {}

protected:
    void synchronize(QQuickFramebufferObject *item) override;
    void render() override;

private:
    FrameWakerPtr m_waker;
    MpvHandlePtr m_pendingHandle;
    MpvRenderContext m_render;
};
