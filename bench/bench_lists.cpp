// What a card of a paged list costs: scrolling 1,500 cards through a real ListView, 1,000 like
// toggles on cards on screen, and the memory each row keeps. The shared list model (one role per
// declared field, edits reporting only the roles they change) runs against the whole-map form it
// replaced (one "item" role holding the record, every edit reporting the whole row) and against a
// bare QAbstractListModel over a struct, the floor of the same stack. Ratios are printed at the
// end, from CPU time. The time is the model's and the delegates' work (creating, binding, laying
// out text); drawing is left out, as it is the same for all three.
#include "lists/paged_list_model.h"
#include "times_reporter.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>

namespace {
constexpr int cardCount = 1500;
constexpr int toggleCount = 1000;
// Shared by the QML template and the scrolling arithmetic: 1,500 cards of 120 pixels make a
// content height of 180,000.
constexpr int cardHeight = 120;

enum class Form { PerField, WholeMap, Bare };

// Cards as a feed's answer carries them: the fields a card shows, and the author, categories
// and custom fields records carry besides, which a card does not show.
QJsonArray cards()
{
    // Every value follows from i, so the forms are fed identical records on each run. Card 3, for
    // instance, has id 100003, author 用户3, 1,021 views, 3 likes and is_like 1. The day is 1 + i %
    // 28 padded to two digits, which stays a valid date in any month.
    QJsonArray list;
    for (int i = 0; i < cardCount; ++i) {
        list.append(QJsonObject{
            {"type", "post"},
            {"author", QJsonObject{{"uid", 5000 + i % 97}, {"screenName", QStringLiteral("用户%1").arg(i % 97)}}},
            {"category", QJsonArray{QJsonObject{{"mid", 3}, {"name", "热门"}}, QJsonObject{{"mid", 9}, {"name", "推荐"}}}},
            {"fields", QJsonArray{QJsonObject{{"name", "banner"}, {"str_value", QStringLiteral("/upload/%1.jpg").arg(i)}},
                                  QJsonObject{{"name", "hotSearch"}, {"str_value", "0"}}}},
            {"id", 100000 + i},
            {"title", QStringLiteral("第%1条 今天的新鲜事，大家一起来看看吧").arg(i)},
            {"thumb", QStringLiteral("https://img.example/upload/2024/05/%1.jpg").arg(i)},
            {"nickname", QStringLiteral("用户%1").arg(i % 97)},
            {"created", QStringLiteral("2024-05-%1 12:30:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
            {"view", 1000 + i * 7},
            {"like_num", i % 50},
            {"is_like", i % 3 == 0 ? 1 : 0},
            {"comment_num", i % 20},
        });
    }
    return list;
}

// Apart from cardId, which is taken from "id", these roles carry the names that listQml declares
// as required properties. A required property with no matching role stops the delegate from being
// created, so the two lists have to change together, along with BareModel::roleNames.
ListFields cardFields()
{
    return ListFields()
        .derived("cardId", [](const QJsonObject &r) { return r.value(QLatin1String("id")).toVariant(); })
        .keys({"title", "thumb", "nickname", "created"})
        .key("view", 0)
        .key("like_num", 0)
        .key("is_like", 0)
        .key("comment_num", 0);
}

// The form the shared list model had: the whole record as one map, one role for it.
class WholeMapModel : public QAbstractListModel
{
public:
    enum { ItemRole = Qt::UserRole + 1 };
    explicit WholeMapModel(const QJsonArray &list)
    {
        // The whole record is converted, including the nested author, category and fields that no
        // card shows, so they count towards this form's memory per row.
        for (const QJsonValue &v : list)
            m_items.append(v.toObject().toVariantMap());
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }
    // The row is not checked here, so an ItemRole request needs a valid index. Other roles give an
    // empty QVariant.
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == ItemRole ? QVariant(m_items.at(index.row())) : QVariant();
    }
    QHash<int, QByteArray> roleNames() const override { return {{ItemRole, "item"}}; }
    QVariantMap itemAt(int row) const { return m_items.at(row); }
    // Merges the changes into the record: keys not named in them keep their values. The maps are
    // implicitly shared, so while a caller still holds the result of itemAt, as toggleLike does,
    // the first insert copies that row's map before writing.
    void updateItem(int row, const QVariantMap &changes)
    {
        for (auto it = changes.begin(); it != changes.end(); ++it)
            m_items[row].insert(it.key(), it.value());
        // The single role stands for the whole record, so a changed like count also makes the
        // bindings on title, author and date evaluate again.
        emit dataChanged(index(row), index(row), {ItemRole});
    }

private:
    QList<QVariantMap> m_items;
};

// The floor: the same roles over a plain struct, written for this one record.
class BareModel : public QAbstractListModel
{
public:
    // The constructor fills this by position, so the order of the members must match the order of
    // the values there. Swapping two members of the same type would still compile and mix up their
    // roles.
    struct Card
    {
        qint64 id;
        QString title, thumb, nickname, created;
        qint64 view, likeNum, isLike, commentNum;
    };
    enum { IdRole = Qt::UserRole + 1, TitleRole, ThumbRole, NicknameRole, CreatedRole, ViewRole, LikeNumRole,
           IsLikeRole, CommentNumRole };
    explicit BareModel(const QJsonArray &list)
    {
        m_cards.reserve(list.size());
        for (const QJsonValue &v : list) {
            const QJsonObject o = v.toObject();
            m_cards.append({o.value(QLatin1String("id")).toInteger(), o.value(QLatin1String("title")).toString(),
                            o.value(QLatin1String("thumb")).toString(), o.value(QLatin1String("nickname")).toString(),
                            o.value(QLatin1String("created")).toString(), o.value(QLatin1String("view")).toInteger(),
                            o.value(QLatin1String("like_num")).toInteger(), o.value(QLatin1String("is_like")).toInteger(),
                            o.value(QLatin1String("comment_num")).toInteger()});
        }
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_cards.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The card is looked up before the role is examined, so the row must be valid even when
        // the role is unknown.
        const Card &c = m_cards.at(index.row());
        switch (role) {
        case IdRole: return c.id;
        case TitleRole: return c.title;
        case ThumbRole: return c.thumb;
        case NicknameRole: return c.nickname;
        case CreatedRole: return c.created;
        case ViewRole: return c.view;
        case LikeNumRole: return c.likeNum;
        case IsLikeRole: return c.isLike;
        case CommentNumRole: return c.commentNum;
        }
        return {};
    }
    QHash<int, QByteArray> roleNames() const override
    {
        // Same names as the per-field model gives its roles, which lets both run with the same
        // delegate text.
        return {{IdRole, "cardId"}, {TitleRole, "title"}, {ThumbRole, "thumb"}, {NicknameRole, "nickname"},
                {CreatedRole, "created"}, {ViewRole, "view"}, {LikeNumRole, "like_num"}, {IsLikeRole, "is_like"},
                {CommentNumRole, "comment_num"}};
    }
    void toggleLike(int row)
    {
        Card &c = m_cards[row];
        // The count moves by the old state of the mark, so this must come before the flip. Card 3
        // starts liked with 3 likes and goes to 2 and not liked; card 1 starts not liked with 1
        // and goes to 2 and liked.
        c.likeNum += c.isLike ? -1 : 1;
        c.isLike = !c.isLike;
        emit dataChanged(index(row), index(row), {IsLikeRole, LikeNumRole});
    }

private:
    QList<Card> m_cards;
};

// Builds the model for one form, filled from the same records. Callers use the rows straight away:
// Scene puts the model on screen and bytesPerRow reads the heap as soon as this returns.
std::unique_ptr<QAbstractListModel> makeModel(Form form, const QJsonArray &list)
{
    switch (form) {
    case Form::PerField: {
        auto model = std::make_unique<PagedListModel>(cardFields());
        ResponseModel answer;
        answer.status = 1;
        answer.data = QJsonObject{{"list", list}};
        // The fetch calls done directly with the prepared answer, so neither a network nor the
        // event loop adds to the cost. The answer is captured by value because the local one is
        // gone once this function returns, while the model keeps the callback.
        model->setFetch([answer](const PagedListRequest &, QObject *, ApiCallback done) { done(answer); });
        model->start();
        return model;
    }
    case Form::WholeMap:
        return std::make_unique<WholeMapModel>(list);
    case Form::Bare:
        return std::make_unique<BareModel>(list);
    }
    return {};
}

// What a page does when a like request succeeds: flip "is_like", move "like_num".
void toggleLike(QAbstractListModel *model, Form form, int row)
{
    switch (form) {
    case Form::PerField: {
        auto *m = static_cast<PagedListModel *>(model);
        const QHash<int, QByteArray> roles = m->roleNames();
        // Both role numbers are looked up on the first call only and then reused for later models.
        // That holds as long as the per-field models are all built from cardFields().
        static const int isLike = roles.key("is_like"), likeNum = roles.key("like_num");
        const bool liked = m->data(m->index(row), isLike).toInt();
        const int count = m->data(m->index(row), likeNum).toInt();
        // Both fields go in one call, so the mark and its count change together. A liked card with
        // 3 likes is sent is_like 0 and like_num 2.
        m->updateItem(row, {{QStringLiteral("is_like"), liked ? 0 : 1},
                            {QStringLiteral("like_num"), liked ? count - 1 : count + 1}});
        break;
    }
    case Form::WholeMap: {
        auto *m = static_cast<WholeMapModel *>(model);
        // This copy keeps the row's old map alive during updateItem, so the edit below works on a
        // map of its own.
        const QVariantMap item = m->itemAt(row);
        const bool liked = item.value(QStringLiteral("is_like")).toInt();
        const int count = item.value(QStringLiteral("like_num")).toInt();
        m->updateItem(row, {{QStringLiteral("is_like"), liked ? 0 : 1},
                            {QStringLiteral("like_num"), liked ? count - 1 : count + 1}});
        break;
    }
    case Form::Bare:
        static_cast<BareModel *>(model)->toggleLike(row);
        break;
    }
}

// One card: a cover box with its address, the title, author and date, counts and the like mark.
// The whole-map form reads every field through item, as its delegates had to.
QByteArray listQml(Form form)
{
    const bool map = form == Form::WholeMap;
    const QByteArray props = map ? "required property var item\n"
                                 : "required property string title\n"
                                   "required property string thumb\n"
                                   "required property string nickname\n"
                                   "required property string created\n"
                                   "required property int view\n"
                                   "required property int like_num\n"
                                   "required property int is_like\n"
                                   "required property int comment_num\n";
    QByteArray qml = R"QML(
import QtQuick
ListView {
    width: 480; height: 800
    model: cardsModel
    reuseItems: true
    delegate: Item {
        id: card
        PROPS
        width: ListView.view.width; height: CARD
        Rectangle {
            id: cover
            width: 160; height: 100; y: 10; color: "#dddddd"
            Text { anchors.fill: parent; elide: Text.ElideLeft; text: card.F(thumb) }
        }
        Column {
            x: 170; y: 10; width: parent.width - 180; spacing: 4
            Text { width: parent.width; wrapMode: Text.Wrap; maximumLineCount: 2; font.bold: true; text: card.F(title) }
            Text { text: card.F(nickname) + "・" + card.F(created) }
            Row {
                spacing: 10
                Text { text: card.F(view) + " 浏览" }
                Text { text: (card.F(is_like) ? "♥ " : "♡ ") + card.F(like_num) }
                Text { text: card.F(comment_num) + " 评论" }
            }
        }
    }
}
)QML";
    qml.replace("PROPS", props);
    // The replacement is case-sensitive, so the id "card" and the card.F marks are left alone.
    qml.replace("CARD", QByteArray::number(cardHeight));
    static const QList<QByteArray> fields{"thumb", "title", "nickname", "created", "view", "is_like", "like_num", "comment_num"};
    // card.F(like_num) becomes card.item.like_num for the whole-map form and card.like_num for the
    // others. Matching the closing bracket too keeps a field from being replaced inside a longer
    // name. A field used in the template but absent from the list above would stay as a call to F.
    for (const QByteArray &f : fields)
        qml.replace("card.F(" + f + ")", map ? "card.item." + f : "card." + f);
    return qml;
}

struct Scene
{
    QQuickView view;
    std::unique_ptr<QAbstractListModel> model;
    QQuickItem *list = nullptr;

