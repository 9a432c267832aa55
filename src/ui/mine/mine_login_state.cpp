/*
 * Runs login and registration through one shared path: submit checks the fields, sends the
 * request, keeps the token and then calls the signedIn step it was given. Login's step reloads the
 * user at once, while registration's step goes to showDialogBox, which reloads only after the
 * dialog is confirmed. Both end by asking the page to close and then announcing "login". The
 * callbacks hold the page through a QPointer, so they can finish their work after it is destroyed.
 */
#include "mine/mine_login_state.h"

#include "api/request_api.h"
#include "app/app_global.h"
#include "app/utils.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "mine/account_session.h"
#include "records/user_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace {
QString txt(const char *key)
{
    return Utils::txt(QString::fromLatin1(key));
}

// A sign-in answer carries the token as a bare JSON string; data of another shape gives an empty
// string.
QString tokenOf(const ResponseModel &wrapper)
{
    return wrapper.data.isString() ? wrapper.data.toString() : QString();
}

// The share address of a user answer; "" when the answer or its share record is missing.
QString shareUrlOf(const ApiReply &reply)
{
    // Without the type check, value() would quietly give a default-made UserModel for a record of
    // another kind.
    if (!reply || !reply->record.canConvert<UserModel>())
        return QString();
    const UserModel user = reply->record.value<UserModel>();
    return user.share ? user.share->shareUrl : QString();
}

// The details hold the password: clipboard managers that honour the hint keep it out of their
// history.
void copySecret(const QString &text)
{
    // setMimeData takes ownership of this object, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setText(text);
    mime->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(mime);
}
} // namespace

MineLoginState::MineLoginState(QObject *parent)
    : QObject(parent)
{
}

// For share address "u", account "abc123" and password "p1" the text is "回家地址：u 帐号：abc123 密码：p1".
// An empty address leaves its label in place with nothing after it.
QString MineLoginState::accountDetails(const QString &shareUrl, const QString &account, const QString &password)
{
    return QStringLiteral("回家地址：") + shareUrl + QStringLiteral(" 帐号：") + account + QStringLiteral(" 密码：")
           + password;
}

void MineLoginState::submit(const ApiOp<QString, QString> &operation, const char *busyKey, const QString &account,
                            const QString &password, std::function<void()> signedIn)
{
    UiUtils *utils = UiUtils::instance();
    utils->unFocusNode();
    // This comes before the field checks, so a repeat during a request shows no message either.
    if (m_submitting)
        return;
    // "abcde" stops here and "abcdef" goes on; the password only has to be non-empty.
    if (account.size() < 6)
        return utils->showText(txt("qsrzh"));
    if (password.isEmpty())
        return utils->showText(txt("qsrmm"));
    utils->showSLoading(txt(busyKey));
    // Set only after both checks have passed, so a rejected field leaves the next try open.
    m_submitting = true;
    // signedIn is copied into the callback and does not depend on self, so it also runs for a page
    // that has gone. A callback handed to submit must therefore guard its own use of the page.
    operation(account, password, utils, [self = QPointer<MineLoginState>(this), utils, signedIn](const ApiReply &reply) {
        // The loading overlay goes before the outcome is looked at, so that failure and success
        // both end it.
        utils->closeAllOverlays();
        if (self)
            self->m_submitting = false;
        // reply can be null, so its message is read only when there is one.
        if (!reply || !reply->ok())
            return utils->showText(reply ? reply->msg : QString());
        AppGlobal::keepToken(tokenOf(*reply));
        signedIn();
    });
}

void MineLoginState::userLogin(const QString &account, const QString &password)
{
    const QPointer<MineLoginState> self(this);
    submit(reqLoginByAccount, "zzdl", account, password, [self] {
        UiUtils::instance()->showText(txt("cgdl"));
        // The answer is not looked at: the sign-in already succeeded, and a failed reload still
        // closes the page and announces the login.
        reqUserInfo(UiUtils::instance(), [self](const ApiReply &) {
            if (self)
                emit self->finishRequested();
            AccountSession::announce(QStringLiteral("login"));
        });
    });
}

void MineLoginState::userRegister(const QString &account, const QString &password)
{
    // The details are shown even when the page has gone: the account exists now.
    const QPointer<MineLoginState> self(this);
    submit(reqLoginByReg, "zzzc", account, password, [self, account, password] { showDialogBox(self, account, password); });
}

// Static, with the page passed as a QPointer, because the dialog and the steps after it may
// outlive the page. The user reload, the copy, the closing and the event all hang on the confirm
// callback, in that order.
void MineLoginState::showDialogBox(QPointer<MineLoginState> self, const QString &account, const QString &password)
{
    UiUtils *utils = UiUtils::instance();
    const QVariantList body = UiUtils::paragraph({{txt("fzzhqbctx"), 12, StyleTheme::gray153Color()},
                                                  {txt("fzzhqbcqw"), 14, QColor::fromRgba(0xFFFF4500)}});
    utils->showDialog(
        body, QString(),
        std::function<void()>([self, utils, account, password] {
            utils->startGif(txt("jzz"));
            reqUserInfo(utils, [self, utils, account, password](const ApiReply &reply) {
                utils->closeAllOverlays();
                // A failed reload only leaves the share address empty; the account and password
                // are still copied.
                copySecret(accountDetails(shareUrlOf(reply), account, password));
                utils->showText(txt("zccgdl"), std::function<void()>([self, utils] {
                    // The timer's context is utils, not the page: tied to the page, it would be
                    // dropped with it and "login" would not be announced.
                    QTimer::singleShot(100, utils, [self] {
                        if (self)
                            emit self->finishRequested();
                        AccountSession::announce(QStringLiteral("login"));
                    });
                }));
            });
        }),
        txt("fzzhqbc"));
}
