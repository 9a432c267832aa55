/*
 * Drives the sheet that lists all replies to one comment, hosted as on a page: a comment row with
 * an overlay layer above it. Setup starts a local server, picks a thread with more than three
 * replies from its database and fetches that head comment through the client's own request. Each
 * test then opens the sheet by clicking the row's link. Sent replies are checked on both sides, in
 * the sheet's model and input box and in the server's table. Replies sent by a test stay in the
 * database, so counts are compared with a number read at the start.
 */
#include "api/request_api.h"
#include "api_session.h"
#include "app/app_global.h"
#include "client_fixture.h"
#include "common/ui_utils.h"
#include "qml_view.h"
#include "quick_find.h"
#include "screenshots.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Registers the statically linked QML plugin that provides the Vexa types used in hostQml.
Q_IMPORT_QML_PLUGIN(VexaPlugin)

namespace {
// A comment row over the window's overlay layer, as the article page hosts it.
const QByteArray hostQml = R"QML(
import QtQuick
import Vexa
Item {
    width: 800; height: 900
    property bool boxOpen: false
    HomeCommentsPage {
        objectName: "row"
        width: 760
        comment: theComment
        contentId: theContentId
        commentBox: function (open) { const was = parent.boxOpen; parent.boxOpen = open; return was }
        onAllRepliesRequested: (comment, contentId) => Utils.showSheet("CommunityReviewSecond", { comment: comment, contentId: contentId })
    }
    OverlayLayer { objectName: "overlayLayer" }
}
)QML";

void click(QQuickWindow *window, QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// The open reply sheet, or null when there is none; the tests use it both to reach the sheet and
// to tell that it has closed.
QQuickItem *sheet(QQuickWindow *window)
{
    const auto sheets = overlaysNamed(window, QStringLiteral("contentReplySheet"));
    return sheets.isEmpty() ? nullptr : sheets.first();
}
} // namespace

