#pragma once

#include "media/player/mpv_render_context.h"

#include <QImage>
#include <QSGSimpleTextureNode>

class QQuickWindow;

// Renders the core's frames into memory and shows them as a texture, for scene graphs that
// are not OpenGL (the software one of headless runs among them).
class MpvSoftwareNode : public QSGSimpleTextureNode
{
public:
    MpvSoftwareNode(MpvHandlePtr handle, FrameWakerPtr waker);
    // Draws a new frame when one is due or the size changed; keeps the last one otherwise.
    void sync(QQuickWindow *window, const QRectF &rect, qreal devicePixelRatio);

private:
    MpvRenderContext m_render;
    QImage m_image;
    std::unique_ptr<QSGTexture> m_texture;
};
