/*
 * Makes the key of a purchase and handles a request that got no answer: two fetches in turn, then
 * the end of the purchase or a dialog. The callbacks hold a plain this and check only the page, so
 * the MoneyRetry has to live as long as the page does.
 */
#include "common/money_retry.h"

#include "api/request_api.h"
#include "common/ui_utils.h"

#include <QPointer>
#include <QRandomGenerator>

QString MoneyRetry::begin()
{
    // Four 32-bit words are 128 random bits, each written as 8 zero-padded hex digits (0x1a
    // becomes 0000001a), so the key has 32 characters.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    m_key.clear();
    for (quint32 word : words)
        m_key += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return m_key;
}

void MoneyRetry::afterSilence(QObject *page, Recheck recheck, std::function<void()> retry, std::function<void()> gaveUp)
{
    UiUtils *utils = UiUtils::instance();
    utils->startGif(utils->txt(QStringLiteral("jzz")));
    // Lives while the page does: whichever goes first, the wait or the page, the overlay closes.
    QPointer<QObject> waiting(new QObject(page));
    QObject::connect(waiting, &QObject::destroyed, utils, [utils] { utils->closeAllOverlays(); });
    reqUserInfo(utils, [this, waiting, recheck, retry, gaveUp](const ApiReply &) {
        if (!waiting)
            return;
        recheck([this, waiting, retry, gaveUp](bool bought) {
            if (!waiting)
                return;
            // Read before the delete, which empties waiting. The delete also closes the overlay
            // through destroyed, and it has to come before the dialog, which closeAllOverlays()
            // would close too.
            QObject *page = waiting->parent();
            delete waiting.data();
            if (bought) {
                end();
                return;
            }
            UiUtils *utils = UiUtils::instance();
            QPointer<QObject> still(page);
            utils->showDialog(utils->txt(QStringLiteral("zfjgwz")), utils->txt(QStringLiteral("quxao")),
                              std::function<void(bool)>([this, still, retry, gaveUp](bool again) {
                                  if (!still)
                                      return;
                                  // No end() on this path: it would clear the key that retry has
                                  // to send again.
                                  if (again) {
                                      retry();
                                      return;
                                  }
                                  end();
                                  gaveUp();
                              }),
                              utils->txt(QStringLiteral("chongs")));
        });
    });
}
