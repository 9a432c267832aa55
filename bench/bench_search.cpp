// Searching 100,000 articles of Chinese and English text on the server's database: the query
// the search operation runs (the trigram index for words of three characters or more, the
// table's own text for shorter ones) against a plain LIKE '%word%' scan of the same table in
// the same run, for ten words of one to six characters. Both give the first page of fifteen
// ids in the same order (title matches first, then newest); the records built from those ids
// cost the same for both and are left out. Prints median and 99th-percentile times, their
// ratios, and the index's size beside the database's.
//
//     build/bench/bench_search [articles] [index runs per word] [scan runs per word]
#include "api/api_support.h"
#include "api/html_text.h"
#include "api/search_index.h"
#include "db/server_db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Common characters, from which the Chinese words of the texts are drawn.
const QString hanPool = QStringLiteral(
    "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学"
    "法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天"
    "政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者"
    "最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期"
    "根论运农指几九区强放决西被干做必战先回则任取据处府研质信马城市科技旅行咖啡城市数据模型芯片能源汽车电池手机游戏电影音乐");
const QStringList englishPool = {
    "the", "data", "model", "cloud", "open", "source", "build", "release", "update", "server", "client", "market",
    "design", "travel", "coffee", "energy", "battery", "phone", "game", "movie", "music", "city", "team", "report",
    "AI", "app", "API", "GPU", "CPU", "Linux", "Qt", "SQL", "web", "chip", "robot"};

// The ten words searched: one to six characters, Chinese and English, frequent and rare.
const QStringList words = {"电", "猫", "咖啡", "Go", "新能源", "Rust", "量子计算", "长江三角洲", "python", "人工智能芯片"};
// How often an article's body holds each word besides what the random text makes (a tenth of
// that in its title): from one article in a hundred to one in a thousand, as topics are.
const std::vector<double> shares = {0, 0.01, 0, 0.02, 0.03, 0.01, 0.005, 0.002, 0.05, 0.001};

struct Writer
{
    QRandomGenerator rng{20261215};

    int pick(int n) { return int(rng.bounded(n)); }
    // Word ranks drawn so that a few are frequent and most are rare, as in real text.
    int zipf(int n) { return std::min(n - 1, int(n * std::pow(rng.generateDouble(), 3.0))); }

    QString hanWord()
    {
        QString w;
        const int length = 1 + pick(4);
        const int first = zipf(int(hanPool.size()));
        w += hanPool.at(first);
        for (int i = 1; i < length; ++i)
            w += hanPool.at((first * 7 + i * 13 + zipf(int(hanPool.size()))) % hanPool.size());
        return w;
    }
    QString sentence()
    {
        QString s;
        const int tokens = 8 + pick(14);
        for (int i = 0; i < tokens; ++i) {
            if (pick(8) == 0)
                s += QLatin1Char(' ') + englishPool.at(zipf(int(englishPool.size()))) + QLatin1Char(' ');
            else
                s += hanWord();
            if (i + 1 < tokens && pick(6) == 0)
                s += QStringLiteral("，");
        }
        return s.simplified() + QStringLiteral("。");
    }
    QString title()
    {
        QString t = sentence().left(8 + pick(18));
        for (qsizetype w = 0; w < words.size(); ++w)
            if (rng.generateDouble() < shares[size_t(w)] / 10)
                t.insert(pick(int(t.size())), words.at(w));
        return t;
    }
    // 600 to 1,800 characters in paragraphs, the way stored bodies are written.
    QString body()
    {
        QString html;
        const int target = 600 + pick(1200);
        int length = 0;
        while (length < target) {
            QString paragraph;
            for (int i = 0, n = 2 + pick(5); i < n; ++i)
                paragraph += sentence();
            length += int(paragraph.size());
            for (qsizetype w = 0; w < words.size(); ++w)
                if (rng.generateDouble() < shares[size_t(w)] / 3)
                    paragraph.insert(pick(int(paragraph.size())), words.at(w));
            html += QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>");
            if (pick(5) == 0)
                html += QStringLiteral("<p><img src=\"{{img}}pic/%1.jpg\"></p>").arg(pick(1000));
        }
        return html;
    }
};

