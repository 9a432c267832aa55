// What a content span costs over the bare rich-text item it wraps: a column of comment texts
// made and drawn once, with ContentSpan and with a Text given the same rich text. Prints the
// ratio at the end.
#include "client_fixture.h"
#include "common/engine_setup.h"
#include "text/rich_text.h"
#include "times_reporter.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
constexpr int rows = 300;

// Both %1 places take the same number, so row 7 names itself and links to c/7?from=list. The
// double spaces, line break, indent and tab are white space to be kept, and the long sentence has
// to wrap in the 500-pixel column.
QStringList storedTexts()
{
    QStringList texts;
    for (int i = 0; i < rows; ++i) {
        texts << QStringLiteral("第%1条评论：  说得好，详情见 https://vexa.example/c/%1?from=list 。\n"
                                "    第二行也保留缩进，和\t制表符；很长的一句话会在窄栏里折行显示出来。")
                     .arg(i);
    }
    return texts;
}

// Both benchmarks run through here and differ only in the delegate and the model strings. The
// window and engine are set up once, outside the timed loop; each pass compiles the QML, builds
// the rows, renders them and tears them down.
void drawColumn(benchmark::State &state, const QByteArray &delegate, const QStringList &model)
{
    ClientFixture client;
    QQuickView view;
    EngineSetup::prepare(view.engine());
    view.rootContext()->setContextProperty(QStringLiteral("texts"), model);
    view.resize(520, 800);
    view.show();
    const QByteArray qml = "import QtQuick\nimport Vexa\nColumn {\n    width: 500\n"
                           "    Repeater { model: texts; delegate: " + delegate + " }\n}\n";
    for (auto _ : state) {
        QQmlComponent component(view.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/bench.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create(view.rootContext()));
        if (!root) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        root->setParentItem(view.contentItem());
        benchmark::DoNotOptimize(root->implicitHeight());
        // grabWindow renders synchronously, which brings drawing into the timed pass without
        // waiting for the event loop.
        benchmark::DoNotOptimize(view.grabWindow());
        // Without this the column would stay under the content item and be drawn again in later
        // passes.
        delete root;
    }
}

void contentSpans(benchmark::State &state)
{
    drawColumn(state, "ContentSpan { width: 500; text: modelData; style: \"font_black_31_17\"; "
                      "lightStyle: \"font_blue_30_17\" }",
               storedTexts());
}

// The floor: the same rich text, made beforehand, in a bare text item.
void bareRichText(benchmark::State &state)
{
    QStringList html;
    Utils::ContentSpanOptions options;
    options.style.fontSize = 17;
    options.lightStyle.fontSize = 17;
    // This conversion happens before the timed loop, so the bare item is not charged for it, while
    // ContentSpan receives the unconverted text inside the loop.
    for (const QString &text : storedTexts())
        html << Utils::getContentSpan(text, options).toHtml();
    drawColumn(state, "Text { width: 500; wrapMode: Text.Wrap; textFormat: Text.RichText; text: modelData }", html);
}

} // namespace

BENCHMARK(contentSpans)->Unit(benchmark::kMillisecond);
BENCHMARK(bareRichText)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter(TimesReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const double ratio = reporter.ratio("contentSpans", "bareRichText"))
        std::printf("%d content spans cost %.2fx the bare rich-text items\n", rows, ratio);
    return 0;
}
