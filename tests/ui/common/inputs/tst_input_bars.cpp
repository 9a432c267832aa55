#include "api/request_api.h"
#include "api_session.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "store/kv_box.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "common/inputs/xfile_upload_state.h"
#include "common/ui_utils.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"
#include "test_http_server.h"
#include "upload/upload_limits.h"

#include <QFile>
#include <QImage>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// A page under a bar: it records what the bar submits and answers when the test says so.
const QByteArray textBarQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 600; height: 500
    property var sent: []
    property var pending: null
    property var opener: null
    function answer(ok) { const done = pending; pending = null; done(ok) }
    InputContainer {
        objectName: "bar"
        anchors.fill: parent
        hint: "我也来说两句..."
        submit: function (text, done) { parent.sent = parent.sent.concat([text]); parent.pending = done }
        beforeChild: Component { Rectangle { objectName: "toolbarRow"; height: 50; color: "#f2f2f2" } }
        onEventComplete: (opener) => parent.opener = opener
        Rectangle { anchors.fill: parent; color: "#fafafa" }
    }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

const QByteArray photoBarQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 600; height: 500
    property var sent: []
    property var pending: null
    function answer(ok) { const done = pending; pending = null; done(ok) }
    InputPhotoContainer {
        objectName: "bar"
        anchors.fill: parent
        hint: "写评论"
        submit: function (text, medias, done) { parent.sent = parent.sent.concat([text, medias]); parent.pending = done }
        toolbar: Component { Rectangle { height: 50; color: "#f2f2f2" } }
        Rectangle { anchors.fill: parent; color: "#fafafa" }
    }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The notices the overlay layer was asked for, by text.
QStringList notices(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy) {
        const QVariantMap spec = args.first().toMap();
        if (spec.value("kind") == "text")
            out << spec.value("message").toString();
    }
    return out;
}
} // namespace

