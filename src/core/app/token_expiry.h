#pragma once

#include <QJsonObject>

#include <functional>

// The backend ends a login by answering "token无效" to a request that carried the token the
// client still holds. The user is told; closing the dialog forgets the token, reloads the now
// anonymous user and tells the pages ("logout"), and its confirm button goes on to the login
// page. A guest's request (no token) ends no login, nor does an answer for a token the client
// has let go meanwhile (a log-out, another login). One question at a time: answers that meet
// an open dialog (several requests failing together) ask nothing more.
namespace TokenExpiry {
inline const QString message = QStringLiteral("token无效");

// The interface layer shows the dialog and calls onClosed once the user closed it: toLogin
// when by its confirm button, false when otherwise (Escape).
using Presenter = std::function<void(std::function<void(bool toLogin)> onClosed)>;
void setPresenter(Presenter presenter);

// Opens the dialog when the answer says "token无效" to a request that carried sentToken, the
// token still held, and a root view context is recorded.
void check(const QJsonObject &answer, const QString &sentToken);

// What closing the dialog does; toLogin: the login page follows.
void end(bool toLogin);

// While the program starts there is no page yet to come back to, nor a shell to open the
// login page in: an ended login found then is not asked about. Its token is forgotten at once
// and the start goes on as a guest. endStart() is called once the shell stands and tells
// whether the login page is due.
void beginStart();
bool endStart();

// Forgets the start and any open question: a new run of the start-up sequence begins.
void reset();
} // namespace TokenExpiry
