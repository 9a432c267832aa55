// Scrolling the home feed: a category of 1,000 items with covers, served by a vexa-server
// process of its own, scrolled top to bottom at a steady speed in a real window; every frame's
// time is recorded (from the frame's start, after animations, to its swap). A bare ListView of
// the same rows (local pictures, plain texts) is scrolled the same way in the same run as the
// floor of the stack. Prints frames over 16.7 ms, the 99th percentile, the picture requests the
// server saw (each cover should be fetched once) and resident memory against an empty window.
//
//   build/bench/bench_home_scroll [pixels-per-second]              (offscreen, software)
//   tests/support/with_xvfb.sh build/bench/bench_home_scroll        (OpenGL on a virtual display)
#include "app/app_global.h"
#include "client_fixture.h"
#include "common/engine_setup.h"
#include "home/home_content_state.h"
#include "quick_find.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
constexpr int itemCount = 1000;
constexpr qint64 benchCategory = 99;
constexpr double frameBudgetMs = 1000.0 / 60;

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+)"));
    const auto match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// A database holding the demo content plus a category of itemCount articles with covers.
void prepareData(const QString &dir)
{
    VexaServer server;
    server.setLogging(false);
    ServerConfig config;
    config.dataDir = dir;
    config.ports = {0};
    QString error;
    if (!server.start(config, &error))
        qFatal("server: %s", qPrintable(error));
    server.db().sql().transaction([&] {
        server.db().sql().exec(QStringLiteral("INSERT INTO categories (id, name, type, show_first, sort) "
                                              "VALUES (?1, '长列表', 'normal', 0, 99)"),
                               {benchCategory});
        for (int i = 0; i < itemCount; ++i)
            server.db().sql().exec(
                QStringLiteral("INSERT INTO contents (type, title, cover, author_id, category_id, hot, view_num, "
                               "created_at) VALUES ('post', ?1, ?2, 3, ?3, ?4, ?5, '2024-05-01 12:00:00')"),
                {QStringLiteral("第%1条 长列表里的一篇文章，标题有时很长，会占满两行甚至三行").arg(itemCount - i),
                 QStringLiteral("pic/750x260/scroll-%1.jpg").arg(i), benchCategory, i % 9 == 0 ? 1 : 0, i * 37});
        // The server draws only the pictures its demo content names; these covers are such content.
        server.db().sql().exec(QStringLiteral("INSERT OR IGNORE INTO media_names (path) SELECT cover FROM contents "
                                              "WHERE category_id = ?1"),
                               {benchCategory});
        return true;
    });
}

// The server in a process of its own, so that its work (drawing covers on first request) does
// not run on the window's thread; its request log is how picture fetches are counted.
struct ServerProcess
{
    QProcess process;
    QString line;
    QByteArray log;

    explicit ServerProcess(const QString &dir)
    {
        process.setProgram(QStringLiteral(VEXA_SERVER_PATH));
        process.setArguments({QStringLiteral("--data-dir"), dir, QStringLiteral("--port"), QStringLiteral("0")});
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&process, &QProcess::readyReadStandardError, [this] { log += process.readAllStandardError(); });
        process.start();
        const QRegularExpression lineText(QStringLiteral("vexa-server: line (\\S+)"));
        if (!QTest::qWaitFor([&] { return lineText.match(QString::fromUtf8(log)).hasMatch(); }, 30000))
            qFatal("vexa-server did not start: %s", log.constData());
        line = lineText.match(QString::fromUtf8(log)).captured(1);
    }
    ~ServerProcess()
    {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Picture requests since the mark: all of them, and how many distinct addresses.
    QPair<int, int> pictureRequests(qsizetype mark) const
    {
        int all = 0;
        QSet<QByteArray> distinct;
        for (const QByteArray &entry : log.mid(mark).split('\n')) {
            const qsizetype at = entry.indexOf(" /media/");
            if (entry.contains(" GET ") && at >= 0) {
                ++all;
                distinct.insert(entry.mid(at + 1, entry.indexOf(' ', at + 1) - at - 1));
            }
        }
        return {all, int(distinct.size())};
    }
};

struct ScrollRun
{
    QList<double> framesMs;
    qint64 rssBeforeKb = 0;
    qint64 rssAfterKb = 0;
    double seconds = 0;

    int over() const
    {
        return int(std::count_if(framesMs.begin(), framesMs.end(), [](double ms) { return ms > frameBudgetMs; }));
    }
    double percentile(double p) const
    {
        if (framesMs.isEmpty())
            return 0;
        QList<double> sorted = framesMs;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(qMin(sorted.size() - 1, qsizetype(p * double(sorted.size()))));
    }
    void print(const char *name) const
    {
        std::printf("%-10s frames %5lld  over 16.7 ms %5d  p99 %6.2f ms  p50 %5.2f ms  max %6.2f ms  "
                    "RSS %lld -> %lld MB (+%lld MB)  %.1f s\n",
                    name, static_cast<long long>(framesMs.size()), over(), percentile(0.99), percentile(0.5),
                    framesMs.isEmpty() ? 0 : *std::max_element(framesMs.begin(), framesMs.end()),
                    static_cast<long long>(rssBeforeKb / 1024), static_cast<long long>(rssAfterKb / 1024),
                    static_cast<long long>((rssAfterKb - rssBeforeKb) / 1024), seconds);
    }
};

