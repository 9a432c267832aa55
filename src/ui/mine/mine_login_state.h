#pragma once

#include "api/api_operation.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

// The login page's two actions. Both check the fields, ask the server under the loading overlay
// and keep the token it gives. A login then reloads the user and closes the page; a
// registration first shows the account details to save, copies them on confirmation and then
// closes. The shared effects (token, user, the "login" and "rightBanner" events) happen even
// when the page has gone meanwhile; only closing needs the page.
class MineLoginState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MineLoginState(QObject *parent = nullptr);

    Q_INVOKABLE void userLogin(const QString &account, const QString &password);
    Q_INVOKABLE void userRegister(const QString &account, const QString &password);

    // What registration copies: the user's share address (empty when the answer has none) and
    // the account as typed.
    static QString accountDetails(const QString &shareUrl, const QString &account, const QString &password);

signals:
    void finishRequested();

private:
    // The checks before either request, then the request under the loading overlay; a
    // successful answer's token is kept before signedIn runs.
    void submit(const ApiOp<QString, QString> &operation, const char *busyKey, const QString &account,
                const QString &password, std::function<void()> signedIn);
    static void showDialogBox(QPointer<MineLoginState> self, const QString &account, const QString &password);

    // A request is out: a second Enter (or a held one) sends nothing more until it answered.
    bool m_submitting = false;
};
