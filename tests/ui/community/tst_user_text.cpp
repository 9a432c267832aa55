#include "api/request_api.h"
#include "api_session.h"
#include "app/app_global.h"
#include "awaiter.h"
#include "client_fixture.h"
#include "common/ui_utils.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextDocument>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// What users typed, each with markup and an entity in it, as the server keeps it.
const QString nickname = QStringLiteral("<font size=7>x</font> &amp;");
const QString title = QStringLiteral("<font size=7>t</font> &amp;");
const QString topicName = QStringLiteral("<font size=7>topic</font>");
const QString comment = QStringLiteral("<font size=7>c</font> &amp;");
const QString reply = QStringLiteral("<font size=7>r</font>");
// Raw markup an item would draw as markup rather than show.
const QString markup = QStringLiteral("<font size=7>");

const QByteArray feedQml = R"QML(
import QtQuick
import Vexa
Rectangle {
    width: 702; height: 900
    color: "white"
    CommunityTypePage { objectName: "page"; anchors.fill: parent; type: "recommend"; sectionId: 2; sort: "new" }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

const QByteArray postQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 1100; height: 1400
    HomeTopicDetailPage { objectName: "page"; anchors.fill: parent; postId: thePostId }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

const QByteArray pictureQml = R"QML(
import QtQuick
import Vexa
Item { width: 100; height: 100; NetImageTool { anchors.fill: parent; address: theAddress } }
)QML";

// One text item as drawn: its format and the words a reader sees.
struct Drawn
{
    QString format; // "plain", or the markup-reading format's name
    QString text;   // the item's text property
    QString words;  // what the reader sees
};

// Every visible text item below root (Text, TextEdit and the controls made of them).
QList<Drawn> drawnTexts(QQuickItem *root)
{
    QList<Drawn> out;
    if (!root || !root->isVisible())
        return out;
    if (root->inherits("QQuickText") || root->inherits("QQuickTextEdit")) {
        // Both enumerations give PlainText 0, RichText 1, AutoText 2, MarkdownText 3 and
        // (Text only) StyledText 4.
        static const QStringList names = {"plain", "rich", "auto", "markdown", "styled"};
        const int format = root->property("textFormat").toInt();
        const QString text = root->property("text").toString();
        QString words = text;
        if (format != 0) {
            QTextDocument document;
            document.setHtml(text);
            words = document.toPlainText();
        }
        out.append({names.value(format), text, words});
    }
    for (QQuickItem *child : root->childItems())
        out += drawnTexts(child);
    return out;
}

QString allWords(const QList<Drawn> &drawn)
{
    QStringList words;
    for (const Drawn &item : drawn)
        words << item.words;
    // Rich texts keep a name's blanks with no-break spaces.
    return words.join(QLatin1Char('\n')).replace(QChar(0xA0), QLatin1Char(' '));
}
} // namespace

