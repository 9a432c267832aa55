#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

// The one-field account edit: the nickname ("nickname"), binding or changing the e-mail with a
// code sent there ("email"), an invitation code ("invite") or a redeem code ("code"). For the
// e-mail, a code of six characters is checked at once; the check counts only for the address
// and code it was made for, so editing either takes the verified mark away until a new check
// answers for what is typed. The code countdown belongs to the page and stops with it.
class MineUpdateState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY typeChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY typeChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY typeChanged)
    // The main field's character kind (AccountInput): "email" or "name".
    Q_PROPERTY(QString fieldKind READ fieldKind NOTIFY typeChanged)
    Q_PROPERTY(QString mainText READ mainText WRITE setMainText NOTIFY textsChanged)
    Q_PROPERTY(QString codeText READ codeText WRITE setCodeText NOTIFY textsChanged)
    // 60 while no countdown runs; then 59 down to 1.
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(bool codeVerified READ codeVerified NOTIFY textsChanged)
    // The mark beside the code shows while six characters and an address are typed.
    Q_PROPERTY(bool showMark READ showMark NOTIFY textsChanged)
public:
    explicit MineUpdateState(QObject *parent = nullptr);

    QString type() const { return m_type; }
    void setType(const QString &type);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString pageTitle() const;
    QString hint() const;
    QString fieldKind() const;
    QString mainText() const { return m_mainText; }
    void setMainText(const QString &text);
    QString codeText() const { return m_codeText; }
    void setCodeText(const QString &text);
    int countdown() const { return m_countdown; }
    bool codeVerified() const;
    bool showMark() const;

    // Whether the get-code step takes the address: the start of the text looks like one.
    static bool looksLikeEmail(const QString &address);

    Q_INVOKABLE void getCode();
    Q_INVOKABLE void dealPostData();

signals:
    void typeChanged();
    void textsChanged();
    void countdownChanged();
    void finishRequested();

private slots:
    void tick();

private:
    void checkCode();
    void confirmEmail();
    void confirmOther();

    QString m_type;
    QString m_title;
    QString m_mainText;
    QString m_codeText;
    int m_countdown = 60;
    QTimer m_timer;
    // The address and code the server last accepted.
    QString m_verifiedAddress;
    QString m_verifiedCode;
    // A request whose answer changes money or the account is not sent twice at once.
    bool m_busy = false;
};
