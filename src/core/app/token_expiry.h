#pragma once

#include <QJsonObject>

#include <functional>

// The backend ends a login by answering "token无效". The user is asked to confirm; the
// confirmation forgets the token, reloads the now anonymous user, tells the pages ("logout")
// and opens the login page.
namespace TokenExpiry {
inline const QString message = QStringLiteral("token无效");

// The interface layer shows the dialog and calls onConfirm when the user confirms.
using Presenter = std::function<void(std::function<void()> onConfirm)>;
void setPresenter(Presenter presenter);

// Opens the dialog when the answer says "token无效" and a root view context is recorded.
void check(const QJsonObject &answer);

// What confirming does.
void confirm();
} // namespace TokenExpiry
