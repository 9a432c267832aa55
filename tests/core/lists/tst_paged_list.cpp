/*
 * Drives PagedListModel with a scripted backend and checks which requests it makes and how each
 * answer changes its rows and state. The model calls the function given to setFetch; Backend
 * stores the request with its callback, and nothing happens until the test passes a reply to
 * Backend::answer. This lets the tests answer late, out of order or after the model is gone. Item
 * models are watched by a QAbstractItemModelTester in most tests, so wrong row signals fail them
 * too.
 */
#include "lists/paged_list_model.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
// Answers the model's requests from a script of pages; each request is recorded and answered
// when the test says so, as the network would, in any order.
struct Backend
{
    struct Request
    {
        PagedListRequest request;
        ApiCallback done;
        // Turns null when the object that asked is destroyed, which is how answer() knows that
        // nobody is waiting any more.
        QPointer<QObject> context;
    };
    // Requests still waiting for an answer, oldest first. answer() removes the one it serves, so
    // first() is the next open request.
    QList<Request> requests;

    // The returned function keeps a pointer to this Backend, so the Backend has to outlive the
    // model that calls it.
    PagedListModel::Fetch fetch()
    {
        return [this](const PagedListRequest &request, QObject *context, ApiCallback done) {
            requests.append({request, std::move(done), context});
        };
    }
    static ApiReply page(const QStringList &titles, const QString &lastIx = {}, const QJsonObject &extra = {})
    {
        QJsonArray list;
        for (const QString &t : titles)
            list.append(QJsonObject{{"title", t}});
        QJsonObject data = extra;
        // Inserted after the extra keys, so the rows win if extra contains a "list" of its own.
        data.insert("list", list);
        // Without a cursor the key is left out completely instead of being sent as an empty text.
        if (!lastIx.isEmpty())
            data.insert("last_ix", lastIx);
        ResponseModel r;
        r.status = 1;
        r.data = data;
        return r;
    }
    void answer(const ApiReply &reply, int which = 0)
    {
        // The request is taken out before its callback runs, so a new request made from within the
        // callback cannot be mixed up with it. The default index 0 answers the oldest one.
        Request r = requests.takeAt(which);
        if (r.context) // the real operations drop answers for closed pages the same way
            r.done(reply);
    }
};

ListFields titleFields()
{
    return ListFields().key("title");
}

QStringList titles(const PagedListModel &m)
{
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out.append(m.itemAt(i).value("title").toString());
    return out;
}

// A list that shows page 1 ("a1", "a2").
struct OpenList
{
    // The order of these members matters. They are destroyed in reverse, so the tester goes before
    // the model it watches, and the model before the backend its fetch function points to.
    Backend backend;
    PagedListModel model{titleFields()};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    OpenList()
    {
        // The fetch function has to be set before start(), which sends the request for page 1 that
        // is answered below.
        model.setFetch(backend.fetch());
        model.start();
        backend.answer(Backend::page({"a1", "a2"}, "c1"));
    }
};
} // namespace

class TestPagedList : public QObject
{
    Q_OBJECT
private slots:
    void pagesReplaceAppendAndEnd()
    {
        Backend backend;
        PagedListModel model(titleFields());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFetch(backend.fetch());
        QSignalSpy finished(&model, &PagedListModel::finished);

        model.start();
        QVERIFY(model.loading());
        // start() has sent its request already, and pages count from 1.
        QCOMPARE(backend.requests.first().request.page, 1);
        backend.answer(Backend::page({"a", "b"}, "c1", {{"banner", QJsonArray{1}}}));
        QVERIFY(!model.loading());
        QCOMPARE(titles(model), (QStringList{"a", "b"}));
        QCOMPARE(model.cursor(), QStringLiteral("c1"));
        QVERIFY(model.extras().contains("banner"));
        QVERIFY(!model.extras().contains("list")); // the rows live in the model only

        QVERIFY(model.loadMore());
        QCOMPARE(backend.requests.first().request.page, 2);
        // The cursor that came with the last answer is sent along with the next page number.
        QCOMPARE(backend.requests.first().request.cursor, QStringLiteral("c1"));
        backend.answer(Backend::page({"c"}, "c2")); // a short page does not end the list
        QCOMPARE(titles(model), (QStringList{"a", "b", "c"}));
        QVERIFY(!model.atEnd());

        model.loadMore();
        backend.answer(Backend::page({}));
        // Only an empty page ends the list.
        QVERIFY(model.atEnd());
        // The empty page counts as loaded: page 1, page 2 and the empty one make 3.
        QCOMPARE(model.page(), 3);
        QCOMPARE(titles(model), (QStringList{"a", "b", "c"}));
        // The argument of finished says whether the load succeeded, and an empty page is a
        // success.
        QCOMPARE(finished.last().first().toBool(), true);
        QVERIFY(!model.loadMore()); // nothing more until a pull-down
        QVERIFY(backend.requests.isEmpty());

        // A pull-down starts over: page 1 with an empty cursor, items replaced, the end cleared.
        model.refresh();
        QCOMPARE(backend.requests.first().request.page, 1);
        QCOMPARE(backend.requests.first().request.cursor, QString());
        backend.answer(Backend::page({"z"}));
        QCOMPARE(titles(model), QStringList{"z"});
        QVERIFY(!model.atEnd());
        // The extras belong to the latest page 1. This answer had no banner, so the old one is
        // gone.
        QVERIFY(!model.extras().contains("banner"));
    }

