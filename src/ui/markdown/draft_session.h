#pragma once

#include "store/draft_keeper.h"

#include <QObject>
#include <QString>

// The draft of one editor page from opening to leaving. An earlier draft is offered back first
// (found()); only once the writer decided is what they type kept, so that the empty fields of a
// page that is still opening never overwrite it. Kept as typing pauses, at once on leaving, and
// gone once the server took the text.
class DraftSession : public QObject
{
    Q_OBJECT
public:
    // name is the page's own slot in the main box.
    explicit DraftSession(const QString &name, QObject *parent = nullptr);

    // found() when an earlier draft waits; otherwise keeping starts at once.
    void start();
    // The earlier draft, to fill the page with; keeping starts.
    ArticleDraft restore();
    // The earlier draft is thrown away; keeping starts.
    void discard();
    // The page's fields changed.
    void keep(const ArticleDraft &fields);
    // Leaving with the draft kept: written now.
    void keepNow(const ArticleDraft &fields);
    // Leaving with the draft thrown away.
    void drop();
    // The server took the text: the draft is gone, and later changes (the page closing) are not
    // kept.
    void published();
    bool isPublished() const { return m_published; }

signals:
    void found();

private:
    bool m_keeping = false;
    bool m_published = false;
    DraftKeeper *m_keeper;
};
