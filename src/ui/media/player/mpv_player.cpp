/*
 * Drives one media core and turns what it reports into Qt signals. The core wakes this object from
 * its own thread, the callback queues drainEvents(), and handleEvent() and propertyChanged() then
 * update the cached state on the object's thread. Transport methods such as play() and seek() only
 * send requests; the cached fields change when the core reports back. A load needs both open() and
 * renderAttached(), in either order. Once dispose() has emptied the handle, the methods that use
 * the core return early.
 */
#include "media/player/mpv_player.h"

#include <mpv/client.h>

#include <QMetaObject>

#include <cmath>
#include <cstring>

namespace {
struct Observed
{
    const char *name;
    mpv_format format;
};
// What the controls need to hear about; dwidth/dheight are the display size after aspect.
constexpr Observed observedProperties[] = {
    {"pause", MPV_FORMAT_FLAG},         {"eof-reached", MPV_FORMAT_FLAG}, {"paused-for-cache", MPV_FORMAT_FLAG},
    {"time-pos", MPV_FORMAT_DOUBLE},    {"duration", MPV_FORMAT_DOUBLE},  {"speed", MPV_FORMAT_DOUBLE},
    {"dwidth", MPV_FORMAT_INT64},       {"dheight", MPV_FORMAT_INT64},
};

qint64 toMs(double seconds)
{
    // Rounds to the nearest millisecond, so 1.2346 s becomes 1235. Infinity and NaN become 0, as
    // they have no integer form.
    return std::isfinite(seconds) ? qint64(std::llround(seconds * 1000.0)) : 0;
}

void sendCommand(mpv_handle *handle, std::initializer_list<const char *> words)
{
    std::vector<const char *> args(words);
    // The core reads the words up to a null pointer, so the list must end with one.
    args.push_back(nullptr);
    mpv_command_async(handle, 0, args.data());
}
} // namespace

MpvPlayer::MpvPlayer(QObject *parent) : QObject(parent), m_handle(createMpvHandle())
{
    if (!m_handle) {
        qWarning("The media core could not be started");
        return;
    }
    // Observing a property also reports its current value once, so the cached fields need no
    // separate first read.
    for (const Observed &property : observedProperties)
        mpv_observe_property(m_handle.get(), 0, property.name, property.format);
    // Called on one of the core's threads: only post; the events are read on ours.
    mpv_set_wakeup_callback(
        m_handle.get(),
        [](void *player) {
            QMetaObject::invokeMethod(static_cast<MpvPlayer *>(player), &MpvPlayer::drainEvents, Qt::QueuedConnection);
        },
        this);
}

MpvPlayer::~MpvPlayer()
{
    dispose();
}

void MpvPlayer::dispose()
{
    if (!m_handle)
        return;
    // The core serialises this with its callback, so after it returns no new post can name us;
    // posts already queued die with this object.
    mpv_set_wakeup_callback(m_handle.get(), nullptr, nullptr);
    // A render context may share the handle and keep the core alive after reset(), so playback is
    // stopped explicitly first.
    const char *stop[] = {"stop", nullptr};
    mpv_command(m_handle.get(), stop);
    m_handle.reset();
}

void MpvPlayer::open(const QString &url)
{
    if (m_url != url) {
        m_url = url;
        emit urlChanged();
    }
    if (!m_handle) {
        // Without a core nothing will ever play; say so rather than load forever.
        emit errorReported(MPV_ERROR_GENERIC);
        return;
    }
    // An empty address cancels a load that is still waiting and sends nothing to the core.
    m_loadPending = !url.isEmpty();
    loadPending();
}

void MpvPlayer::renderAttached()
{
    m_renderAttached = true;
    loadPending();
}

void MpvPlayer::loadPending()
{
    if (!m_handle || !m_renderAttached || !m_loadPending)
        return;
    // Clearing the flag makes each open() load once; a later renderAttached() for a new render
    // context does not restart the video.
    m_loadPending = false;
    const QByteArray address = m_url.toUtf8();
    // Pause belongs to the core, not to the file, so a pause left from the previous video would
    // hold the new one still.
    mpv_set_property_string(m_handle.get(), "pause", "no");
    sendCommand(m_handle.get(), {"loadfile", address.constData(), "replace"});
}

void MpvPlayer::play()
{
    if (m_handle)
        mpv_set_property_string(m_handle.get(), "pause", "no");
}

void MpvPlayer::playOrPause()
{
    // The choice rests on the last pause state the core reported, not on one that was just
    // requested.
    if (m_handle)
        mpv_set_property_string(m_handle.get(), "pause", m_paused ? "no" : "yes");
}