// The all-replies sheet of a content comment against the reference server: it opens from the
// row's link, lists every reply, answers the head comment or a chosen reply, survives the
// closing of notices, and closes by its icon and by Escape.
class TestReplySheet : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    // Id of the head comment whose thread is under test; m_cid is the content it belongs to, and
    // m_comment is its record exactly as the server lists it.
    qint64 m_head = 0;
    qint64 m_cid = 0;
    QVariantMap m_comment;

    VexaServer &server() { return *m_client->server(); }
    // Counts replies in the thread straight from the server's table. The condition is pasted into
    // the SQL as it stands, so it must be a valid expression from the test itself; the default "1"
    // matches every reply.
    qint64 replies(const QString &where = QStringLiteral("1"))
    {
        return server().db().count(QStringLiteral("SELECT COUNT(*) FROM content_comments WHERE parent_id = ?1 AND ") + where,
                                   {m_head});
    }
    // Shows the host, clicks the link and waits for the sheet to settle. The view is returned even
    // when the link or the sheet never appears, so callers must check sheet() before using it.
    std::unique_ptr<QQuickView> openSheet()
    {
        auto view = showQml(hostQml, {{"theComment", m_comment}, {"theContentId", QString::number(m_cid)}}, QSize(800, 900));
        QQuickItem *link = findItem(view->rootObject(), "commentAllReplies");
        if (!link || !QTest::qWaitFor([link] { return link->isVisible() && link->width() > 0; }, 10000))
            return view;
        click(view.get(), link);
        // Shown once it has slid up.
        QTest::qWaitFor([&] {
            const auto panels = overlaysNamed(view.get(), QStringLiteral("sheetPanel"));
            // The slide is over when the panel's bottom edge is within 1 of the window's; clicks
            // aimed earlier could miss items that are still moving.
            return sheet(view.get()) && !panels.isEmpty()
                   && qAbs(panels.first()->y() + panels.first()->height() - view->height()) < 1;
        }, 10000);
        return view;
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_client->startServer();
        AppGlobal::keepToken(ApiSession::demo(server()).token());
        // The demo thread with more replies than a row shows.
        m_head = server().db().count(QStringLiteral("SELECT parent_id FROM content_comments WHERE parent_id > 0 "
                                                    "GROUP BY parent_id HAVING COUNT(*) > 3 ORDER BY parent_id LIMIT 1"));
        QVERIFY(m_head > 0);
        m_cid = server().db().count(QStringLiteral("SELECT content_id FROM content_comments WHERE id = ?1"), {m_head});
        bool answered = false;
        reqDetailComment(QVariant(QString::number(m_cid)), 1, QStringLiteral("0"), this, [&](const ApiReply &reply) {
            // Set before the success check, so a refused request ends the wait at once and the
            // test fails on the empty m_comment below instead of on a timeout.
            answered = true;
            if (!reply || !reply->ok())
                return;
            for (const auto &item : reply->data.toObject().value(QStringLiteral("list")).toArray())
                if (item.toObject().value(QStringLiteral("coid")).toVariant().toLongLong() == m_head)
                    m_comment = item.toObject().toVariantMap();
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
        QVERIFY(!m_comment.isEmpty());
    }
    void cleanupTestCase() { m_client.reset(); }

    void everyReplyAndAnswers()
    {
        const qint64 before = replies();
        auto view = openSheet();
        QQuickItem *shown = sheet(view.get());
        QVERIFY(shown);
        // The head comment, then one row per reply, in second-level form (no replies box).
        QObject *replyList = findItem(shown, "replyList");
        // The model is looked up afresh on each call, so polling follows the list's current count
        // as pages load and replies are added.
        auto listed = [replyList] { return replyList->property("pagedModel").value<QObject *>()->property("count").toInt(); };
        QTRY_COMPARE_WITH_TIMEOUT(listed(), int(before), 20000);
        QVERIFY(visibleItemsNamed(shown, "commentTextArea").size() >= 2);
        QVERIFY(visibleItemsNamed(shown, "commentReplies").isEmpty());
        QVERIFY(findItem(shown, "commentDivider")->isVisible());
        QQuickItem *panel = overlaysNamed(view.get(), "sheetPanel").first();
        // The panel takes 60% of the window: 540 of the 900 used here.
        QCOMPARE(qRound(panel->height()), qRound(view->height() * 0.6));
        saveScreenshot(view.get(), QStringLiteral("reply-sheet"));

        QObject *input = findItem(shown, "sheetInput");
        QQuickItem *field = findItem(shown, "inputField");
        // Opens the box, fills it and sends. True means only that no send is in progress any more,
        // not that the server accepted it, so each use is followed by a check of the database.
        auto sendText = [&](const QString &text) {
            QObject *boxState = input->property("inputState").value<QObject *>();
            // The argument is wrapped in a QVariant because untyped parameters of QML functions
            // are exposed to C++ as QVariant.
            input->metaObject()->invokeMethod(input, "setOpen", Q_ARG(QVariant, true));
            field->setProperty("text", text);
            QMetaObject::invokeMethod(input, "send");
            return QTest::qWaitFor([boxState] { return !boxState->property("sending").toBool(); }, 20000);
        };
        // Nothing chosen: the answer goes to the head comment, and shows at the end.
        QVERIFY(sendText(QStringLiteral("to the head")));
        QTRY_COMPARE_WITH_TIMEOUT(replies(), before + 1, 20000);
        // An answer to the head may be stored with reply_to_id 0 or with the head's own id; both
        // count as not aimed at a particular reply.
        QCOMPARE(replies(QStringLiteral("reply_to_id IN (0, parent_id) AND text = 'to the head'")), 1);
        QTRY_COMPARE_WITH_TIMEOUT(listed(), int(before) + 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QString(), 10000);

        // The first reply's chip (after the head's) makes it the target; the hint says whom.
        const QList<QQuickItem *> chips = visibleItemsNamed(shown, "commentReplyChip");
        QVERIFY(chips.size() >= 2);
        // The lowest id in the thread is taken as the reply in the row right below the head, whose
        // chip is clicked next.
        const qint64 firstReply = server().db().count(
            QStringLiteral("SELECT id FROM content_comments WHERE parent_id = ?1 ORDER BY id LIMIT 1"), {m_head});
        click(view.get(), chips.at(1));
        QTRY_VERIFY(input->property("hint").toString().startsWith(UiUtils::instance()->txt("hf") + "@"));
        QVERIFY(sendText(QStringLiteral("to a reply")));
        QTRY_COMPARE_WITH_TIMEOUT(replies(QStringLiteral("text = 'to a reply'")), 1, 20000);
        QCOMPARE(replies(QStringLiteral("text = 'to a reply' AND reply_to_id = ") + QString::number(firstReply)), 1);
        // Sent: the box answers the head comment again.
        QTRY_COMPARE(input->property("hint").toString(),
                     UiUtils::instance()->txt("hf") + "@" + m_comment.value("author").toString());

        // The send's notices went away; the sheet did not.
        UiUtils::instance()->closeAllOverlays();
        // Gives deferred closing a chance to run; checking at once could find a sheet that was
        // already on its way out.
        QTest::qWait(50);
        QVERIFY(sheet(view.get()));
    }

    void closes_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("close icon") << false;
        QTest::newRow("escape") << true;
    }
    // Closes the sheet in one of two ways and expects the same result from both.
    void closes()
    {
        QFETCH(bool, byEscape);
        auto view = openSheet();
        QQuickItem *shown = sheet(view.get());
        QVERIFY(shown);
        if (byEscape) {
            auto *layer = findItem(view.get(), "overlayLayer");
            // Escape is handled by the overlay layer, so the layer must first report the sheet as
            // modal; its handler is then called directly, without a key event.
            QVERIFY(layer->property("modalOpen").toBool());
            QMetaObject::invokeMethod(layer, "handleEscape");
        } else {
            click(view.get(), findItem(shown, "sheetClose"));
        }
        // Polled, because the sheet may remain for a moment after it is told to close.
        QTRY_VERIFY(!sheet(view.get()));
    }
};

QTEST_MAIN(TestReplySheet)
#include "tst_reply_sheet.moc"
