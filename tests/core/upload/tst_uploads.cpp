/*
 * Sends pictures and videos through the client's upload calls to test HTTP servers and compares
 * what arrives with what was picked. Two kinds of server take part: the application server,
 * started once for the whole run, which checks signatures and stores files, and a recorder made
 * anew for a data row, which gives a fixed answer and keeps the raw requests. Results come back
 * through Awaiter callbacks, so a test waits with finished() before it reads a value. Keys and
 * upload addresses are global state in AppGlobal and must be set before the upload that uses them.
 * The last tests check size limits and file kinds without any transfer.
 */
#include "api_session.h"
#include "app/app_global.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "fresh_signature.h"
#include "upload/network_http_upload.h"
#include "api/request_api.h"
#include "test_http_server.h"
#include "upload/upload_limits.h"
#include "app/utils.h"

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using OptionalObject = std::optional<QJsonObject>;
using OptionalText = std::optional<QString>;
using OptionalStatus = std::optional<int>;

namespace {
// A file that the upload servers take for a video: an "ftyp" box, then size bytes of noise
// that show any corruption on the way.
QString writeVideo(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    // The length is given because the literal starts with zero bytes, and a plain C string would
    // end at the first of them. The literal is split in two because "\x18f" would take the "f" of
    // "ftyp" as a further hex digit.
    QByteArray bytes("\x00\x00\x00\x18" "ftypisom", 12);
    bytes.resize(size);
    // The fixed seed makes the noise repeatable: two files of the same size hold the same bytes,
    // in this run and the next.
    QRandomGenerator generator(7);
    for (qint64 i = 12; i < size; ++i)
        bytes[i] = char(generator.generate());
    QFile file(dir.filePath(name));
    // A short write counts as a failure too. qFatal ends the whole test program, so callers get a
    // path to a complete file or nothing.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

QString writePicture(const QTemporaryDir &dir, const QString &name)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(name);
    // The format is named outright, so the content is PNG whatever extension the name carries.
    if (!image.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A sparse file: any size costs nothing on disk.
SelectedFile sparseFile(const QTemporaryDir &dir, qint64 size)
{
    // The size is part of the name, so rows with different sizes never reuse each other's file.
    QFile file(dir.filePath(QStringLiteral("sized-%1").arg(size)));
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot size %s", qPrintable(file.fileName()));
    return SelectedFile::fromPath(file.fileName());
}

// Waits for an upload while the event loop runs freely: a transfer moves one chunk per turn of
// the loop, and a polling wait that sleeps between turns would slow it a hundredfold.
template<class T>
bool finished(const Awaiter<T> &awaiter, int timeoutMs = 30000)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        // A timer polls the call count, so a callback that ran before finished() was entered is
        // noticed as well, on the first tick after 5 ms.
        if (awaiter.calls() > 0)
            loop.quit();
    });
    check.start(5);
    // The loop is also the context object of this timer. When the upload finishes first,
    // destroying the loop cancels the pending timeout, so it can't fire into a dead object.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    // The loop ends the same way on success and on timeout, so the count is read again to tell
    // them apart.
    return awaiter.calls() > 0;
}

// The part headers of a recorded multipart body, in order: "name|filename|type".
QStringList partHeaders(const QByteArray &body)
{
    // The file name and type form one optional group. A plain field must therefore have its blank
    // line directly after the name, while a file part must have both a quoted file name and a
    // Content-Type line. A part with other headers in between does not match and is missing from
    // the list.
    static const QRegularExpression header(QStringLiteral(
        "Content-Disposition: form-data; name=\"([^\"]*)\"(?:; filename=\"([^\"]*)\"\\r\\nContent-Type: ([^\\r]*))?\\r\\n\\r\\n"));
    QStringList out;
    for (auto it = header.globalMatch(QString::fromUtf8(body)); it.hasNext();) {
        const auto m = it.next();
        // Groups that took no part in the match give empty strings, so a plain field named id
        // becomes "id||" and a picture becomes "cover|a.png|image/png".
        out << QStringList{m.captured(1), m.captured(2), m.captured(3)}.join(QLatin1Char('|'));
    }
    return out;
}
} // namespace

