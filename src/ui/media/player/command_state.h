#pragma once

#include "media/player/mpv_player.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QTimer>

// The state behind the playback controls: what the player reports, what the controls show,
// the speed menu and the rules that hide the controls a while after a tap or the first frame.
class CommandState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MpvPlayer *player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool buffering READ buffering NOTIFY changed)
    Q_PROPERTY(bool completed READ completed NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(qint64 position READ position NOTIFY changed)
    Q_PROPERTY(qint64 duration READ duration NOTIFY changed)
    Q_PROPERTY(bool tapAllowed READ tapAllowed NOTIFY changed)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY changed)
    Q_PROPERTY(bool firstFramePending READ firstFramePending NOTIFY changed)
    Q_PROPERTY(bool speedMenuHidden READ speedMenuHidden NOTIFY changed)
    Q_PROPERTY(double speed READ speed NOTIFY changed)
    Q_PROPERTY(QStringList speedKeys READ speedKeys CONSTANT)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(QString speedText READ speedText NOTIFY changed)
    // Share of the video played, for the thin bar shown while the controls are hidden.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // The position the seek bar shows, within 0..duration.
    Q_PROPERTY(qint64 seekValue READ seekValue NOTIFY changed)
    // How long the controls stay after a tap or the first frame; shortened only by tests.
    Q_PROPERTY(int hideDelay READ hideDelay WRITE setHideDelay NOTIFY hideDelayChanged)

public:
    explicit CommandState(QObject *parent = nullptr);

    MpvPlayer *player() const { return m_player; }
    void setPlayer(MpvPlayer *player);

    bool playing() const { return m_playing; }
    bool buffering() const { return m_buffering; }
    bool completed() const { return m_completed; }
    bool failed() const { return m_failed; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    bool tapAllowed() const { return m_tapAllowed; }
    bool controlsShown() const { return m_controlsShown; }
    bool firstFramePending() const { return m_firstFramePending; }
    bool speedMenuHidden() const { return m_speedMenuHidden; }
    double speed() const { return m_speed; }
    static QStringList speedKeys();
    QString positionText() const { return formatTime(m_position); }
    QString durationText() const { return formatTime(m_duration); }
    QString speedText() const;
    double progress() const;
    qint64 seekValue() const { return qBound<qint64>(0, m_position, m_duration); }
    int hideDelay() const { return m_hideDelay; }
    void setHideDelay(int ms);

    // Minutes and seconds of the time's h:mm:ss form; the hours are dropped.
    Q_INVOKABLE static QString formatTime(qint64 ms);

    // The first frame is on screen; starts the hide timer the first time only.
    Q_INVOKABLE void frameDrawn();
    // A tap on the control layer.
    Q_INVOKABLE void tap();
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void toggleSpeedMenu();
    // Picks an entry of the speed table by its key ("1.5").
    Q_INVOKABLE void chooseSpeed(const QString &key);
    // The seek bar is being dragged: only the shown position moves.
    Q_INVOKABLE void dragTo(qint64 ms);
    // The seek bar was let go: the player goes there and plays.
    Q_INVOKABLE void seekReleased(qint64 ms);
    // Moves by a step from the current position (arrow keys).
    Q_INVOKABLE void seekBy(qint64 deltaMs);
    Q_INVOKABLE void replay();
    // The view is closing: stop hearing the player and drop pending hides.
    Q_INVOKABLE void detach();

    // The player's events.
    void setPlaying(bool playing);
    void setBuffering(bool buffering);
    void setCompleted(bool completed);
    void playerError(int code);
    void setPosition(qint64 ms);
    void setDuration(qint64 ms);

signals:
    void changed();
    void playerChanged();
    void hideDelayChanged();

private:
    template<typename T>
    void assign(T &field, T value);
    void hideAfterFirstFrame();
    void hideAfterTap();

    QPointer<MpvPlayer> m_player;
    bool m_playing = false;
    bool m_buffering = false;
    bool m_completed = false;
    bool m_failed = false;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    bool m_tapAllowed = true;
    bool m_controlsShown = true;
    bool m_firstFramePending = true;
    bool m_speedMenuHidden = true;
    double m_speed = 1.0;
    bool m_dragging = false;
    int m_hideDelay = 5000;
    QTimer m_firstFrameTimer;
    QTimer m_tapTimer;
};
