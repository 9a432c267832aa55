#pragma once

#include <QQuickItem>

#include <memory>
#include <mutex>

struct mpv_handle;

// The media core is shared by the player object (GUI thread) and by the render context that
// draws its frames (render thread). A render context must be freed before its core, and the
// scene graph frees it whenever it pleases after the item is gone, so whoever lets go last
// destroys the core.
using MpvHandlePtr = std::shared_ptr<mpv_handle>;

// A new, initialised core that draws only through a render context and keeps the last frame
// at the end of the file so that "completed" can be observed.
MpvHandlePtr createMpvHandle();

// Carries mpv's "a new frame is ready" callback, which arrives on one of mpv's threads, to the
// item on the GUI thread. The item clears itself on destruction, so a late callback finds
// nobody instead of a dangling pointer.
class FrameWaker
{
public:
    explicit FrameWaker(QQuickItem *item) : m_item(item) {}
    void detach();
    // Calls the item's slot or invokable of that name on the item's thread, if it still lives.
    void post(const char *method);
    // The render context's callback: a new frame is due, so the item must be synced again.
    static void wakeCallback(void *waker) { static_cast<FrameWaker *>(waker)->post("update"); }

private:
    std::mutex m_lock;
    QQuickItem *m_item;
};
using FrameWakerPtr = std::shared_ptr<FrameWaker>;
