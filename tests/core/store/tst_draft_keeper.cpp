/*
 * Checks when an article draft is written to its box, when it is removed, and what a later keeper
 * reads back. Updates wait for a pause; a flush or the keeper's end writes them sooner, and
 * clearing drops both the stored and the waiting draft. The program also plays a second role:
 * started with a marker argument and a folder, it becomes the writer process that one test kills.
 * That choice is made in main, before the test framework sees the arguments.
 */
#include "store/draft_keeper.h"
#include "store/kv_box.h"
#include "killed_writer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {
// Line breaks, Chinese text, a character outside the 16-bit range and a repeated tag are here so
// that comparing with the sample notices lost encoding or merged tags.
const ArticleDraft sample{QStringLiteral("标题 title"), QStringLiteral("# 正文\n\n**body** \U0001F600"),
                          QStringLiteral("upload/5d41402abc4b2a76b9719d911017c592.png"),
                          {QStringLiteral("标签"), QStringLiteral("tag"), QStringLiteral("tag")}};
constexpr char writerMode[] = "--draft-writer";

// The child process: writes the sample as the editor would, says so once it is in the box, then
// waits to be killed.
int runWriter(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // argv[2] is the folder; main has already made sure that there are three arguments.
    auto box = KvBox::open(QString::fromLocal8Bit(argv[2]), QStringLiteral("vexabox"));
    if (!box)
        return 2;
    auto *keeper = new DraftKeeper(box.get(), QStringLiteral("article"), &app, 100);
    // Connected before the first update so the signal can't be missed. The flush matters because
    // output to a pipe is buffered, and a killed process would take the unsent line with it.
    QObject::connect(keeper, &DraftKeeper::written, [] {
        std::fputs("written\n", stdout);
        std::fflush(stdout);
    });
    // Both updates are made before the event loop runs, so the write that follows the pause has to
    // carry the full sample, not just the title.
    keeper->update({sample.title, {}, {}, {}});
    keeper->update(sample);
    return app.exec();
}
} // namespace

class TestDraftKeeper : public QObject
{
    Q_OBJECT
private slots:
    void draftSurvivesClosingTheBox()
    {
        QTemporaryDir dir;
        {
            auto box = KvBox::open(dir.path(), "vexabox");
            QVERIFY(box);
            // Ten seconds is far longer than the test takes, so the write found later can come
            // from the keeper's end and not from its timer. The keeper is declared after the box
            // and so ends while the box is still open.
            DraftKeeper keeper(box.get(), "article", nullptr, 10000);
            QVERIFY(!keeper.hasDraft());
            keeper.update(sample);
            QVERIFY(keeper.pending());
            QVERIFY(!box->contains(DraftKeeper::keyFor("article"))); // still waiting for a pause
        } // the keeper's end writes what was pending
        auto box = KvBox::open(dir.path(), "vexabox");
        QVERIFY(box);
        DraftKeeper again(box.get(), "article");
        QVERIFY(again.hasDraft());
        QCOMPARE(again.draft(), sample);
        // Another name means another key, so the article's draft must not show up here.
        DraftKeeper other(box.get(), "post");
        QVERIFY(!other.hasDraft());
    }

    void burstOfChangesWritesOnce()
    {
        QTemporaryDir dir;
        auto box = KvBox::open(dir.path(), "vexabox");
        DraftKeeper keeper(box.get(), "article");
        QSignalSpy written(&keeper, &DraftKeeper::written);
        QString body;
        // Eleven characters about 10 ms apart stand for typing; no write may happen before the
        // pause that follows them.
        for (const QChar c : QStringLiteral("typing fast")) {
            body += c;
            keeper.update({{}, body, {}, {}});
            QTest::qWait(10);
        }
        QCOMPARE(written.size(), 0);
        QTRY_COMPARE(written.size(), 1);
        QCOMPARE(ArticleDraft::fromJson(box->text(DraftKeeper::keyFor("article"))).body, QStringLiteral("typing fast"));
        // Twice the delay is long enough for a wrong second write to show itself.
        QTest::qWait(2 * DraftKeeper::defaultDelayMs);
        QCOMPARE(written.size(), 1);
        // The same fields again are no change.
        keeper.update({{}, body, {}, {}});
        QVERIFY(!keeper.pending());
    }

