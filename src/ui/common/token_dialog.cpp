/*
 * Gives TokenExpiry a presenter that opens the lasting dialog and hands its close callback on.
 */
#include "common/token_dialog.h"

#include "app/token_expiry.h"
#include "common/ui_utils.h"

void TokenDialog::install()
{
    TokenExpiry::setPresenter([](std::function<void(bool)> onClosed) {
        UiUtils *utils = UiUtils::instance();
        utils->showLastingDialog(utils->txt(QStringLiteral("dlsx")), std::move(onClosed));
    });
}
