/*
 * Edits one account field, with m_type deciding the titles, the field's characters and the request
 * sent. For the e-mail, getCode sends a code and starts the countdown, setCodeText has a complete
 * code checked, and dealPostData goes on only while codeVerified holds. The other types go
 * straight from dealPostData to confirmOther. Requests that change the account set m_busy until
 * their answer, and their callbacks update the stored user even when the page has gone.
 */
#include "mine/mine_update_state.h"

#include "api/request_api.h"
#include "app/utils.h"
#include "common/style_theme.h"
#include "common/ui_utils.h"
#include "store/base_store.h"

#include <QPointer>
#include <QRegularExpression>

namespace {
QString txt(const char *key)
{
    return Utils::txt(QString::fromLatin1(key));
}

// The server's message, when it has one to show.
void showMessage(const ApiReply &reply)
{
    // A null answer or an empty message shows nothing.
    if (reply && !reply->msg.isEmpty())
        UiUtils::instance()->showText(reply->msg);
}

bool isEmailType(const QString &type)
{
    return type == QLatin1String("email");
}
} // namespace

MineUpdateState::MineUpdateState(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &MineUpdateState::tick);
}

void MineUpdateState::setType(const QString &type)
{
    if (m_type == type)
        return;
    m_type = type;
    // The page title, the hint and the field kind follow the type, so they share this signal;
    // setTitle uses it too.
    emit typeChanged();
}

void MineUpdateState::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit typeChanged();
}

// The nickname and the e-mail have titles of their own; other types show the title they were
// given.
QString MineUpdateState::pageTitle() const
{
    if (m_type == QLatin1String("nickname"))
        return txt("xgnichen");
    if (isEmailType(m_type))
        return txt("bdyx");
    return m_title;
}

QString MineUpdateState::hint() const
{
    // Built from the given title, not from pageTitle, which may differ from it.
    return txt("qsr") + m_title;
}

QString MineUpdateState::fieldKind() const
{
    // The nickname, the invitation code and the redeem code share the "name" kind.
    return isEmailType(m_type) ? QStringLiteral("email") : QStringLiteral("name");
}

// Starts no check itself, but the signal makes codeVerified be read again: another address drops
// the mark, and typing the accepted one again restores it.
void MineUpdateState::setMainText(const QString &text)
{
    if (m_mainText == text)
        return;
    m_mainText = text;
    emit textsChanged();
}

void MineUpdateState::setCodeText(const QString &text)
{
    if (m_codeText == text)
        return;
    m_codeText = text;
    emit textsChanged();
    // m_codeText must be set by now, as checkCode reads the members. Only a changed code gets
    // here, because an equal one returned above.
    if (m_codeText.size() == 6 && !m_mainText.isEmpty())
        checkCode();
}

bool MineUpdateState::codeVerified() const
{
    // The first test matters before any check has passed: the accepted address and code are then
    // empty and would match two empty fields.
    return !m_verifiedCode.isEmpty() && m_verifiedAddress == m_mainText && m_verifiedCode == m_codeText;
}

bool MineUpdateState::showMark() const
{
    // Depends on what is typed, not on the check's result, which codeVerified gives.
    return m_codeText.size() == 6 && !m_mainText.isEmpty();
}

bool MineUpdateState::looksLikeEmail(const QString &address)
{
    static const QRegularExpression shape(QStringLiteral("^[a-zA-Z0-9.]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"));
    return shape.match(address).hasMatch();
}

void MineUpdateState::getCode()
{
    UiUtils *utils = UiUtils::instance();
    if (!looksLikeEmail(m_mainText)) {
        utils->showText(txt("qsrzqyx"));
        return;
    }
    // Below 60 a countdown is running, so no further code is asked for.
    if (m_countdown < 60)
        return;
    utils->startGif(txt("fasz"));
    const QPointer<MineUpdateState> self(this);
    reqEmailCode(m_mainText, utils, [self, utils](const ApiReply &reply) {
        utils->closeAllOverlays();
        if (!reply || !reply->ok())
            return utils->showText(reply ? reply->msg : QString());
        // Started only after a successful answer, so a failed send can be tried again at once.
        // Starting an active timer would restart its current second.
        if (self && !self->m_timer.isActive())
            self->m_timer.start();
    });
}

void MineUpdateState::tick()
{
    // Counts 60 to 59 and on down to 1; the next step reaches 0 and becomes 60 before the signal,
    // so the page does not see 0. The whole run takes sixty ticks.
    if (--m_countdown <= 0) {
        m_countdown = 60;
        m_timer.stop();
    }
    emit countdownChanged();
}

