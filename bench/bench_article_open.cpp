// How long an article with 20 pictures takes from opening to its first full frame (every
// picture of its body drawn) against the same article's text alone, both served by a local
// reference server and drawn headless. Prints both times and the ratio; the first opening of
// each is cold (pictures fetched and deciphered), the later ones find them cached.
#include "api_session.h"
#include "client_fixture.h"
#include "app/app_global.h"
#include "store/kv_box.h"
#include "common/engine_setup.h"
#include "quick_find.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
constexpr int repeats = 5;

// Milliseconds from creating the page to the first frame swapped once its body stands with
// every picture drawn; -1 when it never does.
double openToFullFrame(QQuickView &view, const QString &cid, int pictures)
{
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport Vexa\nHomeContentDetailPage { width: 1100; height: 800; cid: \"" + cid.toUtf8()
                          + "\" }",
                      QUrl(QStringLiteral("qrc:/bench.qml")));
    QElapsedTimer clock;
    clock.start();
    auto *page = qobject_cast<QQuickItem *>(component.create(view.rootContext()));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return -1;
    }
    page->setParentItem(view.contentItem());
    bool full = false;
    double at = -1;
    const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] {
        if (full && at < 0)
            at = double(clock.nsecsElapsed()) / 1e6;
    });
    (void)QTest::qWaitFor([&] {
        QQuickItem *body = findItem(page, QStringLiteral("articleBody"));
        if (!body || body->property("reading").toBool() || body->height() <= 0)
            return false;
        const auto images = visibleItemsNamed(body, QStringLiteral("htmlImage"));
        if (images.size() < pictures)
            return false;
        full = std::all_of(images.begin(), images.end(), [](QQuickItem *i) { return i->property("loaded").toBool(); });
        if (full)
            view.update();
        return at >= 0;
    }, 60000);
    QObject::disconnect(connection);
    delete page;
    return at;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ClientFixture client;
    VexaServer &server = client.startServer();
    AppGlobal::keepToken(ApiSession::demo(server).token());
    const QString gallery = server.db().sql().scalar(
        QStringLiteral("SELECT id FROM contents WHERE title = '图集：二十张配图的长文'")).toString();
    const QString textOnly = server.db().sql().scalar(
        QStringLiteral("SELECT id FROM contents WHERE title = '图集：二十张配图的长文（纯文字版）'")).toString();
    if (gallery.isEmpty() || textOnly.isEmpty()) {
        std::fprintf(stderr, "the demo articles are missing\n");
        return 1;
    }
    QQuickView view;
    EngineSetup::prepare(view.engine());
    view.resize(1100, 800);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;

    QList<double> pictures, text;
    double coldPictures = -1, coldText = -1;
    for (int i = 0; i <= repeats; ++i) {
        const double p = openToFullFrame(view, gallery, 20);
        const double t = openToFullFrame(view, textOnly, 0);
        if (i == 0) {
            coldPictures = p;
            coldText = t;
        } else {
            pictures << p;
            text << t;
        }
    }
    std::printf("article with 20 pictures, first full frame: cold %.0f ms, cached %.0f ms (median of %d)\n", coldPictures,
                median(pictures), repeats);
    std::printf("same article, text alone:                   cold %.0f ms, cached %.0f ms\n", coldText, median(text));
    if (median(text) > 0 && coldText > 0)
        std::printf("ratio pictures / text: cold %.2fx, cached %.2fx\n", coldPictures / coldText,
                    median(pictures) / median(text));
    return 0;
}
