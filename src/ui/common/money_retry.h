#pragma once

#include <QObject>
#include <QString>

#include <functional>

// One purchase the user started (an unlock, a club join, a coin exchange, an order, a
// withdrawal) across the retries of it. Its key goes with every request of that purchase as
// "idempotency_key": the server acts on the first and answers every repeat with what it did,
// so a retry after a lost answer never charges twice. The next tap on a buy button is a new
// purchase with a new key.
//
// When a request got no answer the coins may or may not have moved. Before anything is said,
// the user (the balance) and what was bought are fetched again; when that shows the purchase
// made, the page goes on as after a success, otherwise a dialog offers to try again with the
// same key.
class MoneyRetry
{
public:
    // Fetches what was bought again, redraws the page with it, and tells whether it now shows
    // as bought (false when that cannot be told, as for a membership bought with coins).
    using Recheck = std::function<void(std::function<void(bool bought)> done)>;

    // A new purchase; its key.
    QString begin();
    // The purchase's key, the same for every retry; empty when none is going on.
    QString key() const { return m_key; }
    // The purchase is over: answered, or given up.
    void end() { m_key.clear(); }

    // After a request of this purchase went unanswered: the loading overlay while the user and
    // recheck are fetched (closed on every outcome, also when page goes away), then either
    // nothing more (bought: recheck has shown it) or the dialog whose retry runs retry, which
    // sends the same key, and whose cancel ends the purchase and runs gaveUp. Nothing runs
    // after page is gone.
    void afterSilence(QObject *page, Recheck recheck, std::function<void()> retry, std::function<void()> gaveUp);

private:
    QString m_key;
};
