#include "../../mine/account_pages.h"
#include "client_fixture.h"
#include "community/newpost/community_class_select_state.h"
#include "community/newpost/community_post_state.h"
#include "killed_writer.h"
#include "net/network_http.h"
#include "qml_view.h"
#include "screenshots.h"
#include "store/draft_keeper.h"
#include "store/kv_box.h"
#include "test_http_server.h"
#include "text/html_blocks_model.h"
#include "text/sample_article.h"
#include "wire_envelope.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
constexpr char writerMode[] = "--post-writer";
const QVariantMap writtenTopic{{"id", 3}, {"name", QStringLiteral("美食日记")}};

// The child process: a new post page's state writes a post as the writer would, says so once
// the draft is in the box, then waits to be killed.
int runWriter(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AppGlobal::appBox = KvBox::open(QString::fromLocal8Bit(argv[2]), QStringLiteral("vexabox"));
    if (!AppGlobal::appBox)
        return 2;
    auto *state = new CommunityPostState(&app);
    state->start();
    UtilEventbus::instance().fire(EventbusClass(QStringLiteral("selectag"), {{QStringLiteral("data"), writtenTopic}}));
    state->setTitle(QStringLiteral("被杀掉之前的标题"));
    state->setBody(QStringLiteral("# 正文\n\n**body**"));
    auto *poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, [state] {
        const ArticleDraft kept = DraftKeeper(AppGlobal::appBox.get(), CommunityPostState::draftName).draft();
        if (!kept.extra.contains(QStringLiteral("topic")) || kept.body.isEmpty() || state->topic().isEmpty())
            return;
        std::fputs("written\n", stdout);
        std::fflush(stdout);
    });
    poll->start(50);
    return app.exec();
}

// A backend for the topic chooser that answers from a script: categories, late or failing topic
// answers.
struct ScriptedChooser
{
    TestHttpServer server;
    QJsonArray categories{QJsonObject{{"id", 1}, {"name", "甲类"}}, QJsonObject{{"id", 2}, {"name", "乙类"}}};
    bool categoriesFail = false;
    bool topicsFail = false;
    // Categories whose topics arrive this many milliseconds late.
    QHash<int, int> delays;

    ScriptedChooser()
    {
        server.on("/api.php/api/community/list_cate", [this](const TestHttpServer::Request &) {
            if (categoriesFail)
                return TestHttpServer::Response{500, "{}"};
            return answer(QJsonObject{{"list", categories}});
        });
        server.on("/api.php/api/community/list_topic", [this](const TestHttpServer::Request &request) {
            const int cate = QJsonDocument::fromJson(WireEnvelope::sentJson(request.body)).object().value("cate_id").toInt();
            if (topicsFail)
                return TestHttpServer::Response{500, "{}"};
            QJsonArray list;
            for (int i = 1; i <= 3; ++i)
                list.append(QJsonObject{{"id", cate * 100 + i}, {"name", QString("话题%1-%2").arg(cate).arg(i)},
                                        {"post_num", i}, {"view_num", 12000 * i}});
            TestHttpServer::Response response = answer(QJsonObject{{"list", list}});
            response.delayMs = delays.value(cate);
            return response;
        });
        AppGlobal::apiLines = {server.url("/api.php")};
        AppGlobal::currentLine = AppGlobal::apiLines.first();
    }
    ~ScriptedChooser()
    {
        AppGlobal::apiLines = savedLines;
        AppGlobal::currentLine = savedLine;
    }
    static TestHttpServer::Response answer(const QJsonObject &data)
    {
        const QJsonObject wrapper{{"status", 1}, {"msg", ""}, {"data", data}};
        return {200, WireEnvelope::sealedAnswer(QJsonDocument(wrapper).toJson(QJsonDocument::Compact))};
    }
    QStringList savedLines = AppGlobal::apiLines;
    QString savedLine = AppGlobal::currentLine;
};

QStringList topicNames(PagedListModel *model)
{
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i)
        out << model->itemAt(i).value("name").toString();
    return out;
}
} // namespace