// Shows qml in the window (empty first, for the memory baseline), then scrolls the ListView
// that listOf finds from top to bottom at speed pixels per second; done tells when the end is
// the list's real end.
ScrollRun scroll(QQuickView &window, const QByteArray &qml, const std::function<QQuickItem *(QQuickItem *)> &listOf,
                 const std::function<bool()> &done, double speed, const std::function<QByteArray()> &log = {})
{
    ScrollRun run;
    QQmlComponent empty(window.engine());
    empty.setData("import QtQuick\nItem {}", QUrl());
    window.setContent(QUrl(), &empty, empty.create());
    QTest::qWait(500);
    run.rssBeforeKb = residentKb();

    QQmlComponent component(window.engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench.qml")));
    QObject *root = component.create();
    if (!root)
        qFatal("%s", qPrintable(component.errorString()));
    window.setContent(QUrl(), &component, root);
    QQuickItem *list = nullptr;
    if (!QTest::qWaitFor([&] { return (list = listOf(window.rootObject())) && list->property("count").toInt() > 0; }, 30000))
        qFatal("the list did not fill (server said: %s)", log ? log().constData() : "");
    QTest::qWait(1000); // the first covers

    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> frameStart{-1};
    qint64 lastAdvance = clock.nsecsElapsed();
    double y = list->property("contentY").toDouble();
    bool finished = false;
    const auto started = QObject::connect(&window, &QQuickWindow::afterAnimating, list, [&] {
        const qint64 now = clock.nsecsElapsed();
        frameStart = now;
        const double top = list->property("originY").toDouble() - list->property("topMargin").toDouble();
        const double end = top + list->property("contentHeight").toDouble() - list->height();
        y = qMin(end, y + speed * double(now - lastAdvance) / 1e9);
        lastAdvance = now;
        list->setProperty("contentY", y);
        if (y >= end - 0.5 && done())
            finished = true;
    });
    const auto swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const qint64 start = frameStart.exchange(-1);
        if (start >= 0)
            run.framesMs.append(double(clock.nsecsElapsed() - start) / 1e6);
        QMetaObject::invokeMethod(&window, "update", Qt::QueuedConnection);
    }, Qt::DirectConnection);
    window.update();
    const qint64 begun = clock.elapsed();
    if (!QTest::qWaitFor([&] { return finished; }, 600000))
        std::printf("scroll did not reach the end in time\n");
    run.seconds = double(clock.elapsed() - begun) / 1000;
    QObject::disconnect(started);
    QObject::disconnect(swapped);
    QTest::qWait(500);
    run.rssAfterKb = residentKb();
    return run;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    EngineSetup::beforeApplication();
    QGuiApplication app(argc, argv);
    const double speed = argc > 1 ? QByteArray(argv[1]).toDouble() : 2000;

    QTemporaryDir serverDir;
    prepareData(serverDir.path());
    ServerProcess server(serverDir.path());
    ClientFixture client({server.line});
    // Line selection belongs to the launch screen, which the bench does not show.
    AppGlobal::apiLines = {server.line};
    AppGlobal::currentLine = server.line;

    QTemporaryDir pictureDir;
    QImage cover(750, 260, QImage::Format_RGB32);
    cover.fill(QColor(0x46, 0x82, 0xB4));
    const QString coverPath = QDir(pictureDir.path()).filePath(QStringLiteral("cover.png"));
    cover.save(coverPath);

    QQuickView window;
    EngineSetup::prepare(window.engine());
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.resize(702, 800);
    window.show();
    std::printf("platform %s, scene graph %s, %d items at %.0f px/s\n", qPrintable(QGuiApplication::platformName()),
                window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software" : "hardware",
                itemCount, speed);

    const auto feedList = [](QQuickItem *root) -> QQuickItem * {
        QQuickItem *frame = findItem(root, QStringLiteral("listFrame"));
        return frame && frame->isVisible() ? frame->property("listView").value<QQuickItem *>() : nullptr;
    };
    const qsizetype mark = server.log.size();
    const ScrollRun feed = scroll(
        window, QStringLiteral("import QtQuick\nimport Vexa\nHomeContentPage { mid: %1; type: 'normal' }").arg(benchCategory).toUtf8(),
        feedList,
        [&] {
            auto *page = findItem(window.rootObject(), QStringLiteral("homeContentPage"));
            return page && page->property("feedState").value<HomeContentState *>()->model()->atEnd();
        },
        speed, [&] { return server.log.right(2000); });
    const auto [requests, distinct] = server.pictureRequests(mark);

    const QByteArray bare = QStringLiteral(R"(import QtQuick
ListView {
    objectName: "bareList"
    model: %1
    reuseItems: true
    delegate: Item {
        width: ListView.view.width; height: width / 2 / 375 * 130 + 20
        Image { width: parent.width / 2; height: width / 375 * 130; source: "file://%2"; asynchronous: true; fillMode: Image.PreserveAspectCrop }
        Text { x: parent.width / 2 + 10; width: parent.width / 2 - 10; wrapMode: Text.Wrap; maximumLineCount: 3; font.bold: true; font.pixelSize: 15
               text: "第" + index + "条 长列表里的一篇文章，标题有时很长，会占满两行甚至三行" }
        Text { x: parent.width / 2 + 10; y: parent.height - 40; font.pixelSize: 11; text: "作者・2024年05月01日・" + index * 37 + "浏览" }
    }
})")
                               .arg(itemCount)
                               .arg(coverPath)
                               .toUtf8();
    const ScrollRun reference = scroll(
        window, bare, [](QQuickItem *root) { return root && root->objectName() == QLatin1String("bareList") ? root : nullptr; },
        [] { return true; }, speed);

    feed.print("home feed");
    reference.print("bare list");
    std::printf("picture requests %d for %d distinct covers (each once: %s); p99 ratio %.2fx the bare list\n", requests,
                distinct, requests == distinct ? "yes" : "no",
                reference.percentile(0.99) > 0 ? feed.percentile(0.99) / reference.percentile(0.99) : 0.0);
    return 0;
}