double percentile(std::vector<double> times, double p)
{
    std::sort(times.begin(), times.end());
    const size_t at = std::min(times.size() - 1, size_t(p * double(times.size() - 1) + 0.5));
    return times.at(at);
}

// Milliseconds of each run of query.
std::vector<double> timed(ServerDb &db, const QString &query, const QVariantList &params, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        db.sql().query(query, params);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int indexRuns = argc > 2 ? std::atoi(argv[2]) : 101;
    const int scanRuns = argc > 3 ? std::atoi(argv[3]) : 7;

    QTemporaryDir dir;
    ServerDb db;
    if (!db.open(dir.filePath(QStringLiteral("bench.sqlite")))) {
        std::fprintf(stderr, "database: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    db.sql().exec(QStringLiteral("INSERT INTO users (uuid, nickname, created_at) VALUES ('bench', 'bench', '2026-01-01')"));

    // Written as the write paths write them: the HTML body and its text; the triggers index both.
    QElapsedTimer timer;
    timer.start();
    Writer writer;
    db.sql().transaction([&] {
        for (int i = 0; i < articles; ++i) {
            const QString html = writer.body();
            db.sql().exec(QStringLiteral("INSERT INTO contents (title, body, body_text, author_id, status, created_at) "
                                         "VALUES (?1, ?2, ?3, 1, 2, '2026-01-01 08:00:00')"),
                          {writer.title(), html, HtmlText::of(html)});
        }
        return true;
    });
    std::printf("%d articles written and indexed in %.1f s\n", articles, double(timer.elapsed()) / 1000);
    const auto mb = [&](const QString &sql) { return double(db.sql().scalar(sql).toLongLong()) / 1e6; };
    std::printf("database %.0f MB: index (contents_search*) %.0f MB, body texts %.0f MB, HTML bodies %.0f MB\n",
                mb(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count, pragma_page_size")),
                mb(QStringLiteral("SELECT SUM(pgsize) FROM dbstat WHERE name LIKE 'contents_search%'")),
                mb(QStringLiteral("SELECT SUM(length(CAST(body_text AS BLOB))) FROM contents")),
                mb(QStringLiteral("SELECT SUM(length(CAST(body AS BLOB))) FROM contents")));

    const QString scan = QStringLiteral(
        "SELECT c.id FROM contents c WHERE c.status = 2 AND (c.title LIKE ?1 ESCAPE '\\' OR c.body_text LIKE ?1 ESCAPE '\\') "
        "ORDER BY c.title LIKE ?1 ESCAPE '\\' DESC, c.id DESC LIMIT 15");
    std::printf("\n%8s %10s %10s %10s %10s %9s %9s  %s\n", "matches", "index med", "index p99", "scan med", "scan p99",
                "med ratio", "p99 ratio", "word");
    for (const QString &word : words) {
        // The first page's ids as the search operation finds them.
        const SearchIndex::Matches found = SearchIndex::matches(QStringLiteral("contents"), word, 1);
        const QString search = QStringLiteral("SELECT c.id FROM contents c INDEXED BY contents_published JOIN %1 s "
                                              "ON s.id = c.id WHERE c.status = 2 ORDER BY s.whole, c.id DESC LIMIT 15")
                                   .arg(found.sql);
        const qint64 matches = db.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(found.sql), {found.word});
        // Words read from the table's text cost what a scan costs: as many runs as the scan.
        const bool indexed = word.toUcs4().size() >= SearchIndex::shortestIndexed;
        const std::vector<double> index = timed(db, search, {found.word}, indexed ? indexRuns : scanRuns);
        const std::vector<double> bare = timed(db, scan, {ApiSupport::likePattern(word)}, scanRuns);
        const double indexMed = percentile(index, 0.5), indexP99 = percentile(index, 0.99);
        const double scanMed = percentile(bare, 0.5), scanP99 = percentile(bare, 0.99);
        std::printf("%8lld %8.2fms %8.2fms %8.1fms %8.1fms %9.4f %9.4f  %s%s\n", matches, indexMed, indexP99, scanMed,
                    scanP99, indexMed / scanMed, indexP99 / scanP99, word.toUtf8().constData(),
                    indexed ? "" : " (read from the table's text)");
    }
    std::printf("\nratios are the search's time over the scan's: the goal is under 0.05 (1/20) at the median for "
                "words of three characters or more.\n");
    return 0;
}