    void failureShowsErrorAndRetryRepeatsThePage()
    {
        OpenList list;
        PagedListModel &model = list.model;
        Backend &backend = list.backend;
        QSignalSpy finished(&model, &PagedListModel::finished);
        model.loadMore();
        QVERIFY(!model.loadMore()); // one load at a time
        // The refused call must not have reached the backend.
        QCOMPARE(backend.requests.size(), 1);
        backend.answer(Backend::page({"b1", "b2"}, "c2"));

        model.loadMore();
        QCOMPARE(backend.requests.first().request.page, 3);
        // An empty reply stands for a request that got no usable answer.
        backend.answer(std::nullopt);
        QVERIFY(model.error());
        QCOMPARE(finished.last().first().toBool(), false);
        QCOMPARE(titles(model), (QStringList{"a1", "a2", "b1", "b2"})); // kept for when the retry succeeds
        // The page number is put back: the failed page was not loaded.
        QCOMPARE(model.page(), 2);
        // After a failure, scrolling alone does not try again; a retry is needed.
        QVERIFY(!model.loadMore());

        model.retry();
        QVERIFY(!model.error());
        QVERIFY(model.loading());
        QCOMPARE(backend.requests.size(), 1);
        // The retry repeats the failed request exactly, with page 3 and cursor c2. Without the
        // page number being put back, it would ask for page 4 and leave a gap.
        QCOMPARE(backend.requests.first().request.page, 3);
        QCOMPARE(backend.requests.first().request.cursor, QStringLiteral("c2"));
        backend.answer(Backend::page({"c1"}));
        QCOMPARE(titles(model), (QStringList{"a1", "a2", "b1", "b2", "c1"}));
        QCOMPARE(model.page(), 3);
        QVERIFY(!model.loading());

        // An answer without data is a failure too, and a failed page 1 is asked for again.
        model.refresh();
        ResponseModel refused;
        refused.status = 0;
        refused.msg = "no";
        backend.answer(refused);
        QVERIFY(model.error());
        // A failed page 1 leaves the number at 1 and not at 0, and the retry asks for 1 again and
        // not for page 2.
        QCOMPARE(model.page(), 1);
        model.retry();
        QCOMPARE(backend.requests.first().request.page, 1);
    }

