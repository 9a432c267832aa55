#pragma once

#include "media/player/mpv_handle.h"
#include "media/player/mpv_player.h"

#include <QPointer>
#include <QQuickFramebufferObject>

// Draws a player's frames. On an OpenGL scene graph the core renders straight into a
// framebuffer; on any other (the software one included, as in headless runs) it renders into
// memory that is uploaded as a texture. The frame is scaled to fit the item and centred.
class MpvVideoOutput : public QQuickFramebufferObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MpvPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    // True once a decoded frame has been drawn (the texture exists).
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY hasFrameChanged)
    // The frame's display size; empty until the core knows it.
    Q_PROPERTY(QSize frameSize READ frameSize NOTIFY frameSizeChanged)

public:
    explicit MpvVideoOutput(QQuickItem *parent = nullptr);
    ~MpvVideoOutput() override;

    MpvPlayer *player() const { return m_player; }
    void setPlayer(MpvPlayer *player);
    bool hasFrame() const { return m_hasFrame; }
    QSize frameSize() const { return m_player ? m_player->videoSize() : QSize(); }

    Renderer *createRenderer() const override;

signals:
    void playerChanged();
    void hasFrameChanged();
    void frameSizeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;

private:
    // Posted from the render side through the waker.
    Q_INVOKABLE void markFrameDrawn();
    Q_INVOKABLE void markRenderReady();

    QPointer<MpvPlayer> m_player;
    FrameWakerPtr m_waker;
    bool m_hasFrame = false;
};
