/*
 * Has the core draw into an image in memory and shows that image as the node's texture. The
 * constructor creates the render context, and each sync() redraws when a frame is due, the pixel
 * size changed or there is no texture yet. Otherwise it only updates the rectangle. If the context
 * could not be created, sync() does nothing.
 */
#include "media/player/mpv_software_node.h"

#include <QQuickWindow>

MpvSoftwareNode::MpvSoftwareNode(MpvHandlePtr handle, FrameWakerPtr waker)
{
    char api[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    m_render.create(std::move(handle), std::move(waker), params);
    setFiltering(QSGTexture::Linear);
    // m_texture owns the texture, so the node must not delete it as well.
    setOwnsTexture(false);
}

void MpvSoftwareNode::sync(QQuickWindow *window, const QRectF &rect, qreal devicePixelRatio)
{
    // The image is sized in device pixels: a 640x360 item at ratio 1.5 gets 960x540.
    const QSize pixels = (rect.size() * devicePixelRatio).toSize();
    if (!m_render || pixels.isEmpty())
        return;
    const bool due = m_render.takeFrame();
    if (!due && pixels == m_image.size() && m_texture) {
        setRect(rect);
        return;
    }
    if (pixels != m_image.size())
        m_image = QImage(pixels, QImage::Format_RGB32);
    int size[2] = {pixels.width(), pixels.height()};
    size_t stride = size_t(m_image.bytesPerLine());
    char format[] = "bgr0"; // QImage's RGB32 in memory order on little-endian machines
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, m_image.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(m_render.context.get(), params) < 0)
        return;
    // The padding byte is left undefined by the core, but RGB32 promises it is opaque.
    for (int y = 0; y < m_image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(m_image.scanLine(y));
        for (int x = 0; x < m_image.width(); ++x)
            line[x] |= 0xff000000u;
    }
    std::unique_ptr<QSGTexture> texture(window->createTextureFromImage(m_image));
    // The node is given the new texture before the move below frees the old one, so it does not
    // point at a deleted texture.
    setTexture(texture.get());
    m_texture = std::move(texture);
    setRect(rect);
}