    Scene(Form form, const QJsonArray &list)
        : model(makeModel(form, list))
    {
        // Has to be set before the component is created, because the list's model binding looks up
        // cardsModel in this context.
        view.rootContext()->setContextProperty(QStringLiteral("cardsModel"), model.get());
        QQmlComponent component(view.engine());
        component.setData(listQml(form), QUrl(QStringLiteral("qrc:/bench.qml")));
        QObject *root = component.create(view.rootContext());
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        // The view takes over the root item here, so the list pointer below only refers to it and
        // must not be deleted.
        view.setContent(QUrl(), &component, root);
        this->list = qobject_cast<QQuickItem *>(root);
        view.resize(480, 800);
        view.show();
    }
    // Goes through the property system because the list is known here only as a QQuickItem. No
    // event loop runs between calls, so the benchmark times what the list does at once when
    // contentY changes.
    void scrollTo(qreal y) { list->setProperty("contentY", y); }
};

void scrollThrough(benchmark::State &state, Form form)
{
    const QJsonArray list = cards();
    Scene scene(form, list);
    // The largest contentY that still fills the window: 180,000 - 800 = 179,200.
    const qreal end = qreal(cardCount) * cardHeight - 800;
    for (auto _ : state) {
        // Half a card per step, so no card is jumped over. The steps of 60 stop at 179,160, short
        // of the end, but the window then reaches 179,960 and the last card begins at 179,880, so
        // it has been brought in.
        for (qreal y = 0; y <= end; y += cardHeight / 2)
            scene.scrollTo(y);
        // itemAtIndex gives null for a row without a delegate, so a null here means the scrolling
        // did not reach the end and its time would be meaningless.
        QQuickItem *last = nullptr;
        QMetaObject::invokeMethod(scene.list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, last), Q_ARG(int, cardCount - 1));
        if (!last) {
            state.SkipWithError("the list did not reach its last card");
            break;
        }
        // Puts the list back at the top for the next pass; this jump is part of the measured time.
        scene.scrollTo(0);
    }
    state.counters["rows"] = cardCount;
}

