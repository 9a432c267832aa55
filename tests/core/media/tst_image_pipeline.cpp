/*
 * Drives the asynchronous picture loader against a local HTTP server and checks what it delivers,
 * how often the server was asked and what the cache box holds afterwards. Most loading tests go
 * through fetch, which turns the callback interface into a blocking call; those on sharing and
 * cancelling pass their own context and callback. Recently used pictures are also held outside the
 * box, so a test that wants an answer from the box or the server calls forgetRecent first. The box
 * belongs to the process-wide AppGlobal, so each loading test sets up a ClientFixture before it
 * asks for anything.
 */
#include "app/app_global.h"
#include "client_fixture.h"
#include "media/image_request_async.h"
#include "picture_server.h"
#include "app/startup.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

namespace {
ImageResult fetch(const QString &address, bool useCache = true)
{
    // Stays empty until the callback has run, which lets a timeout be told from a failed load.
    // After 10 seconds the caller gets a result without bytes and the error "no answer" instead of
    // hanging.
    std::optional<ImageResult> result;
    // Declared after result and so destroyed before it: an answer that comes after the timeout
    // finds its context gone and cannot write to a dead variable.
    QObject context;
    const auto done = [&](const ImageResult &r) { result = r; };
    if (useCache)
        ImageRequestAsync::getImageRequest(address, &context, done);
    else
        ImageRequestAsync::isolatedImage(address, &context, done);
    QTest::qWaitFor([&] { return result.has_value(); }, 10000);
    return result.value_or(ImageResult{std::nullopt, "no answer"});
}
} // namespace