void MpvPlayer::seek(qint64 ms)
{
    if (!m_handle)
        return;
    // A negative target becomes 0, so a step back past the start lands on the first frame. 1500 is
    // sent as "1.500", and the exact flag seeks to that time rather than to a nearby keyframe.
    const QByteArray seconds = QByteArray::number(double(qMax<qint64>(ms, 0)) / 1000.0, 'f', 3);
    sendCommand(m_handle.get(), {"seek", seconds.constData(), "absolute+exact"});
}

void MpvPlayer::setRate(double rate)
{
    if (!m_handle || rate <= 0)
        return;
    // The core copies the value during the call, so the address of a parameter is enough.
    mpv_set_property_async(m_handle.get(), 0, "speed", MPV_FORMAT_DOUBLE, &rate);
}

void MpvPlayer::next()
{
    if (!m_handle)
        return;
    const char *nextEntry[] = {"playlist-next", nullptr};
    // This command is synchronous because its result decides whether the fallback below runs.
    if (mpv_command(m_handle.get(), nextEntry) >= 0)
        return;
    // No entry after this one: the list is this video alone, so play it again from the start.
    seek(0);
    // With keep-open the core pauses at the end of the file, so the seek alone would leave the
    // picture standing at the start.
    play();
}

void MpvPlayer::drainEvents()
{
    // One wakeup may stand for several events, so the queue is read until it is empty. The handle
    // is tested each round because a slot reached from handleEvent() may call dispose().
    while (m_handle) {
        const mpv_event *event = mpv_wait_event(m_handle.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        // The event belongs to the core and is valid only until the next mpv_wait_event(), so it
        // is handled right here.
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event &event)
{
    // Playing is derived from three flags, so it is compared before and after the event. If
    // eof-reached ends playing and a pause report follows, only the first emits playingChanged.
    const bool wasPlaying = isPlaying();
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        propertyChanged(property->name, property->data, property->format);
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        m_loaded = true;
        emit errorReported(200);
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        m_loaded = false;
        // A file that ends because it was stopped or replaced is not an error and is not reported.
        // The fallback keeps the reported code negative.
        if (end->reason == MPV_END_FILE_REASON_ERROR)
            emit errorReported(end->error < 0 ? end->error : MPV_ERROR_GENERIC);
        break;
    }
    default:
        break;
    }
    updatePlaying(wasPlaying);
}

void MpvPlayer::propertyChanged(const char *name, const void *data, int format)
{
    // A property without a value (nothing loaded) reads as false / zero.
    const bool flag = format == MPV_FORMAT_FLAG && *static_cast<const int *>(data) != 0;
    // The data is read only when the format matches, because a property without a value carries no
    // data to read.
    const double number = format == MPV_FORMAT_DOUBLE ? *static_cast<const double *>(data) : 0.0;
    const qint64 integer = format == MPV_FORMAT_INT64 ? *static_cast<const int64_t *>(data) : 0;
    if (std::strcmp(name, "pause") == 0) {
        m_paused = flag;
    } else if (std::strcmp(name, "eof-reached") == 0) {
        setFlag(m_completed, flag, &MpvPlayer::completedChanged);
    } else if (std::strcmp(name, "paused-for-cache") == 0) {
        setFlag(m_buffering, flag, &MpvPlayer::bufferingChanged);
    } else if (std::strcmp(name, "time-pos") == 0) {
        // Times do not use the zero fallback: without a value, the last position stays, and so
        // does the last duration below.
        if (format != MPV_FORMAT_DOUBLE)
            return;
        m_position = toMs(number);
        emit positionChanged(m_position);
    } else if (std::strcmp(name, "duration") == 0) {
        if (format != MPV_FORMAT_DOUBLE)
            return;
        m_duration = toMs(number);
        emit durationChanged(m_duration);
    } else if (std::strcmp(name, "speed") == 0) {
        if (format == MPV_FORMAT_DOUBLE && number != m_rate) {
            m_rate = number;
            emit rateChanged(m_rate);
        }
    } else if (std::strcmp(name, "dwidth") == 0 || std::strcmp(name, "dheight") == 0) {
        // Width and height arrive as separate events, so listeners can see a mixed size: going
        // from 1920x1080 to 1280x720 may pass through 1280x1080.
        QSize size = m_videoSize;
        if (std::strcmp(name, "dwidth") == 0)
            size.setWidth(int(integer));
        else
            size.setHeight(int(integer));
        if (size != m_videoSize) {
            m_videoSize = size;
            emit videoSizeChanged(m_videoSize);
        }
    }
}

void MpvPlayer::setFlag(bool &field, bool value, void (MpvPlayer::*changed)(bool))
{
    if (field == value)
        return;
    // The field is stored before the signal, so a slot that calls the getter sees the new value.
    field = value;
    emit(this->*changed)(value);
}

void MpvPlayer::updatePlaying(bool wasPlaying)
{
    if (isPlaying() != wasPlaying)
        emit playingChanged(isPlaying());
}