class TestUploads : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<ClientFixture> m_client;
    // Holds the generated files until the test object is destroyed. Rows reuse names such as
    // "v.mp4", and opening for writing replaces the earlier content.
    QTemporaryDir m_dir;

    VexaServer &server() { return *m_client->server(); }

    // The server signs with serverKey; the client learns clientKey through the configuration.
    void configureKeys(const QString &serverKey, const QString &clientKey)
    {
        // The client's key goes into the settings first and is fetched from there. Only once the
        // client is seen to hold it do the settings change to the server's key. In the row with
        // K3Y and K4Y the client thus keeps K4Y while the server checks with K3Y. Swapping before
        // the reply arrived could hand the client the wrong key.
        server().db().setSetting(QStringLiteral("upload_img_key"), clientKey);
        server().db().setSetting(QStringLiteral("upload_mp4_key"), clientKey);
        Awaiter<ApiReply> config;
        FreshSignature::beforeSending("reqConfig");
        reqConfig(nullptr, config.callback());
        QVERIFY(finished(config));
        QVERIFY(config.value().has_value());
        QCOMPARE(AppGlobal::uploadImgKey, clientKey);
        QCOMPARE(AppGlobal::uploadMp4Key, clientKey);
        server().db().setSetting(QStringLiteral("upload_img_key"), serverKey);
        server().db().setSetting(QStringLiteral("upload_mp4_key"), serverKey);
    }

    // Uploads go to addresses of the test's own, standing for the login's settings.
    static void uploadTo(const QString &picture, const QString &video)
    {
        // These addresses outlast the test that set them. A recorder lives only as long as its
        // row, so each row that records uploads must point them at its own recorder first.
        AppGlobal::imgUploadUrl = picture;
        AppGlobal::mp4UploadUrl = video;
        AppGlobal::uploadLogin = AppGlobal::storedToken();
    }

    QByteArray fetch(const QString &url)
    {
        Awaiter<HttpResult> result;
        NetworkHttp::uploadClient().get(url, nullptr, result.callback());
        // A timeout gives an empty body, which then fails the comparison with a non-empty file.
        if (!finished(result))
            return {};
        return result.value().body;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_client = std::make_unique<ClientFixture>();
        // The server must run before an account can be registered on it, and the token must be
        // stored before configureKeys() asks for the configuration.
        m_client->startServer();
        QVERIFY(Utils::loadJSON());
        // The configuration hands the upload keys only to a logged-in client.
        QVERIFY(AppGlobal::appBox->put("vexa_token", ApiSession::registered(server(), QStringLiteral("key_holder")).token()));
    }

    // Keys with "head" sign without their first "head", both for pictures and for videos; a
    // client that knows another key is refused, so the server really checks.
    void signature_data()
    {
        QTest::addColumn<QString>("serverKey");
        QTest::addColumn<QString>("clientKey");
        QTest::addColumn<bool>("stored");
        QTest::newRow("head at start") << "headK3y" << "headK3y" << true;
        QTest::newRow("head in the middle") << "K3headY" << "K3headY" << true;
        QTest::newRow("head at end") << "K3Yhead" << "K3Yhead" << true;
        QTest::newRow("no head") << "K3Y" << "K3Y" << true;
        QTest::newRow("only the first head goes") << "headheadK3Y" << "headheadK3Y" << true;
        // The server drops "head" from headK3Y and signs with K3Y, which is the client's whole
        // key. The two signatures agree although the configured texts differ.
        QTest::newRow("the server drops head too") << "headK3Y" << "K3Y" << true;
        QTest::newRow("another key") << "K3Y" << "K4Y" << false;
    }
    void signature()
    {
        QFETCH(QString, serverKey);
        QFETCH(QString, clientKey);
        QFETCH(bool, stored);
        configureKeys(serverKey, clientKey);

        Awaiter<OptionalObject> picture;
        NetworkHttp::xfileUploadImage(SelectedFile::fromPath(writePicture(m_dir, QStringLiteral("p.png"))), nullptr,
                                      picture.callback());
        QVERIFY(finished(picture));
        QVERIFY(picture.value().has_value());
        // A refused signature is still a proper JSON answer, with code 0. The optional is
        // therefore filled in both cases, and the code alone tells stored from refused.
        QCOMPARE(picture.value()->value(QStringLiteral("code")).toInt(), stored ? 1 : 0);

        const QString videoPath = writeVideo(m_dir, QStringLiteral("v.mp4"), 300 * 1024);
        Awaiter<OptionalText> video;
        QPair<qint64, qint64> lastProgress{0, 0};
        NetworkHttp::xfileUploadMp4(SelectedFile::fromPath(videoPath), nullptr,
                                    [&lastProgress](qint64 sent, qint64 total) { lastProgress = {sent, total}; },
                                    video.callback());
        QVERIFY(finished(video));
        // The whole form went out: the file and the fields around it.
        QCOMPARE(lastProgress.first, lastProgress.second);
        // The total counts the multipart body, so it must exceed the 307200 bytes of the file.
        // Equality would mean that only the file was counted.
        QVERIFY(lastProgress.second > QFileInfo(videoPath).size());
        QVERIFY(video.value().has_value());
        // The picture call hands over a parsed object, the video call raw text, so the test parses
        // the video answer itself.
        const QJsonObject answer = QJsonDocument::fromJson(video.value()->toUtf8()).object();
        QCOMPARE(answer.value(QStringLiteral("code")).toInt(), stored ? 1 : 0);
        if (stored) {
            // The stored video is the picked file byte for byte.
            QFile original(videoPath);
            QVERIFY(original.open(QIODevice::ReadOnly));
            // On success "msg" holds the stored path relative to /media/, and fetching it proves
            // that the file can be read back as well as uploaded.
            QCOMPARE(fetch(server().config().primaryBase() + QStringLiteral("/media/")
                           + answer.value(QStringLiteral("msg")).toString()),
                     original.readAll());
        }
    }

    // The fields the upload servers read, in order, with the type and name each file goes by.
    void formFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cover");
        QTest::newRow("lower-case extension") << "a.png" << "cover|a.png|image/png";
        QTest::newRow("upper-case extension kept") << "Photo.PNG" << "cover|Photo.PNG|image/PNG";
        QTest::newRow("last dot counts") << "a.b.jpeg" << "cover|a.b.jpeg|image/jpeg";
        QTest::newRow("no dot") << "picture" << "cover|picture|image/picture";
        // The quote becomes %22 and the line break %0D%0A. The type is taken from what follows the
        // last dot, here "png", the line break and the rest, so it needs the same encoding. Left
        // raw, the break would end the header line and start a new one.
        QTest::newRow("quotes and line breaks cannot add headers")
            << "x\".png\r\nX-Evil: 1" << "cover|x%22.png%0D%0AX-Evil: 1|image/png%0D%0AX-Evil: 1";
    }
    void formFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, cover);
        TestHttpServer recorder;
        recorder.on(QStringLiteral("/image"), TestHttpServer::Response{200, "{\"code\":1,\"msg\":\"p\"}"});
        recorder.on(QStringLiteral("/video"), TestHttpServer::Response{200, "{\"code\":1}"});
        uploadTo(recorder.url(QStringLiteral("/image")), recorder.url(QStringLiteral("/video")));

        SelectedFile picture = SelectedFile::fromPath(writePicture(m_dir, QStringLiteral("named.png")));
        // Only the name changes. The path still leads to named.png on disk, so names that no file
        // system would accept can be tested.
        picture.name = name;
        Awaiter<OptionalObject> pictureDone;
        NetworkHttp::xfileUploadImage(picture, nullptr, pictureDone.callback());
        QVERIFY(finished(pictureDone));
        QVERIFY(pictureDone.value().has_value());
        // value(0) gives an empty request when none was recorded, so a missing upload fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(partHeaders(recorder.requestsTo(QStringLiteral("/image")).value(0).body),
                 (QStringList{"id||", "position||", "sign||", cover}));

        // Whatever the picked video is called, it goes as a fresh 32-hex ".mp4" name.
        SelectedFile video = SelectedFile::fromPath(writeVideo(m_dir, QStringLiteral("clip.MOV"), 4096));
        video.name = name;
        Awaiter<OptionalText> videoDone;
        NetworkHttp::xfileUploadMp4(video, nullptr, {}, videoDone.callback());
        QVERIFY(finished(videoDone));
        QCOMPARE(videoDone.value(), OptionalText(QStringLiteral("{\"code\":1}")));
        const QStringList parts = partHeaders(recorder.requestsTo(QStringLiteral("/video")).value(0).body);
        // The count is checked first because parts.at(3) below needs a fourth entry.
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts.mid(0, 3), (QStringList{"timestamp||", "uuid||", "sign||"}));
        QVERIFY2(QRegularExpression(QStringLiteral("^video\\|[0-9a-f]{32}\\.mp4\\|video/mp4$")).match(parts.at(3)).hasMatch(),
                 qPrintable(parts.at(3)));
    }

    // Every failure gives nothing.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("withPath");
        QTest::addColumn<bool>("withAddress");
        QTest::newRow("no file path") << 200 << QByteArray("{\"code\":1}") << false << true;
        QTest::newRow("no upload address") << 200 << QByteArray("{\"code\":1}") << true << false;
        QTest::newRow("server error") << 500 << QByteArray("{\"code\":1}") << true << true;
        QTest::newRow("moved") << 302 << QByteArray("{\"code\":1}") << true << true;
        // This row parts the three calls: the picture upload needs JSON and gives nothing, while
        // the video upload and the PUT succeed because the status is 200.
        QTest::newRow("picture answer not JSON") << 200 << QByteArray("<html>busy</html>") << true << true;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, withPath);
        QFETCH(bool, withAddress);
        TestHttpServer recorder;
        recorder.on(QStringLiteral("/up"), TestHttpServer::Response{status, answer, "text/html"});
        const QString address = withAddress ? recorder.url(QStringLiteral("/up")) : QString();
        uploadTo(address, address);
        SelectedFile file = SelectedFile::fromPath(writeVideo(m_dir, QStringLiteral("f.png"), 2048));
        // Name and size stay filled in, so the empty path alone has to stop the upload.
        if (!withPath)
            file.path.clear();

        Awaiter<OptionalObject> picture;
        NetworkHttp::xfileUploadImage(file, nullptr, picture.callback());
        QVERIFY(finished(picture));
        QVERIFY(!picture.value().has_value());

        // The video answer is handed on as text, so only transport failures give nothing.
        Awaiter<OptionalText> video;
        NetworkHttp::xfileUploadMp4(file, nullptr, {}, video.callback());
        QVERIFY(finished(video));
        QCOMPARE(video.value().has_value(), status == 200 && withPath && withAddress);

        Awaiter<OptionalStatus> put;
        // The address comes from the setting made by uploadTo(), so the PUT is also tried with an
        // empty address in the row without one.
        NetworkHttp::r2fileUploadMp4(AppGlobal::imgUploadUrl, QStringLiteral("x.mp4"), UploadCancel::create(), file,
                                     nullptr, {}, put.callback());
        QVERIFY(finished(put));
        QCOMPARE(put.value().has_value(), status == 200 && withPath && withAddress);
    }

    // The presigned PUT: the server stores the file whole, progress reaches the total on the
    // interface thread.
    void presignedPut()
    {
        const ApiSession user = ApiSession::registered(server(), QStringLiteral("uploader1"));
        const ResponseModel target = user.call(QStringLiteral("/api/home/r2upload_info"));
        QVERIFY(target.ok());
        const QJsonObject data = target.data.toObject();
        // 3145728 + 17 = 3145745 bytes. The size is odd, so a transfer in chunks of an even size
        // has to end with a partial chunk.
        const QString path = writeVideo(m_dir, QStringLiteral("big.mp4"), 3 * 1024 * 1024 + 17);

        QList<QPair<qint64, qint64>> progress;
        bool offThread = false;
        Awaiter<OptionalStatus> done;
        NetworkHttp::r2fileUploadMp4(data.value(QStringLiteral("uploadUrl")).toString(),
                                     data.value(QStringLiteral("UploadName")).toString(), UploadCancel::create(),
                                     SelectedFile::fromPath(path), nullptr,
                                     [&](qint64 sent, qint64 total) {
                                         // The flag is only ever switched on, so a single report
                                         // from another thread is remembered even if later ones
                                         // come from the right thread.
                                         offThread |= QThread::currentThread() != thread();
                                         progress.append({sent, total});
                                     },
                                     done.callback());
        QVERIFY(finished(done, 30000));
        QCOMPARE(done.value(), OptionalStatus(200));
        QVERIFY(!offThread);
        QVERIFY(!progress.isEmpty());
        // The PUT body is the bare file, so the total equals the file size exactly, unlike the
        // form upload in signature().
        QCOMPARE(progress.last(), (QPair<qint64, qint64>(QFileInfo(path).size(), QFileInfo(path).size())));
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(fetch(data.value(QStringLiteral("publicUrl")).toString()), original.readAll());
    }

    // Cancelled before it starts or while it runs, the PUT gives nothing, once.
    void cancelledPut_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::newRow("before start") << true;
        QTest::newRow("while sending") << false;
    }
    void cancelledPut()
    {
        QFETCH(bool, beforeStart);
        TestHttpServer recorder;
        recorder.on(QStringLiteral("/put"), TestHttpServer::Response{200, {}, "text/plain"});
        // 32 MiB keeps the transfer going well past the first progress report, whose callback does
        // the cancelling in the "while sending" row.
        const QString path = writeVideo(m_dir, QStringLiteral("cancel.mp4"), 32 * 1024 * 1024);
        const auto cancel = UploadCancel::create();
        if (beforeStart)
            cancel->cancel();
        Awaiter<OptionalStatus> done;
        NetworkHttp::r2fileUploadMp4(recorder.url(QStringLiteral("/put")), QStringLiteral("c.mp4"), cancel,
                                     SelectedFile::fromPath(path), nullptr,
                                     [cancel](qint64, qint64) { cancel->cancel(); }, done.callback());
        QVERIFY(finished(done));
        QVERIFY(!done.value().has_value());
        // The wait leaves time for a second callback, which would raise the count to 2 in the next
        // check.
        QTest::qWait(100);
        QCOMPARE(done.calls(), 1);
        QVERIFY(recorder.requestsTo(QStringLiteral("/put")).isEmpty());
    }

    void limits_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("limitMb");
        QTest::addColumn<QString>("notice");
        // The type matters: QTest accepts a row value only in the type of its column, and 100 *
        // mib takes the type of mib, which is qint64 like the "size" column.
        const qint64 mib = 1048576;
        // The picture limit is 1000 * 1024 = 1024000 bytes and is inclusive: exactly that size
        // passes, 1024001 is refused.
        QTest::newRow("picture at 1000 KiB") << true << qint64(1024000) << 0 << QString();
        QTest::newRow("picture one byte more") << true << qint64(1024001) << 0 << QStringLiteral("请选择不超过1000KB的图片");
        QTest::newRow("video at 100 MiB") << false << 100 * mib << 100 << QString();
        QTest::newRow("video one byte more") << false << 100 * mib + 1 << 100 << QStringLiteral("请选择不超过100MB的视频");
        QTest::newRow("editor video at 500 MiB") << false << 500 * mib << 500 << QString();
        QTest::newRow("editor video one byte more") << false << 500 * mib + 1 << 500 << QStringLiteral("请选择不超过500MB的视频");
    }
    void limits()
    {
        QFETCH(bool, picture);
        QFETCH(qint64, size);
        QFETCH(int, limitMb);
        QFETCH(QString, notice);
        QStringList shown;
        Utils::setUploadNoticePresenter([&shown](const QString &message) { shown << message; });
        const SelectedFile file = sparseFile(m_dir, size);
        QCOMPARE(file.size, size);
        // The 100 MB rows leave the limit out, so they test the default of videoLimitSize(), and
        // the 500 MB rows pass theirs explicitly.
        const bool refused = picture ? Utils::pngLimitSize(file)
                                     : (limitMb == 100 ? Utils::videoLimitSize(file) : Utils::videoLimitSize(file, limitMb));
        // The presenter refers to the local list, so it is removed before the comparisons below,
        // which leave the function when they fail.
        Utils::setUploadNoticePresenter({});
        QCOMPARE(refused, !notice.isEmpty());
        QCOMPARE(shown, notice.isEmpty() ? QStringList() : QStringList{notice});
    }

    // The video picker offers exactly what the check takes: every pattern it offers passes the
    // check, and a file the check refuses (.mov, no dot) matches no pattern.
    void videoPickerOffersWhatTheCheckTakes()
    {
        const QString filter = Utils::videoNameFilter();
        // The filter reads like "label (*.a *.b)". Taking what follows the first bracket and
        // cutting the last character leaves the patterns separated by spaces.
        const QString patterns = filter.section(QLatin1Char('('), 1).chopped(1);
        QVERIFY(!patterns.isEmpty());
        // Matching respects case, so CLIP.MP4 counts as offered only when the filter lists a
        // pattern that fits upper case.
        const auto offered = [&](const QString &name) {
            for (const QString &pattern : patterns.split(QLatin1Char(' ')))
                if (QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch())
                    return true;
            return false;
        };
        // Each pattern is turned into a name it matches, "*.mp4" into "clip.mp4" for instance. The
        // path is empty, so the name has to be enough for the check.
        for (const QString &pattern : patterns.split(QLatin1Char(' ')))
            QVERIFY2(Utils::isVideoKind({QString(), QString(pattern).replace(QLatin1Char('*'), QStringLiteral("clip")), 1}),
                     qPrintable(pattern));
        for (const char *name : {"clip.mp4", "CLIP.MP4", "clip.quicktime"})
            QVERIFY2(offered(QString::fromLatin1(name)) && Utils::isVideoKind({QString(), QString::fromLatin1(name), 1}), name);
        // The last name is a bare "mp4": without a dot it is a file name and not an extension, so
        // both sides must turn it down.
        for (const char *name : {"clip.mov", "clip.avi", "mp4"})
            QVERIFY2(!offered(QString::fromLatin1(name)) && !Utils::isVideoKind({QString(), QString::fromLatin1(name), 1}), name);
    }
};

// QTEST_MAIN creates the application object that the event loops in finished() need. The moc file
// is included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUploads)
#include "tst_uploads.moc"
