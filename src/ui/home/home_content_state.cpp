/*
 * Feeds one category's paged list and works out whether the veil covers it. The view may set mid
 * and type in either order while it is being built, because nothing is requested and no veil is
 * computed before componentComplete(). After that, a new mid restarts the list and a new type
 * recomputes the veil.
 */
#include "home/home_content_state.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "lists/feed_item.h"
#include "store/base_store.h"

HomeContentState::HomeContentState(QObject *parent)
    : QObject(parent)
    , m_model(FeedItem::fields())
{
    m_model.setFetch([](const PagedListRequest &request, QObject *context, ApiCallback done) {
        reqHomeCategoryList(request.inputs.value(QStringLiteral("mid")), request.page, context, std::move(done));
    });
    connect(&m_model, &PagedListModel::extrasChanged, this, &HomeContentState::bannersChanged);
}

void HomeContentState::setMid(int mid)
{
    if (m_mid == mid)
        return;
    m_mid = mid;
    emit midChanged();
    startList();
}

void HomeContentState::setType(const QString &type)
{
    if (m_type == type)
        return;
    m_type = type;
    emit typeChanged();
    if (m_complete)
        readVeil();
}

QVariantList HomeContentState::banners() const
{
    return m_model.extras().value(QStringLiteral("banner")).toList();
}

void HomeContentState::componentComplete()
{
    m_complete = true;
    readVeil();
    startList();
}

void HomeContentState::startList()
{
    // Mid 0 is the unset default, so a page without a category asks for nothing.
    if (m_complete && m_mid > 0)
        m_model.setInputs({{QStringLiteral("mid"), m_mid}});
}

void HomeContentState::readVeil()
{
    const auto &user = BaseStore::instance().user();
    const bool veiled = Utils::isPC() && m_type == QLatin1String("secret") && user && user->vipLevel == 0;
    QStringList lines;
    if (veiled) {
        const auto &config = BaseStore::instance().config();
        // Empty parts are skipped, so "#a##b" gives the two lines "a" and "b", and a missing
        // configuration gives none.
        lines = (config && config->config ? config->config->secretTips : QString()).split(QLatin1Char('#'), Qt::SkipEmptyParts);
    }
    if (veiled == m_veiled && lines == m_veilLines)
        return;
    m_veiled = veiled;
    m_veilLines = lines;
    emit veiledChanged();
}
