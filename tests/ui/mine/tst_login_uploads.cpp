/*
 * Takes four windows through two rounds of login, three uploads and logout, sending the same
 * generated PNG each time. The setup slot writes the picture and starts the server; the one test
 * slot then runs strictly in order, because each step relies on the user and upload settings the
 * step before left in global state. The windows are opened once, so whatever round one leaves in
 * them is still there in round two. Answers arrive asynchronously, so each login, upload and
 * logout is awaited by polling for its visible result.
 */
#include "account_pages.h"
#include "client_fixture.h"
#include "markdown/home_editor_state.h"
#include "mine/mine_set_state.h"
#include "qml_view.h"
#include "store/draft_keeper.h"
#include "upload/upload_limits.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

// A user who starts as a guest and logs in (and out, and in again) during the run uploads an
// avatar, a comment picture and an editor picture to the reference server, each time with the
// keys of the login in use.
class TestLoginUploads : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Deletes the folder when the test object is destroyed, so the picture stays readable through
    // both rounds.
    QTemporaryDir m_dir;
    QString m_picture;

    // Valid only between initTestCase and cleanupTestCase, since it dereferences m_client without
    // a check.
    VexaServer &server() { return *m_client->server(); }
    static QQuickItem *item(QQuickView *view, const char *name) { return findItem(view->rootObject(), name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_picture = m_dir.filePath("picked.png");
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_picture));
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        Utils::setUploadNoticePresenter([](const QString &message) { UiUtils::instance()->showText(message); });
    }
    void cleanupTestCase()
    {
        Utils::setUploadNoticePresenter({});
        m_client.reset();
    }

    void uploadsAfterEachLogin()
    {
        // The start of a guest: the configuration and the user, without a token.
        QVERIFY(AppGlobal::storedToken().isEmpty());
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait(20000) && config.value() && config.value()->ok());
        // The configuration alone brings a guest no upload key, so a key used later has to come
        // with a login.
        QVERIFY(AppGlobal::uploadImgKey.isEmpty());
        Awaiter<ApiReply> guest;
        reqUserInfo(nullptr, guest.callback());
        QVERIFY(guest.wait(20000));
        QVERIFY(BaseStore::instance().user()->isGuest());
        // Made directly on the server, so the client is still a guest when the login page is first
        // used.
        ApiSession::registered(server(), QStringLiteral("uploader01"));
        // Has to come before the editor page opens, so that no stored draft from an earlier run
        // can affect its text.
        AppGlobal::appBox->remove(DraftKeeper::keyFor(HomeEditorState::draftName));

        // The pages the user passes through, each in a window of its own, alive for the whole
        // run as they would be while the user moves between them.
        auto login = showQml(pageAlone("MineLoginPage"), {}, QSize(420, 760), true);
        auto settings = showQml(pageAlone("MineSetPage"), {}, QSize(420, 700), true);
        auto bar = showQml(pageAlone("InputPhotoContainer"), {}, QSize(600, 500), true);
        auto editor = showQml(pageOverFirstPage("HomeEditorPage { objectName: \"page\" }"), {}, QSize(1280, 800));
        // The button has a position above zero only once the form is laid out; a click before that
        // could miss it.
        QTRY_VERIFY(item(login.get(), "loginSubmit") && item(login.get(), "loginSubmit")->x() > 0);
        auto *settingsState = settings->rootObject()->findChild<MineSetState *>("mineSetState");
        auto *barState = item(bar.get(), "page")->property("inputState").value<QObject *>();
        QTRY_VERIFY(item(editor.get(), "page") && item(editor.get(), "page")->findChild<HomeEditorState *>("editorState"));
        auto *editorState = item(editor.get(), "page")->findChild<HomeEditorState *>("editorState");
        QQuickItem *editorBody = item(editor.get(), "markdownField");
        QVERIFY(settingsState && barState && editorState && editorBody);
        const QString picked = QUrl::fromLocalFile(m_picture).toString();
        PageEffects effects;

        // The second round shows that uploads still work after a logout and a new login in the
        // same windows.
        for (int round = 1; round <= 2; ++round) {
            // In through the login page.
            effects.clear();
            item(login.get(), "loginAccount")->setProperty("text", QStringLiteral("uploader01"));
            item(login.get(), "loginPassword")->setProperty("text", QStringLiteral("secret123"));
            clickItem(login.get(), item(login.get(), "loginSubmit"));
            QTRY_COMPARE_WITH_TIMEOUT(effects.events, (QStringList{"login", "rightBanner"}), 20000);
            QCOMPARE(BaseStore::instance().user()->username, QStringLiteral("uploader01"));
            UiUtils::instance()->closeAllOverlays();
            // Drops the login's events and its success notice, so the checks below see only what
            // the uploads and the logout add.
            effects.clear();

            // The avatar.
            const QString oldThumb = BaseStore::instance().user()->thumb;
            settingsState->changeAvatar(picked);
            // Compares with the address read just before, so round two needs a new one although
            // the file is the same.
            QTRY_VERIFY_WITH_TIMEOUT(BaseStore::instance().user()->thumb != oldThumb, 20000);
            QVERIFY2(BaseStore::instance().user()->thumb.startsWith(AppGlobal::imgBase + "upload/"),
                     qPrintable(BaseStore::instance().user()->thumb));

            // A comment picture.
            QVERIFY(QMetaObject::invokeMethod(barState, "addPicture", Q_ARG(QString, picked)));
            // The bar keeps its earlier pictures: round 1 reads index 0, round 2 index 1. Until
            // the entry exists, value() yields an empty variant and the wait goes on.
            QTRY_COMPARE_WITH_TIMEOUT(barState->property("attachments").toList().value(round - 1).toMap().value("status").toString(),
                                      QStringLiteral("done"), 20000);
            // The attachment holds a relative path, while the avatar and the editor link carry the
            // imgBase prefix.
            QVERIFY(barState->property("attachments").toList().value(round - 1).toMap().value("media_url").toString().startsWith("upload/"));

            // An editor picture.
            const QString before = editorBody->property("text").toString();
            editorState->uploadPicture(picked);
            QTRY_VERIFY_WITH_TIMEOUT(editorBody->property("text").toString() != before, 20000);
            QVERIFY2(editorBody->property("text").toString().contains("](" + AppGlobal::imgBase + "upload/"),
                     qPrintable(editorBody->property("text").toString()));
            QCOMPARE(effects.notices(), QStringList());

            // Out through the settings page.
            clickItem(settings.get(), item(settings.get(), "setLogout"));
            // The whole list is compared, so an extra event or the reverse order fails.
            QTRY_COMPARE_WITH_TIMEOUT(effects.events, (QStringList{"logout", "rightBanner"}), 20000);
            QVERIFY(BaseStore::instance().user()->isGuest());
            UiUtils::instance()->closeAllOverlays();
        }
    }
};

QTEST_MAIN(TestLoginUploads)
#include "tst_login_uploads.moc"