    void flushWritesAtOnce()
    {
        QTemporaryDir dir;
        auto box = KvBox::open(dir.path(), "vexabox");
        DraftKeeper keeper(box.get(), "article", nullptr, 10000);
        QSignalSpy written(&keeper, &DraftKeeper::written);
        keeper.update(sample);
        keeper.flush();
        // The count is read without running the event loop, so flush has to write and signal
        // before it returns.
        QCOMPARE(written.size(), 1);
        QCOMPARE(ArticleDraft::fromJson(box->text(DraftKeeper::keyFor("article"))), sample);
        keeper.flush(); // nothing pending
        QCOMPARE(written.size(), 1);
    }

    void publishedOrDiscardedDraftIsGone()
    {
        QTemporaryDir dir;
        auto box = KvBox::open(dir.path(), "vexabox");
        {
            DraftKeeper keeper(box.get(), "article", nullptr, 10000);
            keeper.update(sample);
            keeper.flush();
            // Clearing must also drop this waiting change, or the keeper's end would write "newer"
            // back into the box after the record was removed.
            keeper.update({QStringLiteral("newer"), {}, {}, {}}); // pending when cleared
            keeper.clear();
            QVERIFY(!keeper.hasDraft());
            QVERIFY(!keeper.pending());
        }
        QVERIFY(!box->contains(DraftKeeper::keyFor("article")));
        DraftKeeper reopened(box.get(), "article");
        QVERIFY(!reopened.hasDraft());
    }

    void emptiedFieldsLeaveNoDraft()
    {
        QTemporaryDir dir;
        auto box = KvBox::open(dir.path(), "vexabox");
        DraftKeeper keeper(box.get(), "article", nullptr, 10000);
        keeper.update(sample);
        keeper.flush();
        // A draft with nothing in it removes the stored record instead of replacing it with an
        // empty one.
        keeper.update({});
        keeper.flush();
        QVERIFY(!box->contains(DraftKeeper::keyFor("article")));
    }

    void damagedRecordReadsAsNoDraft()
    {
        QTemporaryDir dir;
        auto box = KvBox::open(dir.path(), "vexabox");
        box->put(DraftKeeper::keyFor("article"), QStringLiteral("{not json"));
        QVERIFY(!DraftKeeper(box.get(), "article").hasDraft());
        // Valid JSON with wrong types is read field by field: the number 7 as title gives an empty
        // title, and of "a", 3, "b" the 3 is skipped.
        box->put(DraftKeeper::keyFor("article"), QStringLiteral(R"({"title":7,"tags":["a",3,"b"]})"));
        const ArticleDraft odd = DraftKeeper(box.get(), "article").draft();
        QCOMPARE(odd.title, QString());
        QCOMPARE(odd.tags, (QStringList{"a", "b"}));
    }

    void withoutABoxTheDraftStaysInMemory()
    {
        // With a null box, update and flush must still work, and the draft is kept in the keeper
        // itself.
        DraftKeeper keeper(nullptr, "article", nullptr, 0);
        keeper.update(sample);
        keeper.flush();
        QCOMPARE(keeper.draft(), sample);
    }

    void killedProcessKeepsTheDraft()
    {
        QTemporaryDir dir;
        killWriterOnceWritten(writerMode, dir.path());
        // A failed check inside the helper returns from the helper alone, so the test has to ask
        // before it goes on.
        if (QTest::currentTestFailed())
            return;

        auto box = KvBox::open(dir.path(), "vexabox");
        QVERIFY(box);
        DraftKeeper keeper(box.get(), "article");
        QVERIFY(keeper.hasDraft());
        QCOMPARE(keeper.draft(), sample);
    }
};

int main(int argc, char **argv)
{
    // The marker must be caught before qExec, which would try to read it as one of its own
    // options.
    if (argc == 3 && std::strcmp(argv[1], writerMode) == 0)
        return runWriter(argc, argv);
    QCoreApplication app(argc, argv);
    TestDraftKeeper test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_draft_keeper.moc"
