// How fast pictures become pixels: deciphering against raw OpenSSL on the same buffer, and the
// time from request to decoded picture on a cache hit and a miss against a local host.
#include "client_fixture.h"
#include "net/encdecrypt.h"
#include "media/image_request_async.h"
#include "picture_server.h"

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QEventLoop>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

namespace {
QByteArray randomBytes(qsizetype size)
{
    // The fixed seed gives every run the same bytes, so timings of different runs compare like
    // with like. The buffer is filled as 32-bit words, so size must be a multiple of four: 200 *
    // 1024 bytes take 51,200 words.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

void decryptImage(benchmark::State &state)
{
    // Enciphering happens once, before the loop, so only deciphering is timed.
    const QByteArray cipher = EncDecrypt::encryptImage(randomBytes(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncDecrypt::decryptImage(cipher));
    // Throughput counts enciphered bytes, as rawOpenSsl does, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * cipher.size());
}

// The same work straight through OpenSSL, as the floor to compare against.
void rawOpenSsl(benchmark::State &state)
{
    const QByteArray cipher = EncDecrypt::encryptImage(randomBytes(state.range(0)));
    const EncDecrypt::Keys keys = EncDecrypt::mediaKeys();
    // EVP_DecryptUpdate may write up to one block more than its input, hence the 16 spare bytes.
    QByteArray out(cipher.size() + 16, Qt::Uninitialized);
    // The algorithm is looked up once, outside the timing; the context is made anew in each round
    // and is part of the measured cost.
    EVP_CIPHER *aes = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    for (auto _ : state) {
        EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
        int n = 0, m = 0;
        EVP_DecryptInit_ex2(ctx, aes, reinterpret_cast<const unsigned char *>(keys.key.constData()),
                            reinterpret_cast<const unsigned char *>(keys.iv.constData()), nullptr);
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n,
                          reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size()));
        // The last block goes right behind the n bytes already written.
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + n, &m);
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_free(aes);
    state.SetBytesProcessed(int64_t(state.iterations()) * cipher.size());
}

QImage requestAndDecode(const QString &address)
{
    std::optional<ImageResult> result;
    QObject context;
    QEventLoop loop;
    ImageRequestAsync::getImageRequest(address, &context, [&](const ImageResult &r) {
        result = r;
        loop.quit();
    });
    // Blocks until the callback has stored its result and quit the loop; the callback writes to
    // locals of this frame, so the function must wait for it. A result without bytes gives a null
    // image.
    loop.exec();
    return result && result->bytes ? QImage::fromData(*result->bytes) : QImage();
}

void pictureFromCache(benchmark::State &state)
{
    ClientFixture client;
    PictureServer server;
    server.addPicture("/hit.png", 800, 600);
    // This untimed request fills the cache, so the loop below measures hits.
    requestAndDecode(server.url("/hit.png"));
    for (auto _ : state)
        benchmark::DoNotOptimize(requestAndDecode(server.url("/hit.png")));
}

void pictureFromNetwork(benchmark::State &state)
{
    ClientFixture client;
    PictureServer server;
    server.addPicture("/miss.png", 800, 600);
    int i = 0;
    for (auto _ : state) {
        // A new address each time: nothing in the cache, one transfer and one decipher.
        benchmark::DoNotOptimize(requestAndDecode(server.url(QStringLiteral("/miss.png?%1").arg(i++))));
    }
}
} // namespace

// Both deciphering benchmarks take the same sizes in bytes, 200 KiB and 2 MiB, so their rows pair
// up.
BENCHMARK(decryptImage)->Arg(200 * 1024)->Arg(2 * 1024 * 1024);
BENCHMARK(rawOpenSsl)->Arg(200 * 1024)->Arg(2 * 1024 * 1024);
BENCHMARK(pictureFromCache)->Unit(benchmark::kMillisecond);
BENCHMARK(pictureFromNetwork)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is built, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