void MineUpdateState::checkCode()
{
    // Copies of what is sent, to compare with the fields when the answer comes. If "123456"
    // becomes "123457" in between, the first answer is dropped and the second one counts.
    const QString address = m_mainText;
    const QString code = m_codeText;
    reqValEmailCode(address, code, this, [this, address, code](const ApiReply &reply) {
        // An answer about an address or code no longer typed says nothing about what is.
        if (address != m_mainText || code != m_codeText)
            return;
        const bool ok = reply && reply->ok();
        // A refusal also clears what was accepted before, so both members are set together or
        // emptied together.
        m_verifiedAddress = ok ? address : QString();
        m_verifiedCode = ok ? code : QString();
        emit textsChanged();
    });
}

void MineUpdateState::dealPostData()
{
    // The busy test comes first, so a tap during a request does not bring up the login prompt.
    if (m_busy || UiUtils::instance()->promptGuest())
        return;
    if (isEmailType(m_type))
        confirmEmail();
    else
        confirmOther();
}

void MineUpdateState::confirmEmail()
{
    UiUtils *utils = UiUtils::instance();
    if (m_mainText.isEmpty()) {
        utils->showText(txt("qsrzqyx"));
        return;
    }
    // Stops without a message; the mark beside the code already shows the state.
    if (!codeVerified())
        return;
    utils->startGif(txt("jzz"));
    m_busy = true;
    const auto &user = BaseStore::instance().user();
    // An address in the stored user selects the change request, otherwise the first binding is
    // sent.
    const bool change = user && !user->email.isEmpty();
    // The field can be edited while the request is out; the store must get the address that was
    // sent.
    const QString address = m_mainText;
    const QPointer<MineUpdateState> self(this);
    (change ? reqBindReEmail : reqBindEmail)(address, m_codeText, utils, [self, utils, address](const ApiReply &reply) {
        utils->closeAllOverlays();
        if (self)
            self->m_busy = false;
        if (!reply || !reply->ok())
            return utils->showText(reply ? reply->msg : QString());
        if (auto user = BaseStore::instance().user()) {
            user->email = address;
            BaseStore::instance().setUser(*user);
        }
        // reply is not null here, as that case returned above. The dialog appears even without the
        // page, and only its confirm step needs self.
        utils->showDialog(UiUtils::paragraph({{reply->msg, 14, StyleTheme::gray153Color()}}), QString(),
                          std::function<void()>([self] {
                              if (self)
                                  emit self->finishRequested();
                          }),
                          txt("quren"));
    });
}

// Sends the nickname, invitation or redeem request, with done as the shared first step of each
// answer. Only a saved nickname closes the page; the other two show the server's message and stay.
void MineUpdateState::confirmOther()
{
    UiUtils *utils = UiUtils::instance();
    if (m_mainText.isEmpty()) {
        utils->showText(txt("qtxnrong"));
        return;
    }
    utils->startGif(txt("jzz"));
    m_busy = true;
    const QString text = m_mainText;
    const QPointer<MineUpdateState> self(this);
    // Lifts the overlay and frees m_busy whatever the answer, then applies edit only for a success
    // with a stored user. It must run first in each callback, or a failure would leave the page
    // busy.
    auto done = [self, utils](const ApiReply &reply, const std::function<void(UserModel &)> &edit) {
        utils->closeAllOverlays();
        if (self)
            self->m_busy = false;
        auto user = BaseStore::instance().user();
        if (reply && reply->ok() && user && edit) {
            edit(*user);
            BaseStore::instance().setUser(*user);
        }
    };
    if (m_type == QLatin1String("nickname")) {
        reqUpdateUserInfo(text, std::nullopt, utils, [self, utils, done, text](const ApiReply &reply) {
            done(reply, [text](UserModel &user) { user.nickname = text; });
            // Without a stored user there was nothing to edit, so this takes the message path and
            // the page stays open.
            if (!reply || !reply->ok() || !BaseStore::instance().user())
                return showMessage(reply);
            utils->showText(txt("cg"));
            if (self)
                emit self->finishRequested();
        });
    } else if (m_type == QLatin1String("invite")) {
        // The invitation code goes into invitedBy as it was sent, not as the field reads when the
        // answer comes.
        reqInvitation(text, utils, [done, text](const ApiReply &reply) {
            done(reply, [text](UserModel &user) { user.invitedBy = text; });
            showMessage(reply);
        });
    } else {
        // Reached by the types not named above; the e-mail was already split off in dealPostData.
        reqOnExchange(text, utils, [done](const ApiReply &reply) {
            // An empty function: this answer leaves nothing to edit in the stored user, so done
            // only lifts the overlay and frees m_busy.
            done(reply, {});
            showMessage(reply);
            // What the code granted, or whether it was taken at all when no answer came, shows in
            // the reloaded user rather than inviting a second try.
            if (!reply || reply->ok())
                reqUserInfo(UiUtils::instance(), [](const ApiReply &) {});
        });
    }
}
