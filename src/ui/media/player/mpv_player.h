#pragma once

#include "media/player/mpv_handle.h"

#include <QObject>
#include <QQmlEngine>
#include <QSize>

struct mpv_event;

// One media player on the core: a playlist of one address, the transport operations and the
// events the controls read, delivered on the GUI thread. Positions and durations are in ms.
class MpvPlayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY completedChanged)
    Q_PROPERTY(bool buffering READ buffering NOTIFY bufferingChanged)
    Q_PROPERTY(qint64 position READ position NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double rate READ rate NOTIFY rateChanged)
    Q_PROPERTY(QSize videoSize READ videoSize NOTIFY videoSizeChanged)
    Q_PROPERTY(QString url READ url NOTIFY urlChanged)

public:
    explicit MpvPlayer(QObject *parent = nullptr);
    ~MpvPlayer() override;

    bool isPlaying() const { return m_loaded && !m_paused && !m_completed; }
    bool completed() const { return m_completed; }
    bool buffering() const { return m_buffering; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    double rate() const { return m_rate; }
    QSize videoSize() const { return m_videoSize; }
    QString url() const { return m_url; }
    // The core, for the render context that draws this player's frames; empty once disposed.
    MpvHandlePtr handle() const { return m_handle; }

    // Plays the address as a playlist of one from its start. The core only decodes pictures
    // once a render context exists, so the load waits for renderAttached().
    Q_INVOKABLE void open(const QString &url);
    Q_INVOKABLE void play();
    Q_INVOKABLE void playOrPause();
    Q_INVOKABLE void seek(qint64 ms);
    Q_INVOKABLE void setRate(double rate);
    // The next playlist entry; the list holds one video, so this starts it over.
    Q_INVOKABLE void next();
    // Stops playback and lets go of the core; every later call does nothing.
    Q_INVOKABLE void dispose();
    // A render context now draws for this core (called on the GUI thread).
    void renderAttached();

signals:
    void playingChanged(bool playing);
    void completedChanged(bool completed);
    void bufferingChanged(bool buffering);
    void positionChanged(qint64 position);
    void durationChanged(qint64 duration);
    void rateChanged(double rate);
    void videoSizeChanged(QSize size);
    void urlChanged();
    // 200 when the media opened; any other code when it cannot be played.
    void errorReported(int code);

private:
    void drainEvents();
    void handleEvent(const mpv_event &event);
    void propertyChanged(const char *name, const void *data, int format);
    void setFlag(bool &field, bool value, void (MpvPlayer::*changed)(bool));
    void updatePlaying(bool wasPlaying);
    void loadPending();

    MpvHandlePtr m_handle;
    QString m_url;
    bool m_renderAttached = false;
    bool m_loadPending = false;
    bool m_loaded = false;
    bool m_paused = false;
    bool m_completed = false;
    bool m_buffering = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    double m_rate = 1.0;
    QSize m_videoSize;
};
