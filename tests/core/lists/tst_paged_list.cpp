#include "lists/paged_list_model.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
// Answers the model's requests from a script of pages; each request is recorded and answered
// when the test says so, as the network would.
struct Backend
{
    struct Request
    {
        int page;
        QString cursor;
        ApiCallback done;
        QPointer<QObject> context;
    };
    QList<Request> requests;

    PagedListModel::Fetch fetch()
    {
        return [this](int page, const QString &cursor, QObject *context, ApiCallback done) {
            requests.append({page, cursor, std::move(done), context});
        };
    }
    static ApiReply page(const QStringList &titles, const QString &lastIx = {}, const QJsonObject &extra = {})
    {
        QJsonArray list;
        for (const QString &t : titles)
            list.append(QJsonObject{{"title", t}});
        QJsonObject data = extra;
        data.insert("list", list);
        if (!lastIx.isEmpty())
            data.insert("last_ix", lastIx);
        ResponseModel r;
        r.status = 1;
        r.data = data;
        return r;
    }
    void answer(const ApiReply &reply)
    {
        Request r = requests.takeFirst();
        if (r.context) // the real operations drop answers for closed pages the same way
            r.done(reply);
    }
};

QStringList titles(const PagedListModel &m)
{
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out.append(m.itemAt(i).value("title").toString());
    return out;
}
} // namespace

class TestPagedList : public QObject
{
    Q_OBJECT
private slots:
    void pagesReplaceAppendAndEnd()
    {
        Backend backend;
        PagedListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFetch(backend.fetch());
        QSignalSpy finished(&model, &PagedListModel::finished);

        model.start();
        QVERIFY(model.loading());
        QCOMPARE(backend.requests.first().page, 1);
        backend.answer(Backend::page({"a", "b"}, "c1", {{"banner", QJsonArray{1}}}));
        QVERIFY(!model.loading());
        QCOMPARE(titles(model), (QStringList{"a", "b"}));
        QCOMPARE(model.cursor(), QStringLiteral("c1"));
        QVERIFY(model.extras().contains("banner"));

        model.loadMore();
        QCOMPARE(backend.requests.first().page, 2);
        QCOMPARE(backend.requests.first().cursor, QStringLiteral("c1"));
        backend.answer(Backend::page({"c"}, "c2")); // a short page does not end the list
        QCOMPARE(titles(model), (QStringList{"a", "b", "c"}));
        QVERIFY(!model.noMore());

        model.loadMore();
        backend.answer(Backend::page({}));
        QVERIFY(model.noMore());
        QCOMPARE(model.page(), 3);
        QCOMPARE(titles(model), (QStringList{"a", "b", "c"}));
        QCOMPARE(finished.last().first().toBool(), true);

        // A pull-down starts over: page 1 with an empty cursor, items replaced, no-more cleared.
        model.refresh();
        QCOMPARE(backend.requests.first().page, 1);
        QCOMPARE(backend.requests.first().cursor, QString());
        backend.answer(Backend::page({"z"}));
        QCOMPARE(titles(model), QStringList{"z"});
        QVERIFY(!model.noMore());
        QVERIFY(!model.extras().contains("banner"));
    }

    void failureShowsErrorAndRetryRepeatsThePage()
    {
        Backend backend;
        PagedListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFetch(backend.fetch());
        QSignalSpy finished(&model, &PagedListModel::finished);
        model.start();
        backend.answer(Backend::page({"a"}));
        model.loadMore();
        backend.answer(std::nullopt);
        QVERIFY(model.error());
        QCOMPARE(finished.last().first().toBool(), false);
        QCOMPARE(titles(model), QStringList{"a"}); // kept for when the retry succeeds

        model.retry();
        QVERIFY(!model.error());
        QCOMPARE(backend.requests.first().page, 2);
        backend.answer(Backend::page({"b"}));
        QCOMPARE(titles(model), (QStringList{"a", "b"}));

        // An answer without data is a failure too.
        model.loadMore();
        ResponseModel refused;
        refused.status = 0;
        refused.msg = "no";
        backend.answer(refused);
        QVERIFY(model.error());
    }

    void editsAnItemInPlace()
    {
        Backend backend;
        PagedListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFetch(backend.fetch());
        model.start();
        backend.answer(Backend::page({"a", "b"}));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.updateItem(1, {{"is_like", 1}, {"like_num", 8}});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.itemAt(1).value("like_num").toInt(), 8);
        QCOMPARE(model.itemAt(1).value("title").toString(), QStringLiteral("b"));
        model.updateItem(5, {{"x", 1}}); // out of range: nothing
        QCOMPARE(changed.size(), 1);
    }

    void answerAfterThePageClosedChangesNothing()
    {
        Backend backend;
        auto *model = new PagedListModel;
        model->setFetch(backend.fetch());
        model->start();
        delete model;
        backend.answer(Backend::page({"late"})); // must not touch the destroyed model
        QVERIFY(backend.requests.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPagedList)
#include "tst_paged_list.moc"
