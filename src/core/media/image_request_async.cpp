/*
 * Delivers deciphered pictures by address from memory, the disk cache or the network. The public
 * functions can be called on any thread and queue their work to one pipeline object on its own
 * thread, so its tables need no lock. There request() joins a running fetch or looks in the
 * caches, fetch() transfers the bytes, decipher() hands them to a pool worker, and finish()
 * answers the waiters. Each of these steps finds its work by a key in the table of requests in
 * flight, and finish() removes that entry.
 */
#include "media/image_request_async.h"

#include "app/app_global.h"
#include "net/encdecrypt.h"
#include "app/worker_pool.h"

#include <QCache>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

// Atomic because pool workers read it in decipher() while another thread may be setting it.
std::atomic<qint64> g_cacheLimit{ImageRequestAsync::defaultCacheLimit};

// Enough for the pictures of the screens in view, so a picture read twice within a moment
// comes from memory.
constexpr qint64 kRecentBytesLimit = 32LL * 1024 * 1024;

// One caller waiting for a picture. The guarded context pointer turns null when the object is
// destroyed, and finish() then skips the callback.
struct Waiter
{
    ImageRequestAsync::Ticket ticket;
    QPointer<QObject> context;
    ImageRequestAsync::Callback done;
};

// Lives on its own thread; every member is touched only there.
class ImagePipeline : public QObject
{
public:
    static ImagePipeline *instance()
    {
        // A static initializer runs once even when several threads arrive together. The pipeline
        // is made without a parent because an object with a parent cannot be moved to another
        // thread.
        static ImagePipeline *pipeline = [] {
            auto *thread = new QThread();
            thread->setObjectName(QStringLiteral("image-network"));
            thread->start();
            auto *p = new ImagePipeline();
            p->moveToThread(thread);
            return p;
        }();
        return pipeline;
    }

    // Runs on the caller's thread, hence the atomic counter. The first ticket is 1.
    ImageRequestAsync::Ticket nextTicket()
    {
        static QAtomicInteger<quint64> counter(0);
        return ++counter;
    }

    void request(const QString &address, bool useCache, Waiter waiter)
    {
        // The prefix keeps cached and isolated requests for one address apart: joined together, an
        // isolated one could be answered from the disk cache. Asking for the same address both
        // ways makes two entries.
        const QString key = (useCache ? QStringLiteral("c:") : QStringLiteral("n:")) + address;
        auto it = m_inFlight.find(key);
        if (it != m_inFlight.end()) {
            it->waiters.append(std::move(waiter));
            return;
        }
        // The entry has to exist before the caches are searched, because finish() takes the
        // waiters from it even on a hit.
        Entry &entry = m_inFlight[key];
        entry.address = address;
        entry.useCache = useCache;
        entry.waiters.append(std::move(waiter));

        if (useCache) {
            // The bytes are copied into the result first, because finish() inserts this address
            // again and QCache then deletes the object that recent points to. The copy shares its
            // data, so it costs little.
            if (const QByteArray *recent = m_recent.object(address))
                return finish(key, {*recent, {}});
            if (KvBox *box = AppGlobal::imageCacheBox.get()) {
                const QString cacheKey = ImageRequestAsync::cacheKey(address);
                const QByteArray cached = box->bytes(cacheKey);
                // Empty bytes count as a miss, and the picture is fetched.
                if (!cached.isEmpty()) {
                    // A picture read is a use: it is kept over those not shown for longer.
                    box->touch(cacheKey);
                    return finish(key, {cached, {}});
                }
            }
        }
        fetch(key);
    }

    void forgetRecent() { m_recent.clear(); }

