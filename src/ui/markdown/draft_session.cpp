/*
 * Guards the draft store with two flags: m_keeping opens once any earlier draft has been dealt
 * with, and m_published shuts it for good.
 */
#include "markdown/draft_session.h"

#include "app/app_global.h"

DraftSession::DraftSession(const QString &name, QObject *parent)
    : QObject(parent)
    , m_keeper(new DraftKeeper(AppGlobal::appBox.get(), name, this))
{
}

void DraftSession::start()
{
    if (m_keeper->hasDraft())
        emit found();
    else
        m_keeping = true;
}

ArticleDraft DraftSession::restore()
{
    m_keeping = true;
    return m_keeper->draft();
}

void DraftSession::discard()
{
    m_keeper->clear();
    m_keeping = true;
}

void DraftSession::keep(const ArticleDraft &fields)
{
    if (m_keeping && !m_published)
        m_keeper->update(fields);
}

void DraftSession::keepNow(const ArticleDraft &fields)
{
    keep(fields);
    m_keeper->flush();
}

void DraftSession::drop()
{
    // Keeping stays off afterwards, so a field change while the page closes cannot bring the draft
    // back.
    m_keeping = false;
    m_keeper->clear();
}

void DraftSession::published()
{
    m_published = true;
    m_keeper->clear();
}
