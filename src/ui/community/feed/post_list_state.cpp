#include "community/feed/post_list_state.h"

#include "api/request_api.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "common/ui_utils.h"
#include "community/feed/post_item.h"
#include "store/kv_box.h"
#include "store/util_eventbus.h"
#include "text/formatters.h"

namespace {
const QString own = QStringLiteral("own");
const QString topic = QStringLiteral("topic");

qint64 boxInteger(const QString &key)
{
    return AppGlobal::appBox ? AppGlobal::appBox->integer(key) : 0;
}
} // namespace

PostListState::PostListState(QObject *parent)
    : QObject(parent)
    , m_model(PostItem::fields())
{
    // Every request is built from the inputs it was made for, so that its answer is checked
    // against them; a list that is gone or started over drops it.
    m_model.setFetch([](const PagedListRequest &request, QObject *context, ApiCallback done) {
        const QVariantMap &in = request.inputs;
        const QString source = in.value(QStringLiteral("source")).toString();
        if (source == own)
            reqPostStatusList(in.value(QStringLiteral("cate")).toString(), in.value(QStringLiteral("is_subscribe")),
                              request.page, context, std::move(done));
        else if (source == topic)
            reqTopicPostList(in.value(QStringLiteral("topic")).toLongLong(), in.value(QStringLiteral("sort")).toString(),
                             request.page, context, std::move(done));
        else
            reqHomePostList(in.value(QStringLiteral("type")), in.value(QStringLiteral("sort")).toString(),
                            in.value(QStringLiteral("id")), request.page, context, std::move(done));
    });
    connect(&m_model, &PagedListModel::extrasChanged, this, &PostListState::extrasChanged);
    connect(&m_model, &PagedListModel::finished, this, [this] {
        closeOverlay();
        // Every page 1 of one's own posts tells the counters, changed or not.
        if (m_source == own && m_model.page() == 1 && !m_model.error()) {
            m_counters = countersOf(m_model.extras());
            emit countersChanged();
        }
    });
    UtilEventbus::instance().listenAny(this, [this](const QVariantMap &event) { hear(event); });
    readRule();
}

PostListState::~PostListState()
{
    // The answer will not come to this list any more: its overlay must not stay.
    closeOverlay();
}

QVariantList PostListState::banners() const
{
    return m_model.extras().value(QStringLiteral("banner")).toList();
}

QVariantList PostListState::topics() const
{
    return m_model.extras().value(QStringLiteral("topics")).toList();
}

QStringList PostListState::countersOf(const QVariantMap &data)
{
    QStringList out;
    for (const char *key : {"pass_ct", "wait_ct", "unpass_ct", "wait_release_ct"}) {
        const QString count = Utils::renderFixedNumber(data.value(QString::fromLatin1(key)).toLongLong());
        out.append(count == QLatin1String("0") ? QString() : count);
    }
    return out;
}

void PostListState::componentComplete()
{
    m_complete = true;
    startList();
}

void PostListState::startList()
{
    if (!m_complete)
        return;
    QVariantMap inputs{{QStringLiteral("source"), m_source}};
    if (m_source == own) {
        inputs.insert(QStringLiteral("cate"), m_cate);
        inputs.insert(QStringLiteral("is_subscribe"), boxInteger(BoxKeys::isSubscribe));
    } else if (m_source == topic) {
        inputs.insert(QStringLiteral("topic"), m_topicId);
        inputs.insert(QStringLiteral("sort"), m_sort);
    } else {
        inputs.insert(QStringLiteral("type"), m_type);
        inputs.insert(QStringLiteral("id"), m_sectionId);
        inputs.insert(QStringLiteral("sort"), m_sort);
    }
    // One's own posts, and the sections of the authors one follows and the clubs one joined,
    // are the account's: a guest is invited to log in instead.
    const bool accountSection = m_type == QLatin1String("follow") || m_type == QLatin1String("subscription");
    m_model.setNeedsAccount(m_source == own || (m_source != topic && accountSection));
    // New inputs start the list over; the same ones (a reload) ask for page 1 again.
    if (inputs == m_model.inputs())
        m_model.start();
    else
        m_model.setInputs(inputs);
}

void PostListState::reloadShown()
{
    UiUtils *utils = UiUtils::instance();
    utils->startGif(utils->txt(QStringLiteral("jzz")));
    m_overlayOpen = true;
    startList();
}

void PostListState::closeOverlay()
{
    if (!std::exchange(m_overlayOpen, false))
        return;
    UiUtils::instance()->closeAllOverlays();
}

void PostListState::hear(const QVariantMap &event)
{
    const QString name = event.value(QStringLiteral("name")).toString();
    // A membership is the author's: every post of theirs in any list is subscribed now, so that
    // no other button of theirs offers to pay again.
    if (name == QLatin1String("clubJoined") && m_source != own) {
        const qint64 aff = event.value(QStringLiteral("aff")).toLongLong();
        for (int row = 0; row < m_model.count(); ++row) {
            if (m_model.itemAt(row).value(QStringLiteral("user")).toMap().value(QStringLiteral("aff")).toLongLong() == aff)
                m_model.updateItem(row, {{QStringLiteral("isFans"), 1}});
        }
        return;
    }
    if (!m_hearsEvents)
        return;
    if (m_source == own) {
        if (name == QLatin1String("boggler_refresh"))
            reloadShown();
        return;
    }
    if (name == QLatin1String("readrule")) {
        readRule();
    } else if (name == QLatin1String("postSubscript")) {
        const QVariantMap data = event.value(QStringLiteral("data")).toMap();
        const qint64 id = data.value(QStringLiteral("id")).toLongLong();
        const QVariantMap change{{QStringLiteral("isFans"), data.value(QStringLiteral("is_fans")).toLongLong() == 1 ? 1 : 0}};
        for (int row = 0; row < m_model.count(); ++row) {
            if (m_model.itemAt(row).value(QStringLiteral("postId")).toLongLong() == id)
                m_model.updateItem(row, change);
        }
    }
}

void PostListState::readRule()
{
    const bool unread = boxInteger(BoxKeys::readRule) == 0;
    if (unread == m_ruleUnread)
        return;
    m_ruleUnread = unread;
    emit ruleUnreadChanged();
}
