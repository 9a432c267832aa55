/*
 * Drives the editor page in a real window against a running test server and checks what the writer
 * sees, what the server received and what stays in the draft box. The server, the signed-in
 * session and the picture file are set up once and shared; each test gets a newly opened page and
 * starts without a stored draft. Tests act through clicks, field texts or the page's state object,
 * then read results from the page, from recorded notices, overlays and pops, or from the server's
 * review list. Server answers and draft saving come later than the action, so those checks poll or
 * wait.
 */
#include "../mine/account_pages.h"
#include "client_fixture.h"
#include "qml_view.h"
#include "screenshots.h"
#include "markdown/home_editor_state.h"
#include "markdown/markdown_video_flow.h"
#include "store/draft_keeper.h"
#include "store/kv_box.h"
#include "text/html_blocks_model.h"
#include "text/sample_article.h"
#include "upload/upload_limits.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML plugin into this executable, so the QML engine can find its
// types.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

// The article editor against the reference server: the publish checks, the preview, a publish
// that lands in review, a refused one, the sample article, the link and picture flows, and the
// draft that survives closing the page.
class TestEditorPage : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Empty until initTestCase() signs in; inReview() dereferences it without a check.
    std::optional<ApiSession> m_session;
    QTemporaryDir m_dir;
    QString m_picture;
    // Owns the open page. Resetting it closes the page, which draftOfferedBack() does in mid-test,
    // so item pointers must not be kept across a reset.
    std::unique_ptr<QQuickView> m_view;

    VexaServer &server() { return *m_client->server(); }
    // Searches the current view each time, so the lookup stays right after open() has replaced
    // m_view.
    QQuickItem *item(const char *name) const { return findItem(m_view->rootObject(), QString::fromLatin1(name)); }
    // Dereferences the page item, so the page must exist before this is called.
    HomeEditorState *state() const { return item("page")->findChild<HomeEditorState *>("editorState"); }
    QQuickItem *bodyField() const { return item("markdownField"); }
    QQuickItem *titleField() const { return item("editorTitle"); }
    void click(const char *name) { clickItem(m_view.get(), item(name)); }
    // A missing item counts as not shown, so !shown() holds both for a dialog that is hidden and
    // for one that does not exist.
    bool shown(const char *name) const { return item(name) && item(name)->isVisible(); }

    void open()
    {
        m_view = showQml(pageOverFirstPage("HomeEditorPage { objectName: \"page\" }"), {}, QSize(1280, 800));
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // The page is tested first because state() dereferences it; the short-circuit keeps the
        // early polls from using a null item.
        QTRY_VERIFY(item("page") && state());
    }
    // What the writer typed: the fields' texts, as typing leaves them.
    void write(const QString &title, const QString &body)
    {
        titleField()->setProperty("text", title);
        bodyField()->setProperty("text", body);
    }
    // The writer's cursor in the body, as a click leaves it.
    void placeCursor(int at)
    {
        // Focus comes first; selecting from a position to the same position then puts the cursor
        // there with nothing selected.
        bodyField()->forceActiveFocus();
        QTRY_VERIFY(bodyField()->hasActiveFocus());
        QMetaObject::invokeMethod(bodyField(), "select", Q_ARG(int, at), Q_ARG(int, at));
    }
    // Goes through the tag dialog as a writer would, and expects it to be closed right after the
    // confirming click.
    void addTag(const QString &tag)
    {
        click("editorAddTag");
        QVERIFY(shown("tagDialog"));
        item("tagDialog")->findChild<QQuickItem *>("tagText")->setProperty("text", tag);
        clickItem(m_view.get(), item("tagDialog")->findChild<QQuickItem *>("editorDialogConfirm"));
        QVERIFY(!shown("tagDialog"));
    }
    // Hands the picture's path straight to the state. The cover holds a server path once the
    // upload is done; the wait for the loading overlay to go keeps it out of the clicks that
    // follow.
    void uploadCover()
    {
        state()->uploadCover(m_picture);
        QTRY_VERIFY_WITH_TIMEOUT(state()->cover().startsWith("upload/"), 20000);
        QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());
    }
    // The account's contributions waiting for review, newest first.
    QJsonArray inReview() const
    {
        // Asks the server itself rather than the page. Only page 1 is read, so counts taken before
        // and after an action are counts of that page.
        const ResponseModel answer = m_session->call("/api/usercontents/list_usercontents", "{'status':0,'page':1}");
        const QJsonValue data = answer.data;
        // Accepts a bare array or an object with the array under "list"; any other shape gives an
        // empty array.
        return data.isArray() ? data.toArray() : data.toObject().value("list").toArray();
    }
    // Built anew at each call, so the draft can be checked apart from the page's own objects. It
    // uses the draft name whose key init() removes.
    static DraftKeeper keeper() { return DraftKeeper(AppGlobal::appBox.get(), HomeEditorState::draftName); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        QVERIFY(AppGlobal::appBox);
        m_session = signInNew(server());
        // The request is asynchronous, so setup blocks up to 20 seconds for the reply. The upload
        // tests rely on the upload address, and an empty one stops the run here instead of showing
        // up later as timeouts.
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait(20000));
        QVERIFY(!AppGlobal::imgUploadUrl.isEmpty());
        // Sends upload messages to the same place as other notices, where bodyPicture() waits for
        // the refusal of its bad file.
        Utils::setUploadNoticePresenter([](const QString &message) { UiUtils::instance()->showText(message); });
        m_picture = m_dir.filePath("cover.png");
        // A real, decodable PNG. Its file name matters too: bodyPicture() expects "cover.png" as
        // the text of the inserted link.
        QImage picture(130, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(m_picture));
    }
    void cleanupTestCase()
    {
        Utils::setUploadNoticePresenter({});
        m_client.reset();
    }
    void init()
    {
        // The overlay helper is a single shared instance that outlives the view, so leftovers from
        // the previous test are closed here.
        UiUtils::instance()->closeAllOverlays();
        // Must come before open(): a page that finds a stored draft opens with the question
        // whether to restore it.
        AppGlobal::appBox->remove(DraftKeeper::keyFor(HomeEditorState::draftName));
        open();
    }
    // Destroys the page after each test, so no old page is alive when the next init() removes the
    // draft.
    void cleanup() { m_view.reset(); }

    // Publishing checks title, body, cover and tag in that order; the first one missing is
    // said and nothing is sent.
    void publishChecks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("cover");
        QTest::addColumn<QString>("key");
        // No row adds a tag, so every row lacks at least that. Expecting exactly one notice
        // therefore also shows that the checks stop at the first gap: "nothing" lacks all four and
        // still gives only the title's text.
        QTest::newRow("nothing") << "" << "" << false << "qtxxbt";
        QTest::newRow("no title") << "" << "body" << true << "qtxxbt";
        QTest::newRow("no body") << "title" << "" << true << "qtxwznr";
        QTest::newRow("no cover") << "title" << "body" << false << "srhffm";
        QTest::newRow("no tag") << "title" << "body" << true << "qtjibq";
    }
    void publishChecks()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(bool, cover);
        QFETCH(QString, key);
        write(title, body);
        if (cover)
            uploadCover();
        const int before = inReview().size();
        // Created after the cover upload, so that the upload's own loading overlay does not count
        // against the check for none below.
        PageEffects effects;
        click("editorPublish");
        QCOMPARE(effects.notices(), QStringList{Utils::txt(key)});
        QVERIFY(effects.overlays("gif").isEmpty());
        // Gives a request sent by mistake time to reach the server before the count is compared.
        QTest::qWait(200);
        QCOMPARE(inReview().size(), before);
    }

    // The preview shows what the server rendered; a script in the body is text, never an
    // element, and a script element in the HTML is not drawn.
    void preview()
    {
        PageEffects effects;
        click("editorPreview");
        // An empty body is refused with the same text publishing uses for it, and no loading
        // overlay appears.
        QCOMPARE(effects.notices(), QStringList{txt("qtxwznr")});
        QVERIFY(effects.overlays("gif").isEmpty());

        write("Preview title", "# Heading one\n\nSome **strong** words\n\n<script>alert('boom')</script>\n");
        effects.clear();
        click("editorPreview");
        click("editorPreview"); // ignored while the first is in flight
        QCOMPARE(effects.overlays("gif").size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(shown("previewDialog"), 20000);
        QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());
        QVERIFY(effects.notices().isEmpty());
        const QString html = item("page")->property("previewHtml").toString();
        // Looks for a real opening tag in any letter case. Escaped text such as &lt;script does
        // not match, so the script may still appear as words.
        QVERIFY2(!html.contains("<script", Qt::CaseInsensitive), qPrintable(html));
        QVERIFY(html.contains("<strong>strong</strong>"));

        auto *blocks = qobject_cast<HtmlBlocksModel *>(item("previewBody")->property("blocks").value<QObject *>());
        QVERIFY(blocks);
        // The model fills asynchronously; asking for rows as well keeps the wait from ending on a
        // model that is idle but still empty.
        QTRY_VERIFY(!blocks->reading() && blocks->count() > 0);
        QStringList texts;
        for (int row = 0; row < blocks->count(); ++row)
            texts << blocks->data(blocks->index(row), HtmlBlocksModel::TextRole).toString();
        QVERIFY2(texts.contains("Preview title") && texts.contains("Heading one"), qPrintable(texts.join('|')));
        // The bold word does not split the paragraph: all three words sit in one block's text.
        QVERIFY(texts.contains("Some strong words"));
        QTest::qWait(300);
        saveScreenshot(m_view.get(), "editor-preview");

        // HTML holding a script element draws the text around it and nothing of the script.
        item("page")->setProperty("previewHtml", "<p>before</p><script>alert('boom')</script><p>after</p>");
        // The earlier preview had at least three rows (title, heading, paragraph), so a count of
        // exactly 2 cannot be met by the old content.
        QTRY_VERIFY(!blocks->reading() && blocks->count() == 2);
        for (int row = 0; row < blocks->count(); ++row)
            QVERIFY(!blocks->data(blocks->index(row), HtmlBlocksModel::TextRole).toString().contains("boom"));
        clickItem(m_view.get(), item("previewDialog")->findChild<QQuickItem *>("editorDialogClose"));
        QVERIFY(!shown("previewDialog"));
        QCOMPARE(titleField()->property("text").toString(), QStringLiteral("Preview title"));
    }

    // A complete article lands in review on the server; one tap sends once; its confirmation
    // closes the page, and the draft is gone.
    void publish()
    {
        // The time in milliseconds sets this title apart, so the newest entry in the review list
        // can be recognised as this article.
        const QString title = QStringLiteral("Editor article %1").arg(QDateTime::currentMSecsSinceEpoch());
        write(title, "Body of the **article**");
        uploadCover();
        addTag("tagone");
        addTag("tagtwo");
        QCOMPARE(state()->tags(), (QStringList{"tagone", "tagtwo"}));
        QTest::qWait(300);
        saveScreenshot(m_view.get(), "editor-page");
        // The draft is saved with a delay. It has to exist before publishing, or its absence
        // afterwards would prove nothing.
        QTRY_VERIFY(keeper().hasDraft());

        const int before = inReview().size();
        PageEffects effects;
        click("editorPublish");
        // The second click falls while the first publish is running; one overlay here and a count
        // of before + 1 below show that it was ignored.
        click("editorPublish");
        QCOMPARE(effects.overlays("gif").size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(effects.overlays("dialog").size(), 1, 20000);
        QCOMPARE(effects.overlays("dialog").first().value("content").toString(), QStringLiteral("投稿成功，审核通过后发布"));
        QCOMPARE(effects.overlays("dialog").first().value("confirmTxt").toString(), txt("quren"));
        const QJsonArray review = inReview();
        QCOMPARE(review.size(), before + 1);
        QCOMPARE(review.first().toObject().value("title").toString(), title);
        // The draft goes as soon as the server has accepted the article, while the page stays open
        // until the dialog is answered.
        QVERIFY(!keeper().hasDraft());
        QCOMPARE(effects.pops(), 0);
        QVERIFY(answerDialog(m_view.get(), true));
        QTRY_COMPARE(effects.pops(), 1);
        // Text was typed, yet leaving after a successful publish must not ask about it.
        QVERIFY(!shown("leaveDialog"));
        QVERIFY(!keeper().hasDraft());
    }

    // A refused publish says the server's reason and keeps everything typed.
    void refusedPublishKeepsText()
    {
        write("Kept title", "Kept body");
        uploadCover();
        // Adds t0 to t10, eleven tags, directly to the state. Each is accepted there, so the limit
        // is met only when the server answers.
        for (int i = 0; i < 11; ++i) // the server takes at most ten tags
            QVERIFY(state()->addTag(QStringLiteral("t%1").arg(i)));
        const int before = inReview().size();
        PageEffects effects;
        click("editorPublish");
        QTRY_VERIFY_WITH_TIMEOUT(!effects.notices().isEmpty(), 20000);
        QVERIFY2(effects.notices().first().contains("10"), qPrintable(effects.notices().first()));
        QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());
        QVERIFY(effects.overlays("dialog").isEmpty());
        QCOMPARE(inReview().size(), before);
        QCOMPARE(titleField()->property("text").toString(), QStringLiteral("Kept title"));
        QCOMPARE(bodyField()->property("text").toString(), QStringLiteral("Kept body"));
        QCOMPARE(state()->tags().size(), 11);
        QVERIFY(!state()->busy());
        QTRY_VERIFY(keeper().hasDraft());
    }

    // Starts from a body with text in it, to show that the sample replaces the text rather than
    // being added to it. The state is checked as well as the field, since the two must agree.
    void sampleArticle()
    {
        write("", "old body");
        click("sampleArticle");
        QCOMPARE(bodyField()->property("text").toString(), SampleArticle::text());
        QCOMPARE(state()->body(), SampleArticle::text());
    }

    // The link dialog inserts nothing until both fields are filled.
    void linkDialog()
    {
        write("", "see ");
        // "see " is four characters long, so position 4 is the end and the link must land after
        // the space.
        placeCursor(4);
        click("link_button");
        QVERIFY(shown("linkDialog"));
        QQuickItem *dialog = item("linkDialog");
        dialog->findChild<QQuickItem *>("linkText")->setProperty("text", "home");
        QQuickItem *confirm = dialog->findChild<QQuickItem *>("editorDialogConfirm");
        // Only the text is filled in so far, so confirming leaves the dialog open and the body as
        // it was.
        clickItem(m_view.get(), confirm);
        QVERIFY(shown("linkDialog"));
        QCOMPARE(bodyField()->property("text").toString(), QStringLiteral("see "));
        QTest::qWait(300);
        saveScreenshot(m_view.get(), "editor-link-dialog");
        dialog->findChild<QQuickItem *>("linkAddress")->setProperty("text", "https://example.org/");
        clickItem(m_view.get(), confirm);
        QVERIFY(!shown("linkDialog"));
        QCOMPARE(bodyField()->property("text").toString(), QStringLiteral("see [home](https://example.org/)"));
    }

    // A body picture is uploaded and enters as an image link with the file's name; a file the
    // upload server refuses is said and changes nothing.
    void bodyPicture()
    {
        write("", "text\n");
        // Position 5 is just past the line break, at the start of the second line.
        placeCursor(5);
        PageEffects effects;
        // Passed as a file URL here, while the other uploads pass a plain path; both forms have to
        // work.
        state()->uploadPicture(QUrl::fromLocalFile(m_picture).toString());
        QCOMPARE(effects.overlays("gif").size(), 1);
        QCOMPARE(effects.overlays("gif").first().value("tip").toString(), txt("scz"));
        QTRY_VERIFY_WITH_TIMEOUT(bodyField()->property("text").toString() != "text\n", 20000);
        const QString body = bodyField()->property("text").toString();
        // The server picks the stored name, so only the parts around it are compared: the old
        // text, the link's opening, the closing bracket and a line break.
        QVERIFY2(body.startsWith("text\n![cover.png](" + AppGlobal::imgBase + "upload/") && body.endsWith(")\n"),
                 qPrintable(body));
        QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());

        const QString bogus = m_dir.filePath("bogus.png");
        QFile file(bogus);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
        // Closing flushes the buffered bytes, so the upload reads the whole file.
        file.close();
        effects.clear();
        state()->uploadPicture(bogus);
        QTRY_VERIFY_WITH_TIMEOUT(!effects.notices().isEmpty(), 20000);
        QCOMPARE(bodyField()->property("text").toString(), body);
        QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());
    }

    // The video cell: the upload target first, then a cover and a video uploaded through the
    // dialog; its confirmation waits for both and inserts the video marker.
    void video()
    {
        auto *flow = item("page")->findChild<MarkDownVideoFlow *>("videoFlow");
        QVERIFY(flow);
        click("video_button");
        QTRY_VERIFY_WITH_TIMEOUT(shown("videoDialog"), 20000);
        QVERIFY(!flow->loading() && flow->videoMode());
        QQuickItem *dialog = item("videoDialog");
        // Neither cover nor video is set yet, so confirming must change nothing.
        clickItem(m_view.get(), dialog->findChild<QQuickItem *>("editorDialogConfirm"));
        QVERIFY(shown("videoDialog"));
        QVERIFY(bodyField()->property("text").toString().isEmpty());

        // A picture picked while the dialog is in use becomes the cover, not a body picture.
        clickItem(m_view.get(), dialog->findChild<QQuickItem *>("videoCoverPill"));
        // The dialog steps aside while a picture is chosen and comes back once the upload is done.
        QVERIFY(!shown("videoDialog"));
        state()->uploadPicture(m_picture);
        QTRY_VERIFY_WITH_TIMEOUT(shown("videoDialog"), 20000);
        // The flow keeps the full address with the image base in front, unlike the state's cover,
        // which starts at "upload/".
        QVERIFY(flow->cover().startsWith(AppGlobal::imgBase + "upload/"));
        QVERIFY(bodyField()->property("text").toString().isEmpty());

        PageEffects effects;
        // A picture offered as a video is turned down at once with a notice. It opens no upload
        // overlay, so the count of one below belongs to the clip alone.
        flow->uploadVideo(m_picture);
        QCOMPARE(effects.notices(), QStringList{txt("qxzmpf")});
        flow->uploadVideo(QStringLiteral(PLAYER_TEST_CLIP));
        QCOMPARE(effects.overlays("upload").size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!flow->video().isEmpty(), 30000);
        QTRY_VERIFY(shown("videoDialog"));
        QTest::qWait(300);
        saveScreenshot(m_view.get(), "editor-video-dialog");
        clickItem(m_view.get(), dialog->findChild<QQuickItem *>("editorDialogConfirm"));
        QVERIFY(!shown("videoDialog"));
        QVERIFY(!flow->videoMode());
        // The body was empty, so the marker and its line break are the whole text. Passing both
        // values to one arg() call fills them in a single pass, so a percent sequence in the video
        // address cannot be taken for a placeholder.
        QCOMPARE(bodyField()->property("text").toString(),
                 QStringLiteral("[dplayer url=\"%1\" pic=\"%2\" /]\n").arg(flow->video(), flow->cover()));
        QVERIFY(flow->video().contains("/media/upload/"));
    }

    // A draft typed, the page closed and opened again: it is offered back, and restored or
    // thrown away as the writer says.
    void draftOfferedBack_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore") << true;
        QTest::newRow("discard") << false;
    }
    void draftOfferedBack()
    {
        QFETCH(bool, restore);
        QVERIFY(!shown("draftDialog"));
        write("Draft title", "Draft body");
        uploadCover();
        addTag("drafttag");
        const QString cover = state()->cover();
        // The page closes right after the tag is added, without waiting out the saving delay, and
        // the "restore" row still expects that tag back.
        m_view.reset();
        open();
        QVERIFY(shown("draftDialog"));
        QTest::qWait(300);
        saveScreenshot(m_view.get(), "editor-draft-offer");
        // The empty page behind the question leaves the draft alone.
        QTest::qWait(DraftKeeper::defaultDelayMs + 200);
        // The wait outlasts the saving delay, so an empty page that saved itself over the draft
        // would be noticed here.
        QVERIFY(keeper().hasDraft());
        clickItem(m_view.get(), item("draftDialog")->findChild<QQuickItem *>(restore ? "editorDialogConfirm" : "editorDialogCancel"));
        QVERIFY(!shown("draftDialog"));
        QCOMPARE(titleField()->property("text").toString(), restore ? QStringLiteral("Draft title") : QString());
        QCOMPARE(bodyField()->property("text").toString(), restore ? QStringLiteral("Draft body") : QString());
        QCOMPARE(state()->cover(), restore ? cover : QString());
        QCOMPARE(state()->tags(), restore ? QStringList{"drafttag"} : QStringList{});
        QCOMPARE(shown("editorCoverPicture"), restore);
        QTest::qWait(DraftKeeper::defaultDelayMs + 200);
        // Checked after another full delay: a restored draft must still be stored, and a discarded
        // one must not come back through a late save.
        QCOMPARE(keeper().hasDraft(), restore);
    }

    // Back with nothing typed leaves at once; with text it asks, and keeps or drops the draft.
    void leavePrompt_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("answer"); // "" no question, else the button
        QTest::addColumn<int>("pops");
        QTest::addColumn<bool>("draftLeft");
        QTest::newRow("empty") << "" << "" << 1 << false;
        QTest::newRow("keep") << "typed" << "editorDialogConfirm" << 1 << true;
        QTest::newRow("discard") << "typed" << "editorDialogCancel" << 1 << false;
        // Closing the question keeps the page open, so there is no pop, and the typed text is
        // still saved as a draft.
        QTest::newRow("stay") << "typed" << "editorDialogClose" << 0 << true;
    }
    void leavePrompt()
    {
        QFETCH(QString, body);
        QFETCH(QString, answer);
        QFETCH(int, pops);
        QFETCH(bool, draftLeft);
        write("", body);
        PageEffects effects;
        click("backArrow");
        // An empty answer in the row means the question must not appear at all.
        QCOMPARE(shown("leaveDialog"), !answer.isEmpty());
        if (!answer.isEmpty()) {
            QCOMPARE(effects.pops(), 0);
            QTest::qWait(300);
            saveScreenshot(m_view.get(), "editor-leave-prompt");
            clickItem(m_view.get(), item("leaveDialog")->findChild<QQuickItem *>(answer));
        }
        QCOMPARE(effects.pops(), pops);
        // Lets a pending save run out first, so the "discard" row also proves that the dropped
        // text is not written again.
        QTest::qWait(DraftKeeper::defaultDelayMs + 200);
        QCOMPARE(keeper().hasDraft(), draftLeft);
        if (draftLeft)
            QCOMPARE(keeper().draft().body, body);
    }
};

// Supplies main() with the application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestEditorPage)
#include "tst_editor_page.moc"
