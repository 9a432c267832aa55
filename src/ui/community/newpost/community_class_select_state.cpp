/*
 * Loads the topic categories, then lists the selected category's topics page by page. The
 * categories are asked for once the QML component is complete, and their answer makes the first
 * category the topic list's input; a later tap swaps that input under a loading toast. The toast
 * closes when the list finishes or this object is destroyed. A chosen topic leaves as an event
 * that carries its whole record.
 */
#include "community/newpost/community_class_select_state.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "common/ui_utils.h"
#include "media/image_request_async.h"
#include "store/util_eventbus.h"

#include <QJsonArray>

#include <utility>

namespace {
const QString kCate = QStringLiteral("cate_id");

ListFields topicFields()
{
    // The id becomes text whatever its JSON type: 7 and "7" both give "7", so it can be compared
    // with selectedId, which is text too.
    return ListFields()
        .derived("topicId", [](const QJsonObject &record) { return record.value(QStringLiteral("id")).toVariant().toString(); })
        .key("name", QString())
        .key("post_num", 0)
        .key("view_num", 0)
        .derived("picture", [](const QJsonObject &record) { return Utils::getPICURL(record.toVariantMap()); })
        .derived("record", [](const QJsonObject &record) { return record.toVariantMap(); });
}
} // namespace

CommunityClassSelectState::CommunityClassSelectState(QObject *parent)
    : QObject(parent)
    , m_topics(topicFields())
{
    m_topics.setFetch([](const PagedListRequest &request, QObject *context, ApiCallback done) {
        reqCateByIdToList(request.inputs.value(kCate).toLongLong(), request.page, context, std::move(done));
    });
    connect(&m_topics, &PagedListModel::errorChanged, this, &CommunityClassSelectState::errorChanged);
    // Only an answer for the category shown finishes; a late one for an earlier category does not.
    connect(&m_topics, &PagedListModel::finished, this, &CommunityClassSelectState::closeToast);
}

CommunityClassSelectState::~CommunityClassSelectState()
{
    // A chooser closed while a category loads leaves no toast behind.
    closeToast();
}

void CommunityClassSelectState::setSelectedId(const QString &id)
{
    // An empty id counts as "0", the value m_selectedId starts with, so clearing a choice that was
    // never made emits nothing.
    const QString value = id.isEmpty() ? QStringLiteral("0") : id;
    if (value == m_selectedId)
        return;
    m_selectedId = value;
    emit selectedIdChanged();
}

void CommunityClassSelectState::componentComplete()
{
    loadCategories();
}

void CommunityClassSelectState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void CommunityClassSelectState::setCategoriesFailed(bool failed)
{
    if (failed == m_categoriesFailed)
        return;
    m_categoriesFailed = failed;
    emit errorChanged();
}

void CommunityClassSelectState::loadCategories()
{
    setCategoriesFailed(false);
    setLoading(true);
    reqAllCate(this, [this](const ApiReply &reply) {
        if (!reply || !reply->ok()) {
            setLoading(false);
            return setCategoriesFailed(true);
        }
        m_categories = reply->data.toObject().value(QStringLiteral("list")).toArray().toVariantList();
        // Both members are set before either signal, so a handler of categoriesChanged already
        // reads index 0.
        m_selectedIndex = 0;
        emit categoriesChanged();
        emit selectedIndexChanged();
        setLoading(false);
        // Without categories there is no id to ask with, so the topic list keeps its inputs.
        if (!m_categories.isEmpty())
            m_topics.setInputs({{kCate, m_categories.first().toMap().value(QStringLiteral("id"))}});
    });
}

void CommunityClassSelectState::selectCategory(int index)
{
    if (index == m_selectedIndex || index < 0 || index >= m_categories.size())
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
    UiUtils::instance()->startGif(Utils::txt(QStringLiteral("jzz")));
    // Set before the list is asked, so that closeToast() finds it however soon the list finishes.
    m_toastOpen = true;
    const QVariantMap inputs{{kCate, m_categories.at(index).toMap().value(QStringLiteral("id"))}};
    // The same inputs as now (a repeated or missing id) ask for the first page again: the answer
    // is what closes the loading notice, so there must be one.
    if (inputs == m_topics.inputs())
        m_topics.start();
    else
        m_topics.setInputs(inputs);
}

void CommunityClassSelectState::retry()
{
    // Topics need a category's id, so failed categories are loaded first; their answer then sets
    // the list's input.
    if (m_categoriesFailed)
        loadCategories();
    else
        m_topics.retry();
}

void CommunityClassSelectState::choose(int row)
{
    const QVariantMap record = m_topics.itemAt(row).value(QStringLiteral("record")).toMap();
    // An empty record must not go out: the new post page would take it as its topic and lose the
    // one it has.
    if (record.isEmpty())
        return;
    UtilEventbus::instance().fire(EventbusClass(QStringLiteral("selectag"), {{QStringLiteral("data"), record}}));
}

void CommunityClassSelectState::closeToast()
{
    // The flag is cleared as it is read. Later pages and the destructor come here too, and without
    // it they would close overlays that are not this toast.
    if (!std::exchange(m_toastOpen, false))
        return;
    UiUtils::instance()->closeAllOverlays();
}
