// How long a long body takes to become blocks, against the bare parser on the same text: the
// gap is what the walk into blocks and the escaping cost on top of parsing. On a shared machine
// run it with --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true.
#include "text/html_blocks.h"
#include "text/image_preview.h"
#include "times_reporter.h"

#include <QCoreApplication>
#include <QMap>

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <cstdio>

namespace {
// An article as the demo server writes them, repeated to the size asked: headings, paragraphs
// with links and looks, pictures, a video, lists, a quote and topic chips, in two scripts.
QString articleBody(qsizetype size)
{
    const QString section = QStringLiteral(
        "<h3>第%1节 A heading</h3>"
        "<p>这是一段很长的中文正文，讲述了一个关于城市与河流的故事。 Some English text with <b>bold</b>, "
        "<i>italic</i> and a <a href=\"https://vexa.example/topic/%1\">link to more</a> &amp; an entity.</p>"
        "<p><img src=\"http://127.0.0.1:8787/img/body-%1.jpg\" alt=\"配图\" width=\"800\" height=\"450\"></p>"
        "<p>第二段文字，<span style=\"color:#c00\">红色</span>的强调，还有<code>code</code>。<br/>换行之后继续。</p>"
        "<ul><li>第一项</li><li>第二项 <ul><li>嵌套</li></ul></li></ul>"
        "<blockquote><p>引用的文字 quoted text</p></blockquote>"
        "<p><video src=\"http://127.0.0.1:8787/video/clip1.mp4\" pic=\"http://127.0.0.1:8787/img/p-%1.jpg\"></video></p>"
        "<p><span class=\"topic\" router='{\"url_str\":\"homelabelpage??mid=%1&title=猫\",\"redirect_type\":1}'>#猫</span> "
        "<span class=\"topic\" router='{\"url_str\":\"homelabelpage??mid=2&title=狗\",\"redirect_type\":1}'>#狗</span></p>");
    QString body;
    for (int i = 0; body.toUtf8().size() < size; ++i)
        body += section.arg(i);
    return body;
}

// Elements left open one inside the other, as a broken or hostile body can have them.
QString nestedBody(int depth)
{
    QString body;
    for (int i = 0; i < depth; ++i)
        body += QStringLiteral("<div><span>x");
    return body;
}

const QString &bodyFor(int64_t arg)
{
    static QMap<int64_t, QString> bodies;
    if (!bodies.contains(arg))
        bodies.insert(arg, arg > 0 ? articleBody(arg) : nestedBody(int(-arg)));
    return bodies[arg];
}

void blocks(benchmark::State &state)
{
    const QString &body = bodyFor(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(HtmlBlocks::parse(body));
    state.SetBytesProcessed(int64_t(state.iterations()) * body.toUtf8().size());
}

// The parser alone, as the page would have to run it anyway: text to UTF-8, parse, free.
void bareGumbo(benchmark::State &state)
{
    const QString &body = bodyFor(state.range(0));
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    for (auto _ : state) {
        const QByteArray utf8 = body.toUtf8();
        GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
        benchmark::DoNotOptimize(output);
        gumbo_destroy_output(&options, output);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.toUtf8().size());
}

// The whole row of the model: blocks, their rich text and the picture list.
void blocksWithRichText(benchmark::State &state)
{
    const QString &body = bodyFor(state.range(0));
    for (auto _ : state) {
        const QList<HtmlBlocks::Block> blocks = HtmlBlocks::parse(body);
        for (const HtmlBlocks::Block &block : blocks)
            benchmark::DoNotOptimize(block.toHtml());
        benchmark::DoNotOptimize(ImagePreview::fromContent(body));
    }
}

} // namespace

// Positive arguments: an article body of that many bytes; negative: that depth of nesting.
BENCHMARK(bareGumbo)->Arg(20 * 1024)->Arg(200 * 1024)->Arg(-2000)->Unit(benchmark::kMillisecond);
BENCHMARK(blocks)->Arg(20 * 1024)->Arg(200 * 1024)->Arg(-2000)->Unit(benchmark::kMillisecond);
BENCHMARK(blocksWithRichText)->Arg(200 * 1024)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter(TimesReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Per body, how many times the bare parser's time each walk takes.
    for (const std::string &name : reporter.names()) {
        const std::size_t slash = name.find('/');
        if (slash == std::string::npos || name.compare(0, slash, "bareGumbo") == 0)
            continue;
        if (const double ratio = reporter.ratio(name, "bareGumbo" + name.substr(slash)))
            std::printf("%-34s %.2fx the bare parser\n", name.c_str(), ratio);
    }
    return 0;
}
