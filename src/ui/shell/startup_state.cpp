/*
 * Takes the launch screen from line selection through the stored advert to the shell. The
 * constructor reads the advert and prepares the timer, checkLine() starts the selection, and its
 * second callback starts the countdown once. The shell shows when a current line is set and the
 * advert is empty. Reaching zero doesn't drop the advert; it only lets skipAdvert() do so.
 */
#include "shell/startup_state.h"

#include "app/app_global.h"
#include "net/line_check.h"
#include "api/request_api.h"
#include "common/ui_utils.h"

#include <QDir>
#include <QPointer>

namespace {
// Long enough to read a path.
constexpr double damagedBoxNoticeSeconds = 8;
} // namespace

StartupState::StartupState(QObject *parent)
    : QObject(parent)
    , m_officialSite(AppGlobal::appBox ? AppGlobal::appBox->text(BoxKeys::officeWeb) : QString())
    , m_advert(AppGlobal::appBox ? AppGlobal::appBox->map(BoxKeys::adsMap) : QVariantMap())
{
    // The user learns at once that the start began anew, and where the old data was kept. Queued:
    // the overlay layer comes after the launch screen in the root view.
    if (!AppGlobal::damagedBoxKeptAs.isEmpty()) {
        // Emptying the global makes the notice appear once. The queued call needs its own copy of
        // the path, as the global is blank by the time it runs.
        const QString kept = std::exchange(AppGlobal::damagedBoxKeptAs, QString());
        QMetaObject::invokeMethod(
            this,
            [kept] {
                UiUtils *utils = UiUtils::instance();
                utils->showText(utils->txt(QStringLiteral("bdsjsh")) + QDir::toNativeSeparators(kept), std::function<void()>(),
                                damagedBoxNoticeSeconds);
            },
            Qt::QueuedConnection);
    }
    // Only prepared here; startCountdown() starts it.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // From 6 the sixth tick reaches 0 and stops the timer, so the count never goes negative.
        if (m_countdown > 0)
            --m_countdown;
        if (m_countdown == 0)
            m_timer.stop();
        emit changed();
    });
}

QString StartupState::currentLine() const
{
    return AppGlobal::currentLine;
}

void StartupState::setTickInterval(int ms)
{
    m_timer.setInterval(ms);
    emit changed();
}

void StartupState::checkLine()
{
    m_checking = true;
    emit changed();
    // The callbacks take no owner object, so each checks this pointer in case the screen is gone
    // by then.
    QPointer<StartupState> self(this);
    LineCheck::checkLineAsync(
        [self] {
            if (!self)
                return;
            self->m_checking = false;
            // Also makes the view read currentLine and showShell again, which depend on a global
            // that has no signal of its own.
            emit self->changed();
        },
        [self] {
            // A repeated checkLine() must not start the countdown again.
            if (self && !self->m_countdownStarted) {
                self->m_countdownStarted = true;
                self->startCountdown();
            }
        });
}

void StartupState::startCountdown()
{
    // Without an advert the count stays at 6 and the timer never runs; the signal alone lets the
    // shell show.
    if (!m_advert.isEmpty())
        m_timer.start();
    emit changed();
}

void StartupState::skipAdvert()
{
    // Taps are ignored from 6 down to 1.
    if (m_countdown >= 1)
        return;
    m_advert.clear();
    emit changed();
}

void StartupState::tapAdvert()
{
    const QString url = m_advert.value(QStringLiteral("url")).toString();
    if (url.isEmpty())
        return;
    // The answer to the click report is ignored, so a failed report doesn't keep the address from
    // opening.
    reqAdClickCount(m_advert.value(QStringLiteral("id")), m_advert.value(QStringLiteral("type")), this,
                    [](const ApiReply &) {});
    UiUtils::instance()->openURL(url);
}