class TestImagePipeline : public QObject
{
    Q_OBJECT
private slots:
    void pictureAddressOfARecord_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("address");
        QTest::newRow("first field") << QVariantMap{{"cover_url", "a"}, {"img_url", "b"}} << "a";
        // A field that is present but empty does not end the search; here it moves on from
        // cover_url to img_url.
        QTest::newRow("empty value skipped") << QVariantMap{{"cover_url", ""}, {"img_url", "b"}} << "b";
        QTest::newRow("order, not key order") << QVariantMap{{"img", "z"}, {"thumb", "y"}, {"cover", "x"}} << "x";
        QTest::newRow("url last") << QVariantMap{{"url", "u"}, {"img", "i"}} << "i";
        QTest::newRow("only url") << QVariantMap{{"url", "u"}} << "u";
        // An empty url and a record with no address field both give an empty string, so callers
        // need just one check.
        QTest::newRow("url present but empty") << QVariantMap{{"url", ""}} << "";
        QTest::newRow("none") << QVariantMap{{"title", "t"}} << "";
    }
    void pictureAddressOfARecord()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, address);
        QCOMPARE(Utils::getPICURL(record), address);
    }

    void fetchedOnceThenFromTheBox()
    {
        ClientFixture client;
        PictureServer server;
        // The returned bytes are the plain picture. Both callbacks and the box must give exactly
        // these, so deciphering happens before the picture is stored.
        const QByteArray plain = server.addPicture("/cover.png", 30, 20);
        const QString address = server.url("/cover.png");

        // Two requests at once share one transfer.
        std::optional<ImageResult> a, b;
        QObject context;
        ImageRequestAsync::getImageRequest(address, &context, [&](const ImageResult &r) { a = r; });
        ImageRequestAsync::getImageRequest(address, &context, [&](const ImageResult &r) { b = r; });
        // The event loop first runs here, after both calls, so the second request is made while
        // the first is still unanswered.
        QTRY_VERIFY(a && b);
        QCOMPARE(a->bytes.value(), plain);
        QCOMPARE(b->bytes.value(), plain);
        QCOMPARE(server.fetchesOf("/cover.png"), 1);
        QCOMPARE(AppGlobal::imageCacheBox->bytes(ImageRequestAsync::cacheKey(address)), plain);

        // The same data folder opened again (as at the next start): no request at all.
        const QString dir = client.dataDir();
        // Without this the next fetch could be answered from memory and would prove nothing about
        // the data on disk.
        ImageRequestAsync::forgetRecent();
        AppGlobal::reset();
        // An empty return means that startup succeeded. It gets the folder path copied before the
        // reset, so the box opens on the same files.
        QVERIFY(Startup::run({dir, {}}).isEmpty());
        QCOMPARE(fetch(address).bytes.value(), plain);
        QCOMPARE(server.fetchesOf("/cover.png"), 1);

        // Without the cache: fetched again, nothing written.
        QCOMPARE(fetch(address, false).bytes.value(), plain);
        QCOMPARE(server.fetchesOf("/cover.png"), 2);
    }

    void cacheStaysUnderItsLimitDroppingTheLeastRecentlyUsed()
    {
        ClientFixture client;
        PictureServer server;
        // Three of these fit; the cache holds bytes, so noise stands in for pictures.
        constexpr int pictureSize = 100 * 1000;
        // Three pictures take 300,000 bytes and fit; a fourth would bring the total to 400,000 and
        // forces one out.
        constexpr qint64 limit = 350 * 1000;
        ImageRequestAsync::setCacheLimit(limit);
        // The limit outlives this test, and a failing QVERIFY or QCOMPARE returns early, so the
        // guard puts the default back on each way out.
        const auto restoreLimit = qScopeGuard([] { ImageRequestAsync::setCacheLimit(ImageRequestAsync::defaultCacheLimit); });
        QStringList addresses;
        for (int i = 0; i < 6; ++i) {
            QByteArray noise(pictureSize, Qt::Uninitialized);
            // The index is the seed, so the contents are the same in each run. fillRange counts
            // 32-bit words, hence 100,000 / 4 = 25,000; the size has to stay a multiple of 4.
            QRandomGenerator(i).fillRange(reinterpret_cast<quint32 *>(noise.data()), pictureSize / 4);
            server.addBytes(QStringLiteral("/lru%1.png").arg(i), noise);
            addresses << server.url(QStringLiteral("/lru%1.png").arg(i));
        }
        KvBox &box = *AppGlobal::imageCacheBox;
        // Lists what is present by index, not by age. The lookup must not count as a use: if it
        // did, the call after picture 3 would make 0 the oldest and the next step would drop 0
        // instead of 2.
        const auto kept = [&] {
            QList<int> indexes;
            for (int i = 0; i < addresses.size(); ++i) {
                if (box.contains(ImageRequestAsync::cacheKey(addresses[i])))
                    indexes << i;
            }
            return indexes;
        };
        // Shown, and the cache is within its limit afterwards.
        const auto view = [&](int i) { return fetch(addresses[i]).bytes.has_value() && box.storedBytes() <= limit; };

        for (int i : {0, 1, 2})
            QVERIFY(view(i));
        QCOMPARE(kept(), (QList<int>{0, 1, 2}));

        // The first picture seen again, from the disk: now it is the most recently used.
        ImageRequestAsync::forgetRecent();
        // From oldest to newest the order is now 1, 2, 0. The fetch count of 1 below proves that
        // this view came from the box.
        QVERIFY(view(0));
        QCOMPARE(server.fetchesOf("/lru0.png"), 1);

        // Each new picture pushes out the oldest one: 3 drops 1, 4 drops 2, and 5 drops 0, which
        // lasted that long only because it was viewed again.
        QVERIFY(view(3));
        QCOMPARE(kept(), (QList<int>{0, 2, 3}));
        QVERIFY(view(4));
        QCOMPARE(kept(), (QList<int>{0, 3, 4}));
        QVERIFY(view(5));
        QCOMPARE(kept(), (QList<int>{3, 4, 5}));

        // What was dropped is fetched again when next shown.
        ImageRequestAsync::forgetRecent();
        // The box holds 3, 4, 5 in that order of use, so bringing 1 back costs picture 3.
        QVERIFY(view(1));
        QCOMPARE(server.fetchesOf("/lru1.png"), 2);
        QCOMPARE(kept(), (QList<int>{1, 4, 5}));
    }

    void failuresStoreNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        // The %1 stands for the full address, which is known only once the server of the running
        // test has its port.
        QTest::newRow("404") << "/missing.png" << "HTTP request failed, statusCode: 404, %1";
        QTest::newRow("empty body") << "/empty.png" << "HTTP request is an empty file";
        QTest::newRow("does not decipher") << "/garbage.png" << "EncDecrypt failed";
    }
    void failuresStoreNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        ClientFixture client;
        PictureServer server;
        const QString address = server.url(path);
        const ImageResult result = fetch(address);
        QVERIFY(!result.bytes);
        // arg is called only for texts with a placeholder, because Qt prints a warning when there
        // is none to replace.
        QCOMPARE(result.error, error.contains("%1") ? error.arg(address) : error);
        QVERIFY(!AppGlobal::imageCacheBox->contains(ImageRequestAsync::cacheKey(address)));
        // Failures are not remembered: the next view asks again.
        fetch(address);
        QCOMPARE(server.fetchesOf(path), 2);
    }

    void decipheredButNotAPictureStaysCached()
    {
        ClientFixture client;
        PictureServer server;
        const QString address = server.url("/text.png");
        // The loader requires that the bytes decipher, not that they form an image, so this text
        // is delivered and kept like a picture.
        QCOMPARE(fetch(address).bytes.value(), QByteArray("this is not a picture"));
        QVERIFY(AppGlobal::imageCacheBox->contains(ImageRequestAsync::cacheKey(address)));
    }

    void unreachableHostAndBadAddressFail()
    {
        ClientFixture client;
        QVERIFY(!fetch(QStringLiteral("http://127.0.0.1:%1/a.png").arg(closedPort())).bytes);
        QVERIFY(!fetch(QStringLiteral("relative/a.png")).bytes);
    }

    void cancelledRequestAnswersNobody()
    {
        ClientFixture client;
        PictureServer server;
        server.addPicture("/slow.png", 10, 10);
        // The answer is held back for 800 ms to leave time for cancelling. Its content does not
        // matter, since failed loads are reported to the callback too.
        server.on("/slow.png", TestHttpServer::Response{200, QByteArray(32, 'x'), "image/png", 800});
        QObject context;
        bool answered = false;
        const auto ticket = ImageRequestAsync::getImageRequest(server.url("/slow.png"), &context,
                                                               [&](const ImageResult &) { answered = true; });
        // Waits until the server has seen the request, so that cancel meets a transfer under way
        // and not one still to be sent.
        QTRY_COMPARE(server.fetchesOf("/slow.png"), 1);
        ImageRequestAsync::cancel(ticket);
        // Longer than the 800 ms delay, so an answer that was still going to be delivered would
        // have come by now.
        QTest::qWait(1200);
        QVERIFY(!answered);

        // A context that goes away takes its answer with it.
        bool late = false;
        {
            // Destroyed at the end of the block, before the event loop has had a chance to deliver
            // anything, while the flag lives on to be checked.
            QObject shortLived;
            ImageRequestAsync::getImageRequest(server.url("/text.png"), &shortLived, [&](const ImageResult &) { late = true; });
        }
        QTest::qWait(300);
        QVERIFY(!late);
    }
};

QTEST_GUILESS_MAIN(TestImagePipeline)
#include "tst_image_pipeline.moc"
