#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The one road by which a remote picture reaches the screen: the deciphered bytes of an
// enciphered picture, from the disk cache ("vexabox_ImageCache", keyed by the MD5 of the
// address) or fetched and deciphered. Transfers run concurrently on a network thread of their
// own (several in flight, as a browser does); only deciphering takes a worker of the pool.
// Concurrent requests for one address share one fetch, and the bytes of the pictures asked for
// last stay in memory for a while, so that one view's several reads of a picture (its size,
// then its frames; a sharper decode when zoomed) make one fetch even when the disk cache is
// not open. The disk cache keeps within its limit by dropping the least recently used pictures.
struct ImageResult
{
    std::optional<QByteArray> bytes; // the plain picture bytes, or nothing on failure
    QString error;                   // why it failed
};

namespace ImageRequestAsync {
using Callback = std::function<void(const ImageResult &)>;
using Ticket = quint64;

// Callable from any thread. done runs in context's thread, and not at all once context is gone.
Ticket getImageRequest(const QString &address, QObject *context, Callback done);
// Fetch and decipher without the cache.
Ticket isolatedImage(const QString &address, QObject *context, Callback done);
// The caller no longer wants the answer; a transfer nobody waits for any more is abandoned.
void cancel(Ticket ticket);
// Drops the pictures kept in memory; later reads go to the disk cache or the network (as after
// a restart, or once the disk cache was emptied).
void forgetRecent();

// Lower-case hexadecimal MD5 of the address's UTF-8 bytes.
QString cacheKey(const QString &address);

// How many bytes of pictures the disk cache holds at most.
constexpr qint64 defaultCacheLimit = 500LL * 1000 * 1000;
qint64 cacheLimit();
void setCacheLimit(qint64 bytes);
} // namespace ImageRequestAsync

namespace Utils {
// The picture address of a content record: the first present, non-empty field of a fixed list.
QString getPICURL(const QVariantMap &record);
} // namespace Utils
