#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// What the account fields let through. Each kind keeps only its characters, and at most its
// length, whether they were typed or pasted:
//   "account"  letters and digits, 20 (the login page's account and password)
//   "name"     letters, digits and CJK ideographs, 10 (nickname, invitation and redeem codes)
//   "email"    the characters of an address, 30
//   "code"     letters and digits, 6 (the e-mail code)
class AccountInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit AccountInput(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    Q_INVOKABLE static QString filtered(const QString &text, const QString &kind);
    Q_INVOKABLE static int maxLength(const QString &kind);
};
