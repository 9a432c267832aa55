/*
 * Keeps what the video controls show and passes the viewer's commands to the player. Player
 * signals flow in through the small setters, and commands flow out through calls such as seek()
 * and setRate(). Two single-shot timers with the same delay hide the controls, one after the first
 * frame and one after a tap, and m_tapAllowed settles which of them counts. While the thumb is
 * dragged, the player's position reports are held back from m_position.
 */
#include "media/player/command_state.h"

#include <QTime>

#include <utility>

namespace {
// The speed menu's entries, top to bottom.
constexpr std::pair<const char *, double> speedTable[] = {
    {"2.0", 2.0}, {"1.8", 1.8}, {"1.5", 1.5}, {"1.2", 1.2}, {"1.0", 1.0},
};
} // namespace

CommandState::CommandState(QObject *parent) : QObject(parent)
{
    for (QTimer *timer : {&m_firstFrameTimer, &m_tapTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(m_hideDelay);
    }
    connect(&m_firstFrameTimer, &QTimer::timeout, this, &CommandState::hideAfterFirstFrame);
    connect(&m_tapTimer, &QTimer::timeout, this, &CommandState::hideAfterTap);
}

// Fields the views can see are written through here, so changed() is emitted once per real change
// and not for a repeated value. m_dragging is internal and is set directly.
template<typename T>
void CommandState::assign(T &field, T value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void CommandState::setPlayer(MpvPlayer *player)
{
    if (m_player == player)
        return;
    // Without this the earlier player's signals would keep changing the state shown for the new
    // one.
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player) {
        connect(m_player, &MpvPlayer::playingChanged, this, &CommandState::setPlaying);
        connect(m_player, &MpvPlayer::bufferingChanged, this, &CommandState::setBuffering);
        connect(m_player, &MpvPlayer::completedChanged, this, &CommandState::setCompleted);
        connect(m_player, &MpvPlayer::errorReported, this, &CommandState::playerError);
        connect(m_player, &MpvPlayer::positionChanged, this, &CommandState::setPosition);
        connect(m_player, &MpvPlayer::durationChanged, this, &CommandState::setDuration);
    }
    emit playerChanged();
}

// Silences the player's signals and both timers but keeps m_player, so commands still reach the
// player.
void CommandState::detach()
{
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_firstFrameTimer.stop();
    m_tapTimer.stop();
}

void CommandState::setHideDelay(int ms)
{
    if (m_hideDelay == ms)
        return;
    m_hideDelay = ms;
    // A timer that is already running starts over with the new delay.
    m_firstFrameTimer.setInterval(ms);
    m_tapTimer.setInterval(ms);
    emit hideDelayChanged();
}

QStringList CommandState::speedKeys()
{
    QStringList keys;
    // Taken from the table chooseSpeed() searches, so every key offered here is recognised there.
    for (const auto &[key, rate] : speedTable)
        keys.append(QString::fromLatin1(key));
    return keys;
}

// A negative time counts as 0 and reads 00:00; 125000 ms reads 02:05.
QString CommandState::formatTime(qint64 ms)
{
    // Through the clock form, as h:mm:ss, keeping "mm:ss": a 1 h 5 min 3 s video reads 05:03.
    const QTime clock = QTime(0, 0).addMSecs(qMax<qint64>(ms, 0));
    return clock.toString(QStringLiteral("mm:ss"));
}

QString CommandState::speedText() const
{
    return QString::number(m_speed, 'f', 1) + QStringLiteral(" X");
}

// The played share, from 0 to 1: 30000 ms of 120000 gives 0.25, and a position past the end gives
// 1.
double CommandState::progress() const
{
    // An unknown duration (0) counts as 1 ms so the bar never divides by zero.
    return qBound(0.0, double(m_position) / double(qMax<qint64>(m_duration, 1)), 1.0);
}

void CommandState::frameDrawn()
{
    // Only the first frame starts the timer; later frames must not restart it.
    if (!m_firstFramePending)
        return;
    assign(m_firstFramePending, false);
    m_firstFrameTimer.start();
}

void CommandState::hideAfterFirstFrame()
{
    // After a tap the controls belong to the tap's timer, which started later; hiding them here
    // would cut their time short.
    if (m_tapAllowed)
        assign(m_controlsShown, false);
}

void CommandState::tap()
{
    // Taps are ignored until hideAfterTap(), so they do not prolong the display: with a delay of
    // 3000 ms, a tap at 0 hides the controls at 3000 even if another comes at 1000.
    if (!m_tapAllowed)
        return;
    assign(m_tapAllowed, false);
    assign(m_controlsShown, true);
    m_tapTimer.start();
}

void CommandState::hideAfterTap()
{
    assign(m_controlsShown, false);
    assign(m_tapAllowed, true);
    // The speed menu closes too, so that it is not already open when the controls next appear.
    assign(m_speedMenuHidden, true);
}

void CommandState::togglePlay()
{
    if (m_player)
        m_player->playOrPause();
}

void CommandState::toggleSpeedMenu()
{
    assign(m_speedMenuHidden, !m_speedMenuHidden);
}

void CommandState::chooseSpeed(const QString &key)
{
    for (const auto &[entry, rate] : speedTable) {
        if (key != QLatin1String(entry))
            continue;
        // Choosing the current speed does nothing, so the menu stays open; an unknown key matches
        // no entry and is ignored too.
        if (rate == m_speed)
            return;
        assign(m_speed, rate);
        assign(m_speedMenuHidden, true);
        if (m_player)
            m_player->setRate(rate);
        return;
    }
}

void CommandState::dragTo(qint64 ms)
{
    // Moves only the bar; the player seeks once, in seekReleased().
    m_dragging = true;
    assign(m_position, ms);
}

void CommandState::seekReleased(qint64 ms)
{
    m_dragging = false;
    // Shows the target at once, without waiting for the player to report its new position.
    assign(m_position, ms);
    if (!m_player)
        return;
    m_player->seek(ms);
    // Letting go of the thumb also resumes a paused video.
    if (!m_player->isPlaying())
        m_player->play();
}

void CommandState::seekBy(qint64 deltaMs)
{
    if (!m_player)
        return;
    // At 5000 ms, a step of -10000 goes to 0. At 118000 of 120000, a step of +10000 stops at
    // 120000; with the duration still unknown (0) there is no upper limit. The bar follows when
    // the player reports its position.
    const qint64 target = qMax<qint64>(0, m_position + deltaMs);
    m_player->seek(m_duration > 0 ? qMin(target, m_duration) : target);
}

void CommandState::replay()
{
    if (m_player)
        m_player->next();
}

void CommandState::setPlaying(bool playing)
{
    assign(m_playing, playing);
}

void CommandState::setBuffering(bool buffering)
{
    assign(m_buffering, buffering);
}

void CommandState::setCompleted(bool completed)
{
    assign(m_completed, completed);
}

void CommandState::playerError(int code)
{
    // Code 200 clears the failure, and any other code sets it.
    assign(m_failed, code != 200);
}

void CommandState::setPosition(qint64 ms)
{
    // While the thumb is held, the hand decides what the bar shows.
    if (!m_dragging)
        assign(m_position, ms);
}

void CommandState::setDuration(qint64 ms)
{
    assign(m_duration, ms);
}
