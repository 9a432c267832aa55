/*
 * Runs line selection for the launch screen and reports each step through changed().
 */
#include "startup_state.h"

#include "app_global.h"
#include "line_check.h"

#include <QPointer>

StartupState::StartupState(QObject *parent)
    : QObject(parent)
    , m_officialSite(AppGlobal::appBox ? AppGlobal::appBox->text(BoxKeys::officeWeb) : QString())
{
}

QString StartupState::currentLine() const
{
    return AppGlobal::currentLine;
}

void StartupState::checkLine()
{
    m_checking = true;
    emit changed();
    QPointer<StartupState> self(this);
    LineCheck::checkLineAsync(
        [self] {
            // The selection can outlast this object; the pointer is null by then.
            if (!self)
                return;
            self->m_checking = false;
            emit self->changed();
        },
        [self] {
            // m_checking stays true on success, so it turns false only after a failure.
            if (self)
                emit self->changed();
        });
}