    // A pull-down or new inputs while an earlier request is out: whatever order the answers
    // come in, only the newer one is applied, once.
    void olderAnswersAreDropped_data()
    {
        QTest::addColumn<bool>("newInputs");
        QTest::addColumn<bool>("newerAnswersFirst");
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("pull-down, newer answer first") << false << true << false;
        QTest::newRow("pull-down, older answer first") << false << false << false;
        QTest::newRow("pull-down, older fails last") << false << true << true;
        QTest::newRow("new inputs, newer answer first") << true << true << false;
        QTest::newRow("new inputs, older answer first") << true << false << false;
        QTest::newRow("new inputs, older fails first") << true << false << true;
    }
    void olderAnswersAreDropped()
    {
        QFETCH(bool, newInputs);
        QFETCH(bool, newerAnswersFirst);
        QFETCH(bool, olderFails);
        OpenList list;
        PagedListModel &model = list.model;
        Backend &backend = list.backend;
        // Setting inputs starts a load of page 1 by itself, which is why there is a request to
        // answer on the next line.
        model.setInputs({{"sort", "hot"}});
        backend.answer(Backend::page({"a1", "a2"}));

        QVERIFY(model.loadMore());
        // Copied, because answering removes the request from the backend's list.
        const PagedListRequest older = backend.requests.first().request;
        QCOMPARE(older.inputs.value("sort").toString(), QStringLiteral("hot"));
        QSignalSpy finished(&model, &PagedListModel::finished);
        if (newInputs)
            model.setInputs({{"sort", "new"}});
        else
            model.refresh();
        // Both requests are open now: the older one at index 0, the newer one at index 1.
        QCOMPARE(backend.requests.size(), 2);
        const PagedListRequest newer = backend.requests.last().request;
        QCOMPARE(newer.page, 1);
        // The generation grows with each new start of the list. It is what sets the two requests
        // apart when the page and inputs alone might not.
        QVERIFY(newer.generation > older.generation);
        QCOMPARE(newer.inputs.value("sort").toString(), newInputs ? QStringLiteral("new") : QStringLiteral("hot"));
        QCOMPARE(model.loading(), newInputs); // new inputs show the loading view, a pull-down does not

        const ApiReply olderAnswer = olderFails ? ApiReply() : Backend::page({"b1", "b2"});
        if (newerAnswersFirst) {
            // Index 1 is the newer request. Once it is taken out, the older one is still at index
            // 0 for the next line.
            backend.answer(Backend::page({"n1", "n2"}), 1);
            backend.answer(olderAnswer);
        } else {
            backend.answer(olderAnswer);
            QCOMPARE(titles(model), (QStringList{"a1", "a2"})); // nothing happened yet
            QVERIFY(!model.error());
            // The older request has been taken out, so the newer one has moved up to index 0.
            backend.answer(Backend::page({"n1", "n2"}));
        }
        QCOMPARE(titles(model), (QStringList{"n1", "n2"}));
        QCOMPARE(model.page(), 1);
        QVERIFY(!model.error());
        QVERIFY(!model.loading());
        // The dropped answer sends no finished signal, whether it succeeded or failed.
        QCOMPARE(finished.size(), 1);

        // Loading goes on from the new page 1, with the inputs now shown.
        QVERIFY(model.loadMore());
        // Page 2 follows from the new page 1; the dropped page 2 has not moved the number on.
        QCOMPARE(backend.requests.first().request.page, 2);
        QCOMPARE(backend.requests.first().request.inputs, model.inputs());
        backend.answer(Backend::page({"n3"}));
        QCOMPARE(titles(model), (QStringList{"n1", "n2", "n3"}));
    }

    void rowsHaveOneRolePerDeclaredField()
    {
        Backend backend;
        // key and keys copy values from the record, with an optional default for a missing one;
        // derived computes its value from the whole record, here to rename id and to reach into
        // author.
        const ListFields fields = ListFields()
                                      .keys({"title", "is_like"})
                                      .key("like_num", 0)
                                      .derived("itemId", [](const QJsonObject &r) { return r.value("id").toVariant(); })
                                      .derived("authorName", [](const QJsonObject &r) {
                                          return r.value("author").toObject().value("screenName").toString();
                                      });
        PagedListModel model(fields);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setFetch(backend.fetch());
        model.start();
        ResponseModel r;
        r.status = 1;
        r.data = QJsonObject{{"list", QJsonArray{
            QJsonObject{{"id", 7}, {"title", "a"}, {"is_like", 0}, {"like_num", 3}, {"content", "not shown"},
                        {"author", QJsonObject{{"screenName", "ann"}}}},
            QJsonObject{{"id", 8}, {"title", "b"}, {"is_like", 1}}, // like_num left out
        }}};
        backend.answer(r);

        const QHash<int, QByteArray> roles = model.roleNames();
        // title, is_like, like_num, itemId and authorName: derived fields get a role just like
        // copied ones.
        QCOMPARE(roles.size(), 5);
        // A name without a role gives -1 instead of a valid role number.
        const auto role = [&](const QByteArray &name) { return roles.key(name, -1); };
        QCOMPARE(model.data(model.index(0), role("title")).toString(), QStringLiteral("a"));
        QCOMPARE(model.data(model.index(0), role("authorName")).toString(), QStringLiteral("ann"));
        QCOMPARE(model.data(model.index(1), role("like_num")).toInt(), 0);
        QVERIFY(!model.itemAt(0).contains("content")); // undeclared keys are not kept
        // Rows can be looked up by a derived field as well. A value that no row has gives -1.
        QCOMPARE(model.indexOf("itemId", 8), 1);
        QCOMPARE(model.indexOf("itemId", 9), -1);

        struct Edit
        {
            int row;
            QVariantMap changes;
            // The roles that the change signal must name, in alphabetical order because the loop
            // below sorts what it receives. An empty list means that no signal may come.
            QList<QByteArray> reported;
        };
        // The edits build on each other. The third repeats the second's is_like value and is
        // therefore no change. In the second, like_num was missing in the record, but its default
        // 0 already equals the new value and is not reported.
        const QList<Edit> edits{
            {0, {{"is_like", 1}, {"like_num", 4}}, {"is_like", "like_num"}}, // a like
            {1, {{"is_like", 0}, {"like_num", 0}}, {"is_like"}},               // the count was already 0
            {1, {{"is_like", 0}}, {}},                                         // no change, no signal
            {0, {{"content", "x"}}, {}},                                       // undeclared
            {5, {{"is_like", 1}}, {}},                                         // no such row
        };
        for (const Edit &edit : edits) {
            QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
            model.updateItem(edit.row, edit.changes);
            if (edit.reported.isEmpty()) {
                QCOMPARE(changed.size(), 0);
                continue;
            }
            // Several fields changed together make one signal, not one for each field.
            QCOMPARE(changed.size(), 1);
            QCOMPARE(changed.first().at(0).toModelIndex().row(), edit.row);
            // First and last index name the same row, so views redraw only that one.
            QCOMPARE(changed.first().at(1).toModelIndex().row(), edit.row);
            QList<QByteArray> reported;
            for (int id : changed.first().at(2).value<QList<int>>())
                reported.append(roles.value(id));
            // The order of the roles within the signal is not fixed, so both sides are compared
            // sorted.
            std::sort(reported.begin(), reported.end());
            QCOMPARE(reported, edit.reported);
            for (auto it = edit.changes.begin(); it != edit.changes.end(); ++it)
                QCOMPARE(model.data(model.index(edit.row), role(it.key().toLatin1())), it.value());
        }
        // An edit leaves the fields it does not name as they were.
        QCOMPARE(model.itemAt(0).value("title").toString(), QStringLiteral("a"));
    }