// What users wrote reaches other readers as text: a hostile nickname, title, topic, body and
// comments are shown as the words they are, in the feed and on the post page, and a picture
// from an address the writer chose is never fetched by opening either.
class TestUserText : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    QTcpServer m_pictureHost; // where the writer's picture points; counts who comes
    int m_visits = 0;
    qint64 m_post = 0;

    VexaServer &server() { return *m_client->server(); }

    // No item reads a user's markup as markup; every one of the expected texts is drawn as is.
    void checkDrawn(QQuickItem *root, const QStringList &expected)
    {
        const QList<Drawn> drawn = drawnTexts(root);
        for (const Drawn &item : drawn)
            QVERIFY2(item.format == QLatin1String("plain") || !item.text.contains(markup),
                     qPrintable(item.format + ": " + item.text));
        const QString words = allWords(drawn);
        for (const QString &text : expected)
            QVERIFY2(words.contains(text), qPrintable(text + " not in:\n" + words));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pictureHost.listen(QHostAddress::LocalHost));
        connect(&m_pictureHost, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_pictureHost.nextPendingConnection()) {
                ++m_visits;
                socket->close();
                socket->deleteLater();
            }
        });
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        const ApiSession writer = ApiSession::registered(server(), "textwriter");
        // Longer than a nickname may be typed: the stored one is what the reader is given.
        QVERIFY(server().db().sql().exec("UPDATE users SET nickname = ?1 WHERE id = ?2", {nickname, writer.userId()}));
        QVERIFY(server().db().sql().exec("UPDATE topics SET name = ?1 WHERE id = 1", {topicName}));
        const QString markdown = QStringLiteral("# Heading &amp; more\n\n![](http://127.0.0.1:%1/x)\n\n"
                                                "[click](javascript:alert(1)) &amp; <font size=7>b</font>")
                                     .arg(m_pictureHost.serverPort());
        const ResponseModel made = writer.call("/api/community/create_post",
                                               QJsonObject{{"topic_id", "1"}, {"title", title}, {"content", markdown},
                                                           {"is_subscribe", 0}});
        QVERIFY2(made.ok(), qPrintable(made.msg));
        m_post = made.data.toObject()["id"].toInteger();
        QVERIFY(server().db().sql().exec("UPDATE posts SET status = 1 WHERE id = ?1", {m_post}));
        const ResponseModel said = writer.call("/api/community/create_comment",
                                               QJsonObject{{"post_id", QString::number(m_post)}, {"comment_id", "0"},
                                                           {"content", comment}});
        QVERIFY2(said.ok(), qPrintable(said.msg));
        const ResponseModel answered = writer.call("/api/community/create_comment",
                                                   QJsonObject{{"post_id", "0"}, {"content", reply},
                                                               {"comment_id", QString::number(said.data.toObject()["id"].toInteger())}});
        QVERIFY2(answered.ok(), qPrintable(answered.msg));

        // Another reader looks.
        AppGlobal::keepToken(ApiSession::demo(server()).token());
        Awaiter<ApiReply> config;
        reqConfig(nullptr, config.callback());
        QVERIFY(config.wait(20000));
    }
    void cleanupTestCase() { m_client.reset(); }
    void init() { UiUtils::instance()->closeAllOverlays(); }

    // The feed: the nickname, title, excerpt and topic as words, with the post's pictures
    // fetched from nowhere but this server.
    void feed()
    {
        auto view = showQml(feedQml, {}, QSize(702, 900));
        QQuickItem *page = findItem(view->rootObject(), "page");
        const QString excerpt = QStringLiteral("Heading & more http://127.0.0.1:%1/x click & <font size=7>b</font>")
                                    .arg(m_pictureHost.serverPort());
        const auto shown = [&] {
            for (QQuickItem *item : visibleItemsNamed(page, "postExcerpt"))
                if (item->property("text").toString() == excerpt)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 20000);
        checkDrawn(page, {nickname, "<font size=7>t</font> &", excerpt, "#" + topicName});
        saveScreenshot(view.get(), "user-text-feed");
        QTest::qWait(500);
        QCOMPARE(m_visits, 0);
    }

    // The post page: its bar, title, body and comments as words; the writer's picture is a link
    // and opening the page fetches nothing from its address.
    void postPage()
    {
        auto view = showQml(postQml, {{"thePostId", QString::number(m_post)}}, QSize(1100, 1400));
        QQuickItem *page = findItem(view->rootObject(), "page");
        QTRY_VERIFY_WITH_TIMEOUT(!visibleItemsNamed(page, "commentReply").isEmpty(), 20000);
        QQuickItem *body = findItem(page, "postBody");
        QTRY_VERIFY(!body->property("reading").toBool());
        QVERIFY(visibleItemsNamed(body, "htmlImage").isEmpty());
        checkDrawn(page, {nickname, "<font size=7>t</font> &", "Heading & more", "click & <font size=7>b</font>",
                          QStringLiteral("http://127.0.0.1:%1/x").arg(m_pictureHost.serverPort()), "<font size=7>c</font> &",
                          nickname + "：<font size=7>r</font>"});
        saveScreenshot(view.get(), "user-text-post");
        QTest::qWait(500);
        QCOMPARE(m_visits, 0);
    }

    // The host above does see a client that fetches from it: its silence means something.
    void pictureHostSeesFetches()
    {
        auto view = showQml(pictureQml, {{"theAddress", QStringLiteral("http://127.0.0.1:%1/x").arg(m_pictureHost.serverPort())}});
        QTRY_VERIFY_WITH_TIMEOUT(m_visits > 0, 20000);
    }
};

QTEST_MAIN(TestUserText)
#include "tst_user_text.moc"