void likeToggles(benchmark::State &state, Form form)
{
    const QJsonArray list = cards();
    Scene scene(form, list);
    // 800 / 120 truncates to 6, so toggles cycle through rows 0 to 5, which are fully visible and
    // have live delegates to update. Each row alternates between liked and not liked, so its count
    // never moves more than one from where it began.
    const int onScreen = 800 / cardHeight;
    for (auto _ : state) {
        for (int i = 0; i < toggleCount; ++i)
            toggleLike(scene.model.get(), form, i % onScreen);
    }
}

// Heap bytes a model keeps per row, read from the allocator around its filling.
double bytesPerRow(Form form, const QJsonArray &list)
{
    // The records belong to the caller and exist before the first reading, so their own storage
    // stays out of the difference. The model has to be alive at the second reading. Its fixed cost
    // is included and spread over the 1,500 rows.
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    auto model = makeModel(form, list);
    const size_t after = mallinfo2().uordblks;
    benchmark::DoNotOptimize(model.get());
    return double(after - before) / cardCount;
}

// These names end the benchmark names and the memory keys, and printRatios builds the same strings
// to look the figures up, so both sides must take them from here.
const char *formName(Form form)
{
    switch (form) {
    case Form::PerField: return "per-field";
    case Form::WholeMap: return "whole-map";
    case Form::Bare: return "bare";
    }
    return "";
}