// Both comment bars rendered headless; uploads go to the reference server, or to a scripted
// server where an answer must be late or broken.
class TestInputBars : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    QTemporaryDir m_dir;
    QString m_pictureUpload; // the reference server's

    QString picture(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_dir.filePath(name);
        image.save(path);
        return path;
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }
    static QByteArray mp4Bytes(int size = 4096)
    {
        QByteArray bytes = QByteArray::fromHex("00000018") + "ftypisom" + QByteArray(size, '\1');
        return bytes;
    }
    static QObject *barState(QQuickView *view)
    {
        return findItem(view->rootObject(), "bar")->property("inputState").value<QObject *>();
    }
    static QString status(QObject *state, int index)
    {
        return state->property("attachments").toList().value(index).toMap().value("status").toString();
    }
    static QStringList sent(QQuickView *view) { return view->rootObject()->property("sent").toStringList(); }
    // A tap on the named item once the bar has laid it out inside the window.
    static void tap(QQuickView *view, const char *name)
    {
        QQuickItem *item = findItem(view->rootObject(), name);
        QTRY_VERIFY(item && item->isVisible() && QRect(QPoint(), view->size()).contains(centreOf(item)));
        QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(item));
    }
    // Pictures go to the scripted server at path (until the test ends), with the settings of
    // the login in use.
    static void uploadPicturesTo(const TestHttpServer &server, const QString &path)
    {
        AppGlobal::imgUploadUrl = server.url(path);
        AppGlobal::uploadLogin = AppGlobal::storedToken();
    }
    // The photo bar open, with text typed and a picture picked.
    std::unique_ptr<QQuickView> barWithPicture(const QString &text)
    {
        auto view = showQml(photoBarQml, {}, QSize(600, 500));
        QMetaObject::invokeMethod(findItem(view->rootObject(), "bar"), "setOpen", Q_ARG(QVariant, true));
        findItem(view->rootObject(), "inputField")->setProperty("text", text);
        QMetaObject::invokeMethod(barState(view.get()), "addPicture", Q_ARG(QString, picture("picked.png", QSize(30, 20))));
        return view;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_client = std::make_unique<ClientFixture>();
        VexaServer &server = m_client->startServer();
        // The configuration hands the upload keys only to a logged-in client.
        QVERIFY(AppGlobal::appBox->put("vexa_token", ApiSession::registered(server, QStringLiteral("bar_user")).token()));
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait(20000));
        QVERIFY(!AppGlobal::imgUploadUrl.isEmpty());
        m_pictureUpload = AppGlobal::imgUploadUrl;
        // As the program's entry does: the size checks' notices go to the overlay layer.
        Utils::setUploadNoticePresenter([](const QString &message) { UiUtils::instance()->showText(message); });
    }
    void cleanupTestCase()
    {
        Utils::setUploadNoticePresenter({});
        m_client.reset();
    }
    void cleanup()
    {
        UiUtils::instance()->closeAllOverlays();
        AppGlobal::imgUploadUrl = m_pictureUpload;
    }

    // The text is emptied only once the page reports that the server took it: a failed send
    // keeps it, a tap while a send is on its way sends nothing more, and words typed meanwhile
    // outlive a successful send.
    void sendKeepsTextUntilTaken()
    {
        auto view = showQml(textBarQml, {}, QSize(600, 500));
        QObject *root = view->rootObject();
        QQuickItem *bar = findItem(view->rootObject(), "bar");
        QVERIFY(QMetaObject::invokeMethod(bar, "setOpen", Q_ARG(QVariant, true)));
        QQuickItem *field = findItem(view->rootObject(), "inputField");
        QQuickItem *send = findItem(view->rootObject(), "inputSend");
        QTRY_VERIFY(send->isVisible() && QRect(QPoint(), view->size()).contains(centreOf(send)));
        field->setProperty("text", QStringLiteral("第一条评论"));
        saveScreenshot(view.get(), "input-container-open");

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(send));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(send));
        QCOMPARE(root->property("sent").toStringList(), QStringList{"第一条评论"});
        QVERIFY(QMetaObject::invokeMethod(root, "answer", Q_ARG(QVariant, false)));
        QCOMPARE(field->property("text").toString(), QStringLiteral("第一条评论"));

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(send));
        QCOMPARE(root->property("sent").toStringList().size(), 2);
        QVERIFY(QMetaObject::invokeMethod(root, "answer", Q_ARG(QVariant, true)));
        QCOMPARE(field->property("text").toString(), QString());

        field->setProperty("text", QStringLiteral("再来"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(send));
        field->setProperty("text", QStringLiteral("再来一条"));
        QVERIFY(QMetaObject::invokeMethod(root, "answer", Q_ARG(QVariant, true)));
        QCOMPARE(field->property("text").toString(), QStringLiteral("再来一条"));
    }

    // The opener answers the state before the call; opening twice keeps the bar open; the
    // page's toolbar row stands only while the bar is closed.
    void opener()
    {
        auto view = showQml(textBarQml, {}, QSize(600, 500));
        QQuickItem *bar = findItem(view->rootObject(), "bar");
        const auto open = [&](bool value) {
            QVariant was;
            QMetaObject::invokeMethod(bar, "setOpen", Q_RETURN_ARG(QVariant, was), Q_ARG(QVariant, value));
            return was.toBool();
        };
        QVERIFY(findItem(view->rootObject(), "toolbarRow"));
        QVERIFY(!findItem(view->rootObject(), "inputRow")->isVisible());
        QCOMPARE(open(true), false);
        QCOMPARE(open(true), true);
        QVERIFY(bar->property("open").toBool());
        QVERIFY(findItem(view->rootObject(), "inputRow")->isVisible());
        QVERIFY(!findItem(view->rootObject(), "toolbarRow"));
        QTRY_VERIFY(findItem(view->rootObject(), "inputField")->hasActiveFocus());
        // The opener handed to the page at creation is the same function.
        QJSValue handed = view->rootObject()->property("opener").value<QJSValue>();
        QVERIFY(handed.isCallable());
        QCOMPARE(handed.call({false}).toBool(), true);
        QCOMPARE(open(false), false);
        QTRY_VERIFY(findItem(view->rootObject(), "toolbarRow"));
        QTRY_VERIFY(!findItem(view->rootObject(), "inputField")->hasActiveFocus());
    }

    // Pictures stand in the strip as soon as they are picked, upload to the reference server
    // and attach with their sizes; the third hides the add cell and a deletion brings it back;
    // a cancelled pick, the mode already chosen and a too large picture change nothing;
    // switching to video empties the list.
    void pictureAttachments()
    {
        QSignalSpy overlays(UiUtils::instance(), &UiUtils::overlayRequested);
        auto view = showQml(photoBarQml, {}, QSize(600, 500));
        QObject *state = barState(view.get());
        QQuickItem *bar = findItem(view->rootObject(), "bar");
        QVERIFY(QMetaObject::invokeMethod(bar, "setOpen", Q_ARG(QVariant, true)));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(QMetaObject::invokeMethod(state, "addPicture",
                                              Q_ARG(QString, picture(QStringLiteral("p%1.png").arg(i), QSize(40 + i, 30)))));
            QCOMPARE(state->property("attachments").toList().size(), i + 1);
            QTRY_COMPARE_WITH_TIMEOUT(status(state, i), QStringLiteral("done"), 20000);
        }
        // Nothing covered the page while they went up.
        QCOMPARE(overlays.count(), 0);
        const QVariantMap first = state->property("attachments").toList().first().toMap();
        QCOMPARE(first.value("type").toInt(), 1);
        QCOMPARE(first.value("thumb_width").toInt(), 40);
        QCOMPARE(first.value("thumb_height").toInt(), 30);
        QVERIFY(!first.value("media_url").toString().isEmpty());
        QCOMPARE(first.value("cover").toString(), AppGlobal::imgBase + first.value("media_url").toString());
        QTRY_VERIFY(!findItem(view->rootObject(), "attachmentAdd")->isVisible());
        QVERIFY(bar->property("open").toBool());
        saveScreenshot(view.get(), "input-photo-three-pictures");

        QQuickItem *remove = findItem(view->rootObject(), "attachmentDelete");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(remove));
        QCOMPARE(state->property("attachments").toList().size(), 2);
        QVERIFY(findItem(view->rootObject(), "attachmentAdd")->isVisible());

        const qsizetype before = overlays.count();
        QVERIFY(QMetaObject::invokeMethod(state, "addPicture", Q_ARG(QString, QString())));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(findItem(view->rootObject(), "modePictures")));
        QCOMPARE(state->property("attachments").toList().size(), 2);
        QCOMPARE(overlays.count(), before);

        QImage big(900, 900, QImage::Format_ARGB32);
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                big.setPixel(x, y, qRgba(x * 7 ^ y * 13, y * 5, x * y, 255));
        const QString bigPath = m_dir.filePath("big.png");
        QVERIFY(big.save(bigPath, "PNG", 100));
        QVERIFY(QFileInfo(bigPath).size() > 1024000);
        QVERIFY(QMetaObject::invokeMethod(state, "addPicture", Q_ARG(QString, bigPath)));
        QCOMPARE(notices(overlays), QStringList{"请选择不超过1000KB的图片"});
        QCOMPARE(state->property("attachments").toList().size(), 2);

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(findItem(view->rootObject(), "modeVideo")));
        QCOMPARE(state->property("attachments").toList().size(), 0);
        QCOMPARE(state->property("maxCount").toInt(), 1);
    }

    // The photo bar hands over the text and the list as JSON, and keeps both when the send fails.
    void photoSendKeepsAttachmentsUntilTaken()
    {
        auto view = showQml(photoBarQml, {}, QSize(600, 500));
        QObject *root = view->rootObject();
        QObject *state = barState(view.get());
        QQuickItem *bar = findItem(view->rootObject(), "bar");
        QVERIFY(QMetaObject::invokeMethod(bar, "send"));
        QCOMPARE(root->property("sent").toStringList(), (QStringList{"", "[]"}));
        QVERIFY(QMetaObject::invokeMethod(root, "answer", Q_ARG(QVariant, true)));

        QVERIFY(QMetaObject::invokeMethod(state, "addPicture", Q_ARG(QString, picture("s.png", QSize(20, 20)))));
        QTRY_COMPARE_WITH_TIMEOUT(status(state, 0), QStringLiteral("done"), 20000);
        findItem(view->rootObject(), "inputField")->setProperty("text", QStringLiteral("带图"));
        QVERIFY(QMetaObject::invokeMethod(bar, "send"));
        const QStringList sent = root->property("sent").toStringList();
        QCOMPARE(sent.at(2), QStringLiteral("带图"));
        const QJsonArray medias = QJsonDocument::fromJson(sent.at(3).toUtf8()).array();
        QCOMPARE(medias.size(), 1);
        QCOMPARE(medias.first().toObject().value("type").toInt(), 1);
        QVERIFY(QMetaObject::invokeMethod(root, "answer", Q_ARG(QVariant, false)));
        QCOMPARE(state->property("text").toString(), QStringLiteral("带图"));
        QCOMPARE(state->property("attachments").toList().size(), 1);
        QVERIFY(QMetaObject::invokeMethod(bar, "send"));
        QVERIFY(QMetaObject::invokeMethod(root, "answer", Q_ARG(QVariant, true)));
        QCOMPARE(state->property("text").toString(), QString());
        QCOMPARE(state->property("attachments").toList().size(), 0);
    }

    // A picture the upload server refuses stays in its cell marked failed, with the reason said;
    // a send is refused while it is there; a tap on the cell uploads it again, and then it goes.
    void failedPictureStaysWithRetry()
    {
        TestHttpServer refusing;
        refusing.on("/refuse", TestHttpServer::Response{200, R"({"code":0,"msg":"签名错误"})"});
        uploadPicturesTo(refusing, "/refuse");
        QSignalSpy overlays(UiUtils::instance(), &UiUtils::overlayRequested);
        auto view = barWithPicture(QStringLiteral("有图"));
        QObject *state = barState(view.get());
        QQuickItem *bar = findItem(view->rootObject(), "bar");
        QTRY_COMPARE_WITH_TIMEOUT(status(state, 0), QStringLiteral("failed"), 20000);
        QCOMPARE(notices(overlays), QStringList{"签名错误"});
        QQuickItem *retry = findItem(view->rootObject(), "attachmentRetry");
        QTRY_VERIFY(retry->isVisible());
        QTest::qWait(1200); // the notice goes, for the picture
        saveScreenshot(view.get(), "input-photo-failed-picture");

        tap(view.get(), "inputSend");
        QCOMPARE(sent(view.get()), QStringList());
        QCOMPARE(notices(overlays).last(), Utils::txt("tpscsb"));
        QVERIFY(bar->property("open").toBool());

        AppGlobal::imgUploadUrl = m_pictureUpload;
        tap(view.get(), "attachmentRetry");
        QCOMPARE(status(state, 0), QStringLiteral("uploading"));
        QTRY_COMPARE_WITH_TIMEOUT(status(state, 0), QStringLiteral("done"), 20000);
        QVERIFY(!retry->isVisible());
        tap(view.get(), "inputSend");
        QCOMPARE(sent(view.get()).value(0), QStringLiteral("有图"));
        QCOMPARE(QJsonDocument::fromJson(sent(view.get()).value(1).toUtf8()).array().size(), 1);
    }

    // A send tapped while a picture still uploads waits: nothing goes, the bar says it waits.
    // Once the picture is up the comment goes with it; when it fails, nothing goes and the
    // notice says why.
    void sendWaitsForPictures_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("goes");
        QTest::newRow("picture stored") << QByteArray(R"({"code":1,"msg":"upload/late.png"})") << true;
        QTest::newRow("picture refused") << QByteArray(R"({"code":0,"msg":"签名错误"})") << false;
    }
    void sendWaitsForPictures()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, goes);
        TestHttpServer slow;
        slow.on("/slow", TestHttpServer::Response{200, answer, "application/json", 1500});
        uploadPicturesTo(slow, "/slow");
        QSignalSpy overlays(UiUtils::instance(), &UiUtils::overlayRequested);
        auto view = barWithPicture(QStringLiteral("等图"));
        QObject *state = barState(view.get());
        QQuickItem *bar = findItem(view->rootObject(), "bar");
        QTRY_VERIFY(findItem(view->rootObject(), "attachmentUploading")->isVisible());
        tap(view.get(), "inputSend");
        tap(view.get(), "inputSend");
        QCOMPARE(sent(view.get()), QStringList());
        QVERIFY(state->property("sendHeld").toBool());
        QTRY_VERIFY(findItem(view->rootObject(), "sendWaiting")->isVisible());
        if (goes)
            saveScreenshot(view.get(), "input-photo-send-waits");

        QTRY_VERIFY_WITH_TIMEOUT(!state->property("sendHeld").toBool(), 20000);
        if (goes) {
            QCOMPARE(sent(view.get()).size(), 2);
            QCOMPARE(sent(view.get()).first(), QStringLiteral("等图"));
            const QJsonArray medias = QJsonDocument::fromJson(sent(view.get()).last().toUtf8()).array();
            QCOMPARE(medias.size(), 1);
            QCOMPARE(medias.first().toObject().value("media_url").toString(), QStringLiteral("upload/late.png"));
            QVERIFY(!bar->property("open").toBool());
        } else {
            QCOMPARE(sent(view.get()), QStringList());
            QCOMPARE(status(state, 0), QStringLiteral("failed"));
            QCOMPARE(notices(overlays), QStringList{Utils::txt("tpscsb")});
            QCOMPARE(state->property("text").toString(), QStringLiteral("等图"));
        }
        QVERIFY(!findItem(view->rootObject(), "sendWaiting")->isVisible());
    }

    // A video goes up to the reference server under the progress overlay and attaches as a
    // 1600 × 900 video; a file of another kind is refused with its notice.
    void videoAttachment()
    {
        QSignalSpy overlays(UiUtils::instance(), &UiUtils::overlayRequested);
        auto view = showQml(photoBarQml, {}, QSize(600, 500));
        QObject *state = barState(view.get());
        state->setProperty("pictureMode", false);
        // A cancelled pick hands an empty path: nothing starts, nothing shows.
        QVERIFY(QMetaObject::invokeMethod(state, "addVideo", Q_ARG(QString, QString())));
        QCOMPARE(overlays.count(), 0);
        QVERIFY(QMetaObject::invokeMethod(state, "addVideo", Q_ARG(QString, file("clip.avi", mp4Bytes()))));
        QCOMPARE(notices(overlays), QStringList{"仅支持MP4格式的视频"});

        QVERIFY(QMetaObject::invokeMethod(state, "addVideo", Q_ARG(QString, file("clip.MP4", mp4Bytes()))));
        QTRY_COMPARE_WITH_TIMEOUT(state->property("attachments").toList().size(), 1, 20000);
        const QVariantMap video = state->property("attachments").toList().first().toMap();
        QCOMPARE(video.value("type").toInt(), 2);
        QCOMPARE(video.value("thumb_width").toInt(), 1600);
        QCOMPARE(video.value("thumb_height").toInt(), 900);
        QVERIFY(video.value("media_url").toString().endsWith(".mp4"));
        QTRY_VERIFY(overlaysNamed(view.get(), "xfileProgressOverlay").isEmpty());
        QVERIFY(!findItem(view->rootObject(), "attachmentAdd")->isVisible());
        saveScreenshot(view.get(), "input-photo-video");
    }

    // Answers the scripted upload server gives: a broken one ends as "failed" and closes the
    // overlay; a late one after Cancel attaches nothing and shows nothing.
    void videoUploadEndings()
    {
        TestHttpServer upload;
        const QString saved = AppGlobal::mp4UploadUrl;
        const auto restore = qScopeGuard([&] { AppGlobal::mp4UploadUrl = saved; });
        upload.on("/broken", TestHttpServer::Response{200, "<html>oops</html>", "text/html"});
        upload.on("/slow", TestHttpServer::Response{200, R"({"code":1,"msg":"late.mp4"})", "application/json", 3000});

        QSignalSpy overlays(UiUtils::instance(), &UiUtils::overlayRequested);
        auto view = showQml(photoBarQml, {}, QSize(600, 500));
        QObject *state = barState(view.get());
        state->setProperty("pictureMode", false);

        AppGlobal::mp4UploadUrl = upload.url("/broken");
        QVERIFY(QMetaObject::invokeMethod(state, "addVideo", Q_ARG(QString, file("a.mp4", mp4Bytes()))));
        QTRY_COMPARE_WITH_TIMEOUT(notices(overlays), QStringList{"failed"}, 20000);
        QTRY_VERIFY(overlaysNamed(view.get(), "xfileProgressOverlay").isEmpty());
        QCOMPARE(state->property("attachments").toList().size(), 0);

        AppGlobal::mp4UploadUrl = upload.url("/slow");
        QVERIFY(QMetaObject::invokeMethod(state, "addVideo", Q_ARG(QString, file("b.mp4", mp4Bytes(256 * 1024)))));
        QTRY_COMPARE_WITH_TIMEOUT(overlaysNamed(view.get(), "xfileProgressOverlay").size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(upload.requestsTo("/slow").size(), 1, 20000);
        saveScreenshot(view.get(), "xfile-progress-toast");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(findItem(view->rootObject(), "xfileCancel")));
        QTRY_VERIFY(overlaysNamed(view.get(), "xfileProgressOverlay").isEmpty());
        // The server still answers, late: nothing may come of it.
        QVERIFY(!QTest::qWaitFor([&] { return !state->property("attachments").toList().isEmpty(); }, 4000));
        QCOMPARE(notices(overlays), QStringList{"failed"});
        QVERIFY(!state->property("videoUpload").value<QObject *>());
    }

    // With a presigned address the video goes to the object store, and the completion carries
    // the store's status.
    void objectStoreUpload()
    {
        const QString token = ApiSession::demo(*m_client->server()).token();
        AppGlobal::keepToken(token);
        const auto signOut = qScopeGuard([] { AppGlobal::forgetToken(); });
        Awaiter<ApiReply> target;
        reqR2Info(nullptr, target.callback());
        QVERIFY(target.wait(20000));
        QVERIFY(target.value() && target.value()->ok());
        const QJsonObject data = target.value()->data.toObject();

        XFileUploadState upload;
        QSignalSpy completed(&upload, &XFileUploadState::completed);
        upload.start(file("store.mp4", mp4Bytes(64 * 1024)), data.value("uploadUrl").toString(),
                     data.value("UploadName").toString());
        QVERIFY(upload.running());
        QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 20000);
        QCOMPARE(completed.first().first().toMap().value("code").toInt(), 200);
        QVERIFY(!upload.running());
        QCOMPARE(upload.progressText(), QStringLiteral("上传中 100%"));
    }

    // The percentage is the whole part of what was sent.
    void progressText_data()
    {
        QTest::addColumn<qint64>("sent");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("37.9 %") << qint64(379) << qint64(1000) << QStringLiteral("上传中 37%");
        QTest::newRow("all") << qint64(1000) << qint64(1000) << QStringLiteral("上传中 100%");
        QTest::newRow("nothing known") << qint64(5) << qint64(0) << QStringLiteral("上传中 0%");
    }
    void progressText()
    {
        QFETCH(qint64, sent);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(XFileUploadState::progressFor(sent, total), text);
    }
};

QTEST_MAIN(TestInputBars)
#include "tst_input_bars.moc"