    // Each state property has a signal of its own: a binding on one is not woken by the others.
    void eachStateChangeHasItsOwnSignal()
    {
        OpenList list;
        PagedListModel &model = list.model;
        const QList<QByteArray> names{"loading", "error", "atEnd", "page", "cursor", "extras", "inputs", "count"};
        std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject *meta = model.metaObject();
        for (const QByteArray &name : names) {
            const QMetaProperty property = meta->property(meta->indexOfProperty(name));
            // A misspelt name gives an invalid property without a signal and fails here.
            QVERIFY(property.hasNotifySignal());
            QCOMPARE(property.notifySignal().name(), name + "Changed");
            // The spies are made after OpenList has loaded page 1, so they record only later
            // changes.
            spies[name] = std::make_unique<QSignalSpy>(&model, property.notifySignal());
        }
        // Returns the sorted names of the properties that signalled since the last call, and
        // clears the spies so that each check below sees only its own step.
        const auto fired = [&] {
            QList<QByteArray> out;
            for (auto &[name, spy] : spies) {
                if (!spy->isEmpty())
                    out.append(name);
                spy->clear();
            }
            std::sort(out.begin(), out.end());
            return out;
        };

        model.loadMore();
        // The page number rises when the request is sent, not when it is answered. loading is not
        // touched, so the rows stay in view while more are fetched.
        QCOMPARE(fired(), QList<QByteArray>{"page"});
        list.backend.answer(Backend::page({"b1"}, "c2"));
        QCOMPARE(fired(), (QList<QByteArray>{"count", "cursor"}));
        model.loadMore();
        list.backend.answer(Backend::page({}, "c2"));
        // The page comes from loadMore and atEnd from the empty answer. The cursor was c2 and
        // stays c2, so it sends nothing.
        QCOMPARE(fired(), (QList<QByteArray>{"atEnd", "page"}));
        model.refresh();
        // The pull-down takes the page from 3 to 1 and empties the cursor at once. The rows and
        // atEnd wait for the answer.
        QCOMPARE(fired(), (QList<QByteArray>{"cursor", "page"}));
        list.backend.answer(Backend::page({"n1"}, "c1", {{"banner", QJsonArray{1}}}));
        // The rows go from 3 to 1 and the end is cleared only now. The page was set to 1 by the
        // pull-down and does not signal again.
        QCOMPARE(fired(), (QList<QByteArray>{"atEnd", "count", "cursor", "extras"}));
        model.setInputs({{"word", "w"}});
        // The page was already 1, so it does not signal. count does not signal either: the old
        // rows are not removed before the answer arrives.
        QCOMPARE(fired(), (QList<QByteArray>{"cursor", "inputs", "loading"}));
        list.backend.answer(std::nullopt);
        // The failure touches no rows, extras or inputs.
        QCOMPARE(fired(), QList<QByteArray>{"error"});
    }

    void answerAfterThePageClosedChangesNothing()
    {
        Backend backend;
        // Created on the heap so that it can be destroyed while its request is still open and the
        // backend still exists.
        auto *model = new PagedListModel(titleFields());
        model->setFetch(backend.fetch());
        model->start();
        delete model;
        backend.answer(Backend::page({"late"})); // must not touch the destroyed model
        // The late answer is still taken off the list, it is just not delivered.
        QVERIFY(backend.requests.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPagedList)
#include "tst_paged_list.moc"