// figure gives a measure by its name: a time or the bytes of a row.
void printRatios(const char *what, const std::function<double(const std::string &)> &figure, const std::string &prefix)
{
    // Joins prefix and form into a full key, such as "scroll_1500_cards/bare".
    const auto at = [&](Form form) { return figure(prefix + formName(form)); };
    // With no per-field figure there is nothing to compare, so the line is left out.
    if (at(Form::PerField) <= 0)
        return;
    // Above 1 means the first-named form costs more: figures of 30, 10 and 5 for whole-map,
    // per-field and bare print as 3.00x and 2.00x.
    std::printf("%-28s whole-map / per-field = %5.2fx   per-field / bare = %5.2fx\n", what,
                at(Form::WholeMap) / at(Form::PerField), at(Form::PerField) / at(Form::Bare));
}
} // namespace

int main(int argc, char **argv)
{
    // Both variables are read as Qt starts up its platform and scene graph, so they are set before
    // the application and any window exist.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    for (Form form : {Form::PerField, Form::WholeMap, Form::Bare}) {
        // The trailing argument is handed on to the function as its form, so one function serves
        // three benchmarks.
        benchmark::RegisterBenchmark((std::string("scroll_1500_cards/") + formName(form)).c_str(), scrollThrough, form)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("like_toggles_1000/") + formName(form)).c_str(), likeToggles, form)
            ->Unit(benchmark::kMillisecond);
    }
    // Processor time: the work is on one thread, and it holds steady on a machine others share.
    TimesReporter reporter(TimesReporter::Clock::Cpu,
                           isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults : benchmark::ConsoleReporter::OO_Tabular);
    // Fills the reporter, so the ratios below can only be read after it.
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto time = [&reporter](const std::string &name) { return reporter.seconds(name); };
    std::printf("\n");
    printRatios("scrolling 1,500 cards:", time, "scroll_1500_cards/");
    printRatios("1,000 like toggles:", time, "like_toggles_1000/");
    // Memory is measured once per form, outside the benchmark library, with one set of records
    // shared by all three.
    const QJsonArray list = cards();
    std::map<std::string, double> memory;
    for (Form form : {Form::PerField, Form::WholeMap, Form::Bare}) {
        memory[std::string("memory/") + formName(form)] = bytesPerRow(form, list);
        std::printf("memory per row, %-10s %8.0f bytes\n", formName(form), memory[std::string("memory/") + formName(form)]);
    }
    printRatios("memory per row:", [&memory](const std::string &name) { return memory[name]; }, "memory/");
    benchmark::Shutdown();
    return 0;
}
