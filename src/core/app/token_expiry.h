#pragma once

#include <QJsonObject>

#include <functional>

// The backend ends a login by answering "token无效". The user is asked to confirm; the
// confirmation forgets the token, reloads the now anonymous user, tells the pages ("logout")
// and opens the login page. One question at a time: answers that meet an open dialog (several
// requests failing together) ask nothing more.
namespace TokenExpiry {
inline const QString message = QStringLiteral("token无效");

// The interface layer shows the dialog and calls onClosed once it goes away: confirmed when
// the user confirmed, not when it was closed otherwise (all overlays closed).
using Presenter = std::function<void(std::function<void(bool confirmed)> onClosed)>;
void setPresenter(Presenter presenter);

// Opens the dialog when the answer says "token无效" and a root view context is recorded.
void check(const QJsonObject &answer);

// What confirming does.
void confirm();

// While the program starts there is no page yet to come back to, nor a shell to open the
// login page in: an ended login found then is not asked about. Its token is forgotten at once
// and the start goes on as a guest. endStart() is called once the shell stands and tells
// whether the login page is due.
void beginStart();
bool endStart();

// Forgets the start and any open question: a new run of the start-up sequence begins.
void reset();
} // namespace TokenExpiry
