/*
 * Connects a player to the renderer that suits the window's graphics API. Both renderers report
 * back through the shared waker, whose queued calls arrive as markRenderReady() and
 * markFrameDrawn(). The first of these releases the load that the player's open() left waiting.
 */
#include "media/player/mpv_video_output.h"

#include "media/player/mpv_gl_renderer.h"
#include "media/player/mpv_software_node.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

MpvVideoOutput::MpvVideoOutput(QQuickItem *parent)
    : QQuickFramebufferObject(parent), m_waker(std::make_shared<FrameWaker>(this))
{
}

MpvVideoOutput::~MpvVideoOutput()
{
    // The render side may outlive this item by a frame; it must not call back into it.
    m_waker->detach();
}

void MpvVideoOutput::setPlayer(MpvPlayer *player)
{
    if (m_player == player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player)
        connect(m_player, &MpvPlayer::videoSizeChanged, this, &MpvVideoOutput::frameSizeChanged);
    emit playerChanged();
    // frameSize is read from the player, so a new player changes it too.
    emit frameSizeChanged();
    update();
}

QQuickFramebufferObject::Renderer *MpvVideoOutput::createRenderer() const
{
    return new MpvGlRenderer(m_waker);
}

QSGNode *MpvVideoOutput::updatePaintNode(QSGNode *old, UpdatePaintNodeData *data)
{
    // The base class builds its own node and calls createRenderer(); the cast below relies on the
    // old node coming from the other path.
    if (window()->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL)
        return QQuickFramebufferObject::updatePaintNode(old, data);
    auto *node = static_cast<MpvSoftwareNode *>(old);
    if (!node) {
        // Without a core there is nothing to draw yet; the update() in setPlayer() brings another
        // call.
        if (!m_player || !m_player->handle())
            return nullptr;
        node = new MpvSoftwareNode(m_player->handle(), m_waker);
    }
    node->sync(window(), boundingRect(), window()->effectiveDevicePixelRatio());
    return node;
}

void MpvVideoOutput::markFrameDrawn()
{
    if (m_hasFrame)
        return;
    m_hasFrame = true;
    emit hasFrameChanged();
}

void MpvVideoOutput::markRenderReady()
{
    if (m_player)
        m_player->renderAttached();
}