    void cancel(ImageRequestAsync::Ticket ticket)
    {
        for (auto it = m_inFlight.begin(); it != m_inFlight.end(); ++it) {
            auto &waiters = it->waiters;
            waiters.removeIf([ticket](const Waiter &w) { return w.ticket == ticket; });
            // Once the transfer is over, reply is null and the entry stays: deciphering runs on,
            // and finish() still keeps the bytes in memory for a cached request though nobody is
            // waiting.
            if (waiters.isEmpty() && it->reply) {
                // Nobody wants this picture any more: stop its transfer.
                QNetworkReply *reply = it->reply;
                // The entry goes before abort(), because abort() emits finished() at once and the
                // handler in fetch() has to find nothing under this key.
                it->reply = nullptr;
                m_inFlight.erase(it);
                reply->abort();
                return;
            }
        }
    }

private:
    struct Entry
    {
        QString address;
        bool useCache = true;
        QList<Waiter> waiters;
        QPointer<QNetworkReply> reply;
    };

    void fetch(const QString &key)
    {
        const QUrl url(m_inFlight[key].address);
        if (!url.isValid() || url.isRelative())
            return finish(key, {std::nullopt, QStringLiteral("not an absolute address: %1").arg(m_inFlight[key].address)});
        // Created here rather than in the constructor, which runs on the thread that first calls
        // instance(); the manager has to belong to the network thread.
        if (!m_network)
            m_network = new QNetworkAccessManager(this);
        QNetworkReply *reply = m_network->get(QNetworkRequest(url));
        m_inFlight[key].reply = reply;
        connect(reply, &QNetworkReply::finished, this, [this, key, reply, url] {
            reply->deleteLater();
            auto it = m_inFlight.find(key);
            // A cancelled address may have been asked for again under the same key, so the reply
            // is compared too; otherwise an old transfer could end the new one's entry.
            if (it == m_inFlight.end() || it->reply != reply)
                return; // abandoned
            // Marks the transfer as over, so that cancel() leaves the entry alone while a worker
            // deciphers it.
            it->reply = nullptr;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status != 200) {
                // Status 0 means that no HTTP answer came, as when the host cannot be reached, so
                // the network error text is used.
                const QString why = status ? QStringLiteral("HTTP request failed, statusCode: %1, %2").arg(status).arg(url.toString())
                                           : reply->errorString();
                return finish(key, {std::nullopt, why});
            }
            const QByteArray body = reply->readAll();
            if (body.isEmpty())
                return finish(key, {std::nullopt, QStringLiteral("HTTP request is an empty file")});
            decipher(key, body);
        });
    }

    void decipher(const QString &key, const QByteArray &body)
    {
        // Copied out here because the worker must not touch m_inFlight, which belongs to the
        // pipeline's thread.
        const bool store = m_inFlight[key].useCache;
        const QString address = m_inFlight[key].address;
        QPointer<ImagePipeline> self(this);
        QtConcurrent::run(WorkerPool::instance(), [self, key, body, store, address] {
            ImageResult result;
            result.bytes = EncDecrypt::decryptImage(body);
            if (!result.bytes) {
                result.error = QStringLiteral("EncDecrypt failed");
            } else if (KvBox *box = store ? AppGlobal::imageCacheBox.get() : nullptr) {
                box->put(ImageRequestAsync::cacheKey(address), *result.bytes);
                // Past the limit, down to nine tenths of it: ordering the cache by use then
                // happens once per many pictures rather than for each new one.
                const qint64 limit = ImageRequestAsync::cacheLimit();
                // With the default limit of 500,000,000 bytes, going past it trims the cache to
                // 450,000,000.
                if (box->storedBytes() > limit)
                    box->evictLeastRecentlyUsed(limit - limit / 10);
            }
            // Goes back to the pipeline's thread, as finish() changes m_inFlight and m_recent.
            if (self)
                QMetaObject::invokeMethod(self, [self, key, result] { self->finish(key, result); });
        });
    }

    void finish(const QString &key, const ImageResult &result)
    {
        // Taken out before anyone is answered, so a callback that asks for the address again gets
        // a new entry, not one already finished.
        const Entry entry = m_inFlight.take(key);
        // The cost is the size in bytes, at least 1, against the 32 MiB limit. QCache drops an
        // object that costs more than the whole limit, so such a picture is not held in memory.
        if (entry.useCache && result.bytes)
            m_recent.insert(entry.address, new QByteArray(*result.bytes), qMax<qsizetype>(1, result.bytes->size()));
        for (const Waiter &waiter : entry.waiters) {
            if (!waiter.context)
                continue;
            // Runs the callback on the context's own thread; the context is tested again there, as
            // it may go away between posting and running.
            QMetaObject::invokeMethod(waiter.context, [done = waiter.done, result, context = waiter.context] {
                if (context)
                    done(result);
            });
        }
    }

    QHash<QString, Entry> m_inFlight;
    // Plain bytes by address, least recently asked for dropped first.
    QCache<QString, QByteArray> m_recent{kRecentBytesLimit};
    QNetworkAccessManager *m_network = nullptr;
};