// The new post page, its topic chooser and the rules page against the reference server (and a
// scripted one for late and failed answers): the publish checks, a publish that lands in
// review, a refused one, the audience choice, the draft, and the chooser's lists.
class TestNewPost : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    std::optional<ApiSession> m_session;
    std::unique_ptr<QQuickView> m_view;

    VexaServer &server() { return *m_client->server(); }
    QQuickItem *item(const char *name) const { return findItem(m_view->rootObject(), QString::fromLatin1(name)); }
    CommunityPostState *state() const { return item("postPage")->findChild<CommunityPostState *>("postState"); }
    QQuickItem *bodyField() const { return item("markdownField"); }
    QQuickItem *titleField() const { return item("postTitle"); }
    void click(const char *name) { clickItem(m_view.get(), item(name)); }
    bool shown(const char *name) const { return item(name) && item(name)->isVisible(); }

    void open(const QByteArray &page = "CommunityPostPage {}")
    {
        m_view = showQml(pageOverFirstPage(page), {}, QSize(1280, 800));
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void openPost()
    {
        open();
        QTRY_VERIFY(item("postPage") && state());
    }
    static void chooseTopic(const QVariantMap &topic)
    {
        UtilEventbus::instance().fire(EventbusClass(QStringLiteral("selectag"), {{QStringLiteral("data"), topic}}));
    }
    void write(const QString &title, const QString &body)
    {
        titleField()->setProperty("text", title);
        bodyField()->setProperty("text", body);
    }
    // The account's posts waiting for review, newest first.
    QJsonArray waiting() const
    {
        return m_session->call("/api/community/list_my_new", "{'cate':'wait','is_subscribe':0,'page':1}")
            .data.toObject()["list"].toArray();
    }
    // A real topic of the server, as the chooser hands it over.
    QVariantMap realTopic() const
    {
        return m_session->call("/api/community/list_topic", "{'cate_id':3,'page':1}")
            .data.toObject()["list"].toArray().first().toObject().toVariantMap();
    }
    static DraftKeeper keeper() { return DraftKeeper(AppGlobal::appBox.get(), CommunityPostState::draftName); }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        QVERIFY(AppGlobal::appBox);
        m_session = signInNew(server());
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait(20000));
    }
    void cleanupTestCase()
    {
        m_view.reset();
        m_client.reset();
    }
    void init()
    {
        UiUtils::instance()->closeAllOverlays();
        AppGlobal::appBox->remove(DraftKeeper::keyFor(CommunityPostState::draftName));
    }
    void cleanup() { m_view.reset(); }

    // Publishing checks topic, title and body in that order; the first one missing is said
    // and nothing is sent.
    void publishChecks_data()
    {
        QTest::addColumn<bool>("topic");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("key");
        QTest::newRow("nothing") << false << "" << "" << "xzht";
        QTest::newRow("no topic, title and body filled") << false << "title" << "body" << "xzht";
        QTest::newRow("no title") << true << "" << "body" << "qsrwzbt";
        QTest::newRow("no body") << true << "title" << "" << "qsrnr";
    }
    void publishChecks()
    {
        QFETCH(bool, topic);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, key);
        openPost();
        if (topic) {
            chooseTopic(realTopic());
            QTRY_VERIFY(!state()->topic().isEmpty());
        }
        write(title, body);
        const int before = waiting().size();
        PageEffects effects;
        click("postPublish");
        QCOMPARE(effects.notices(), QStringList{Utils::txt(key)});
        QVERIFY(effects.overlays("gif").isEmpty());
        QTest::qWait(200);
        QCOMPARE(waiting().size(), before);
    }

    // The chooser's event sets the topic: the row names it and reopens the chooser on it.
    void selectagSetsTopic()
    {
        openPost();
        QCOMPARE(item("postTopicName")->property("text").toString(), "#" + txt("xzht"));
        QCOMPARE(state()->chooserRoute(), QStringLiteral("/communityclassselectpage/0"));
        chooseTopic(writtenTopic);
        QTRY_COMPARE(item("postTopicName")->property("text").toString(), QStringLiteral("#美食日记"));
        PageEffects effects;
        click("postTopic");
        QCOMPARE(effects.routes, QStringList{"/communityclassselectpage/3"});
    }

    // A complete post lands on the server waiting for review, free, under its topic; one tap
    // sends once; the confirmation closes the page and the draft is gone.
    void publish()
    {
        openPost();
        const QVariantMap topic = realTopic();
        chooseTopic(topic);
        QTRY_VERIFY(!state()->topic().isEmpty());
        const QString title = QStringLiteral("新帖 %1").arg(QDateTime::currentMSecsSinceEpoch());
        write(title, "正文 **加粗**\n\n<script>alert(1)</script>");
        QTest::qWait(300);
        saveScreenshot(m_view.get(), "new-post-page");
        QTRY_VERIFY(keeper().hasDraft());

        const int before = waiting().size();
        PageEffects effects;
        click("postPublish");
        click("postPublish");
        QCOMPARE(effects.overlays("gif").size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(effects.overlays("dialog").size(), 1, 20000);
        QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());
        QCOMPARE(spansText(effects.overlays("dialog").first().value("content")), txt("qztjcg"));
        const QJsonArray list = waiting();
        QCOMPARE(list.size(), before + 1);
        const QJsonObject post = list.first().toObject();
        QCOMPARE(post["title"].toString(), title);
        QCOMPARE(post["is_subscribe"].toInt(), 0);
        const QString body = m_session->call("/api/community/post_detail", QJsonObject{{"id", QString::number(post["id"].toInteger())}})
                                 .data.toObject()["detail"].toObject()["content"].toString();
        QVERIFY2(body.contains("<strong>加粗</strong>") && !body.contains("<script"), qPrintable(body));
        QVERIFY(!keeper().hasDraft());
        QCOMPARE(effects.pops(), 0);
        QVERIFY(answerDialog(m_view.get(), true));
        QTRY_COMPARE(effects.pops(), 1);
        QVERIFY(!shown("leaveDialog"));
        QVERIFY(!keeper().hasDraft());
    }

    // A refused publish says the server's reason and keeps everything on the page.
    void refusedPublishKeepsText()
    {
        openPost();
        chooseTopic({{"id", 999999}, {"name", QStringLiteral("已删除的话题")}});
        QTRY_VERIFY(!state()->topic().isEmpty());
        write("Kept title", "Kept body");
        const int before = waiting().size();
        PageEffects effects;
        click("postPublish");
        QTRY_VERIFY_WITH_TIMEOUT(!effects.notices().isEmpty(), 20000);
        QCOMPARE(effects.notices().first(), QStringLiteral("话题不存在"));
        QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());
        QVERIFY(effects.overlays("dialog").isEmpty());
        QCOMPARE(waiting().size(), before);
        QCOMPARE(titleField()->property("text").toString(), QStringLiteral("Kept title"));
        QCOMPARE(bodyField()->property("text").toString(), QStringLiteral("Kept body"));
        QCOMPARE(state()->topicName(), QStringLiteral("已删除的话题"));
        QVERIFY(!state()->busy());
        QTRY_VERIFY(keeper().hasDraft());
    }

    // A user who is not a verified creator is sent to the creator page and the post stays free;
    // a verified one chooses.
    void audienceChoice_data()
    {
        QTest::addColumn<int>("authStatus");
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<int>("subscribe");
        QTest::newRow("not verified") << 0 << QStringList{"/minebloggerpage"} << 0;
        QTest::newRow("verified") << 1 << QStringList{} << 1;
    }
    void audienceChoice()
    {
        QFETCH(int, authStatus);
        QFETCH(QStringList, routes);
        QFETCH(int, subscribe);
        const UserModel signedIn = *BaseStore::instance().user();
        UserModel user = signedIn;
        user.authStatus = authStatus;
        BaseStore::instance().setUser(user);
        auto restore = qScopeGuard([&] { BaseStore::instance().setUser(signedIn); });
        openPost();
        PageEffects effects;
        click("postChoice_sofei");
        QCOMPARE(effects.routes, routes);
        QCOMPARE(state()->subscribe(), subscribe);
        if (subscribe == 1) {
            QTest::qWait(200);
            saveScreenshot(m_view.get(), "new-post-subscribers");
            click("postChoice_manfei");
            QCOMPARE(state()->subscribe(), 0);
        }
    }

    // The preview asks for a body; the server's HTML is drawn by the sanitised renderer, and a
    // second tap while it is out sends nothing.
    void preview()
    {
        openPost();
        PageEffects effects;
        click("postPreview");
        QCOMPARE(effects.notices(), QStringList{txt("qsrnr")});
        QVERIFY(effects.overlays("gif").isEmpty());

        write("预览标题", "# 一级\n\n**粗体**\n\n<script>alert('boom')</script>\n");
        effects.clear();
        click("postPreview");
        click("postPreview");
        QCOMPARE(effects.overlays("gif").size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(shown("previewDialog"), 20000);
        QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());
        const QString html = item("postPage")->property("previewHtml").toString();
        QVERIFY2(!html.contains("<script", Qt::CaseInsensitive) && html.contains("<strong>粗体</strong>"), qPrintable(html));
        auto *blocks = qobject_cast<HtmlBlocksModel *>(item("previewBody")->property("blocks").value<QObject *>());
        QVERIFY(blocks);
        QTRY_VERIFY(!blocks->reading() && blocks->count() > 0);
        QTest::qWait(300);
        saveScreenshot(m_view.get(), "new-post-preview");
    }

    // A draft (topic, title, body, audience) left by a process that was killed is offered back
    // on the next opening, and restored or thrown away as the writer says.
    void draftSurvivesKilledProcess_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore") << true;
        QTest::newRow("discard") << false;
    }
    void draftSurvivesKilledProcess()
    {
        QFETCH(bool, restore);
        QTemporaryDir dir;
        killWriterOnceWritten(writerMode, dir.path());
        if (QTest::currentTestFailed())
            return;

        // What the killed process left becomes this program's box content.
        {
            auto box = KvBox::open(dir.path(), "vexabox");
            QVERIFY(box);
            const QString record = box->text(DraftKeeper::keyFor(CommunityPostState::draftName));
            QVERIFY(!record.isEmpty());
            AppGlobal::appBox->put(DraftKeeper::keyFor(CommunityPostState::draftName), record);
        }
        // The article editor's draft is another slot.
        QVERIFY(!DraftKeeper(AppGlobal::appBox.get(), "article").hasDraft());

        openPost();
        QVERIFY(shown("draftDialog"));
        QTest::qWait(300);
        saveScreenshot(m_view.get(), "new-post-draft-offer");
        // The empty page behind the question leaves the draft alone.
        QTest::qWait(DraftKeeper::defaultDelayMs + 200);
        QVERIFY(keeper().hasDraft());
        clickItem(m_view.get(), item("draftDialog")->findChild<QQuickItem *>(restore ? "editorDialogConfirm" : "editorDialogCancel"));
        QVERIFY(!shown("draftDialog"));
        QCOMPARE(titleField()->property("text").toString(), restore ? QStringLiteral("被杀掉之前的标题") : QString());
        QCOMPARE(bodyField()->property("text").toString(), restore ? QStringLiteral("# 正文\n\n**body**") : QString());
        QCOMPARE(state()->topicName(), restore ? QStringLiteral("美食日记") : QString());
        QCOMPARE(state()->topic().value("id").toInt(), restore ? 3 : 0);
        QTest::qWait(DraftKeeper::defaultDelayMs + 200);
        QCOMPARE(keeper().hasDraft(), restore);
    }

    // The audience is part of the draft; the free default alone is none.
    void audienceIsKept()
    {
        UserModel user = *BaseStore::instance().user();
        const UserModel signedIn = user;
        user.authStatus = 1;
        BaseStore::instance().setUser(user);
        auto restore = qScopeGuard([&] { BaseStore::instance().setUser(signedIn); });
        openPost();
        QVERIFY(!state()->leaveNeedsAsking());
        click("postChoice_sofei");
        QVERIFY(state()->leaveNeedsAsking());
        m_view.reset(); // closing writes at once
        QCOMPARE(keeper().draft().extra.value("is_subscribe").toInt(), 1);
        openPost();
        clickItem(m_view.get(), item("draftDialog")->findChild<QQuickItem *>("editorDialogConfirm"));
        QCOMPARE(state()->subscribe(), 1);
    }

    // The chooser against the server: the categories, the topic chosen so far marked, and a tap
    // that hands the topic over and closes the chooser.
    void chooserMarksAndHandsOver()
    {
        const QVariantMap chosen = realTopic(); // a topic of the "生活" board, which "推荐" gathers too
        const QString id = chosen.value("id").toString();
        open("CommunityClassSelectPage { selectedId: \"" + id.toLatin1() + "\" }");
        QTRY_VERIFY_WITH_TIMEOUT(shown("chooserColumns"), 20000);
        auto *chooser = item("classSelectPage")->findChild<CommunityClassSelectState *>("classSelectState");
        QVERIFY(chooser);
        QCOMPARE(chooser->categories().size(), 4);
        QTRY_VERIFY(chooser->topics()->count() > 0);
        QTRY_VERIFY(item(qPrintable("topic_" + id)));
        QQuickItem *row = item(qPrintable("topic_" + id));
        QVERIFY(findItem(row, "topicChosen")->isVisible());
        int marked = 0;
        for (int i = 0; i < chooser->topics()->count(); ++i) {
            QQuickItem *other = item(qPrintable("topic_" + chooser->topics()->itemAt(i).value("topicId").toString()));
            if (other && findItem(other, "topicChosen")->isVisible())
                ++marked;
        }
        QCOMPARE(marked, 1);
        QTest::qWait(500);
        saveScreenshot(m_view.get(), "topic-chooser");

        QVariantMap heard;
        UtilEventbus::instance().listen(this, [&heard](const EventbusClass &event) {
            if (event.name() == QLatin1String("selectag"))
                heard = event.map().value("data").toMap();
        });
        PageEffects effects;
        clickItem(m_view.get(), row);
        QTRY_COMPARE(heard.value("id").toString(), id);
        QCOMPARE(heard.value("name"), chosen.value("name"));
        QCOMPARE(effects.pops(), 0); // 100 ms later
        QTRY_COMPARE(effects.pops(), 1);
    }

    // The topics of a category the user already left are dropped when they come late, never
    // shown under the category now selected; the tap's loading toast closes with the answer.
    void lateTopicsOfAnEarlierCategoryAreDropped()
    {
        ScriptedChooser scripted;
        scripted.delays = {{1, 1500}};
        QSignalSpy answered(NetworkHttp::mainClient().manager(), &QNetworkAccessManager::finished);
        open("CommunityClassSelectPage {}");
        auto *chooser = item("classSelectPage")->findChild<CommunityClassSelectState *>("classSelectState");
        QTRY_COMPARE(chooser->categories().size(), 2); // the first category's topics are now out
        QStringList everShown;
        PagedListModel *topics = chooser->topics();
        connect(topics, &PagedListModel::countChanged, this, [&] { everShown << topicNames(topics); });
        PageEffects effects;
        click("category_1");
        QCOMPARE(chooser->selectedIndex(), 1);
        QCOMPARE(effects.overlays("gif").size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(topicNames(topics), (QStringList{"话题2-1", "话题2-2", "话题2-3"}), 10000);
        QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 3, 10000); // categories, the second's topics, the late first's
        QCoreApplication::processEvents();
        QCOMPARE(topicNames(topics), (QStringList{"话题2-1", "话题2-2", "话题2-3"}));
        for (const QString &name : everShown)
            QVERIFY2(!name.startsWith("话题1"), qPrintable(everShown.join(',')));
        QVERIFY(shown("topicList"));
    }

    // Categories whose ids repeat or are missing: every tap's loading notice still closes, and
    // the window is never left blocked.
    void chooserNoticeClosesForRepeatedIds_data()
    {
        QTest::addColumn<QJsonArray>("categories");
        QTest::newRow("repeated id") << QJsonArray{QJsonObject{{"id", 1}, {"name", "甲类"}}, QJsonObject{{"id", 1}, {"name", "又一个甲类"}}};
        QTest::newRow("missing ids") << QJsonArray{QJsonObject{{"name", "无号甲"}}, QJsonObject{{"name", "无号乙"}}};
    }
    void chooserNoticeClosesForRepeatedIds()
    {
        QFETCH(QJsonArray, categories);
        ScriptedChooser scripted;
        scripted.categories = categories;
        open("CommunityClassSelectPage {}");
        auto *chooser = item("classSelectPage")->findChild<CommunityClassSelectState *>("classSelectState");
        QTRY_COMPARE(chooser->categories().size(), 2);
        for (const char *category : {"category_1", "category_0", "category_1"}) {
            PageEffects effects;
            click(category);
            QCOMPARE(effects.overlays("gif").size(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty(), 10000);
        }
        QVERIFY(shown("chooserColumns"));
    }

    // A failed category or topic request shows the network-error view for the whole chooser;
    // its tap asks again. No categories: the no-data view and no topic column.
    void chooserFailuresAndNoCategories()
    {
        {
            ScriptedChooser scripted;
            scripted.categoriesFail = true;
            open("CommunityClassSelectPage {}");
            QTRY_VERIFY_WITH_TIMEOUT(shown("chooserError"), 10000);
            QVERIFY(!shown("chooserColumns"));
            saveScreenshot(m_view.get(), "topic-chooser-error");
            scripted.categoriesFail = false;
            click("chooserError");
            QTRY_VERIFY_WITH_TIMEOUT(shown("chooserColumns"), 10000);
            QVERIFY(!shown("chooserError"));

            scripted.topicsFail = true;
            click("category_1");
            QTRY_VERIFY_WITH_TIMEOUT(shown("chooserError"), 10000);
            QVERIFY(!shown("chooserColumns"));
            QTRY_VERIFY(overlaysNamed(m_view.get(), "loadingOverlay").isEmpty());
            scripted.topicsFail = false;
            click("chooserError");
            QTRY_VERIFY_WITH_TIMEOUT(shown("chooserColumns"), 10000);
            auto *chooser = item("classSelectPage")->findChild<CommunityClassSelectState *>("classSelectState");
            QTRY_COMPARE(topicNames(chooser->topics()), (QStringList{"话题2-1", "话题2-2", "话题2-3"}));
            m_view.reset();
        }
        {
            ScriptedChooser scripted;
            scripted.categories = {};
            open("CommunityClassSelectPage {}");
            QTRY_VERIFY_WITH_TIMEOUT(shown("chooserNoData"), 10000);
            QVERIFY(!shown("chooserColumns") && !shown("topicList") && !shown("chooserError"));
        }
    }

    // The rules page shows the configured rules; its button records that they were read, tells
    // the feeds and closes the page.
    void rulesPage()
    {
        AppGlobal::appBox->remove(BoxKeys::readRule);
        open("CommunityRulePage {}");
        QTRY_VERIFY(item("ruleText"));
        const QString rule = BaseStore::instance().config()->config->postRule;
        QVERIFY(!rule.isEmpty());
        QCOMPARE(item("ruleText")->property("text").toString(), rule);
        QTest::qWait(300);
        saveScreenshot(m_view.get(), "community-rules");
        PageEffects effects;
        click("ruleConfirm");
        QCOMPARE(AppGlobal::appBox->integer(BoxKeys::readRule), 1);
        QTRY_COMPARE(effects.events, QStringList{"readrule"});
        QCOMPARE(effects.pops(), 1);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], writerMode) == 0)
        return runWriter(argc, argv);
    QGuiApplication app(argc, argv);
    TestNewPost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_new_post.moc"
