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
// Concurrent requests for one address share one fetch.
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

// Lower-case hexadecimal MD5 of the address's UTF-8 bytes.
QString cacheKey(const QString &address);
} // namespace ImageRequestAsync

namespace Utils {
// The picture address of a content record: the first present, non-empty field of a fixed list.
QString getPICURL(const QVariantMap &record);
} // namespace Utils
