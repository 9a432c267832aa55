// What checking a box costs as it opens, on a picture cache at its 500 MB limit: SQLite's quick
// check (every page read) and the header check, against a bare open of the same file that reads
// the same first page of entries.
#include "store/kv_box.h"
#include "times_reporter.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {
const QString cacheName = QStringLiteral("vexabox_ImageCache");

// A cache of 2,500 pictures of 200 KB: 500 MB, the size at which the start empties it.
const QString &cacheDir()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        auto box = KvBox::open(dir.path(), cacheName);
        QByteArray picture(200 * 1024, Qt::Uninitialized);
        for (int i = 0; i < 2500; ++i) {
            QRandomGenerator(i).fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);
            box->put(QString::number(i), picture);
        }
        std::printf("cache box: %.0f MB\n", double(box->fileSize()) / 1e6);
        return true;
    }();
    Q_UNUSED(made);
    static const QString path = dir.path();
    return path;
}

void openWholeCheck(benchmark::State &state)
{
    const QString dir = cacheDir();
    for (auto _ : state)
        benchmark::DoNotOptimize(KvBox::open(dir, cacheName, KvBox::Check::Whole));
}

void openHeaderCheck(benchmark::State &state)
{
    const QString dir = cacheDir();
    for (auto _ : state)
        benchmark::DoNotOptimize(KvBox::open(dir, cacheName, KvBox::Check::Header));
}

// The floor: SQLite opened by hand, one row of entries read, closed.
void bareOpen(benchmark::State &state)
{
    const QByteArray path = (cacheDir() + QLatin1Char('/') + cacheName + QStringLiteral(".sqlite")).toUtf8();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "SELECT 1 FROM entries LIMIT 1", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
}

} // namespace

BENCHMARK(openWholeCheck)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(openHeaderCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(bareOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Wall time: opening a box waits on the disk.
    TimesReporter reporter(TimesReporter::Clock::Wall);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double bare = reporter.seconds("bareOpen");
    for (const char *name : {"openWholeCheck", "openHeaderCheck"}) {
        if (const double ratio = reporter.ratio(name, "bareOpen"))
            std::printf("%s: %.1f ms, %.1fx the bare open (%.2f ms)\n", name, reporter.seconds(name) * 1e3, ratio, bare * 1e3);
    }
    return 0;
}