ImageRequestAsync::Ticket start(const QString &address, bool useCache, QObject *context,
                                ImageRequestAsync::Callback done)
{
    ImagePipeline *pipeline = ImagePipeline::instance();
    // Drawn before the request is queued, so the caller has a ticket to cancel with at once. A
    // cancel() from the same thread is queued behind the request and finds its waiter.
    const ImageRequestAsync::Ticket ticket = pipeline->nextTicket();
    Waiter waiter{ticket, context, std::move(done)};
    QMetaObject::invokeMethod(pipeline, [pipeline, address, useCache, waiter = std::move(waiter)]() mutable {
        pipeline->request(address, useCache, std::move(waiter));
    });
    return ticket;
}

} // namespace

ImageRequestAsync::Ticket ImageRequestAsync::getImageRequest(const QString &address, QObject *context, Callback done)
{
    return start(address, true, context, std::move(done));
}

ImageRequestAsync::Ticket ImageRequestAsync::isolatedImage(const QString &address, QObject *context, Callback done)
{
    return start(address, false, context, std::move(done));
}

void ImageRequestAsync::cancel(Ticket ticket)
{
    ImagePipeline *pipeline = ImagePipeline::instance();
    QMetaObject::invokeMethod(pipeline, [pipeline, ticket] { pipeline->cancel(ticket); });
}

void ImageRequestAsync::forgetRecent()
{
    // Leaves requests in flight alone; their pictures enter the memory cache again when they
    // finish.
    ImagePipeline *pipeline = ImagePipeline::instance();
    QMetaObject::invokeMethod(pipeline, [pipeline] { pipeline->forgetRecent(); });
}

QString ImageRequestAsync::cacheKey(const QString &address)
{
    // request() reads the disk cache and decipher() writes it under this key, so a change here
    // makes the pictures already stored unreachable.
    return EncDecrypt::toMd5(address.toUtf8());
}

qint64 ImageRequestAsync::cacheLimit()
{
    return g_cacheLimit;
}

void ImageRequestAsync::setCacheLimit(qint64 bytes)
{
    // Evicts nothing by itself; the new limit counts from the next picture written to the disk
    // cache.
    g_cacheLimit = bytes;
}

QString Utils::getPICURL(const QVariantMap &record)
{
    // The order is the priority: a record with both "cover" and "img_url" gives "img_url". "url"
    // is the last resort, and a record without any of them gives an empty string.
    static const QStringList fields = {
        QStringLiteral("cover_url"), QStringLiteral("media_url"), QStringLiteral("img_url"),
        QStringLiteral("resource_url"), QStringLiteral("thumb_horizontal"), QStringLiteral("thumb_vertical"),
        QStringLiteral("cover_thumb_horizontal"), QStringLiteral("cover_thumb_vertical"),
        QStringLiteral("cover_vertical"), QStringLiteral("cover_horizontal"), QStringLiteral("thumb_horizontal_url"),
        QStringLiteral("cover"), QStringLiteral("thumb"), QStringLiteral("thumb_vertical_url"), QStringLiteral("img"),
    };
    for (const QString &field : fields) {
        const QString value = record.value(field).toString();
        if (!value.isEmpty())
            return value;
    }
    return record.value(QStringLiteral("url")).toString();
}
