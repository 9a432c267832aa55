#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The subscription sheet's state: the author's three periods with their prices, the one chosen
// (the month at first), the coin balance held in the store, and what the sheet's button does
// for that choice. The sheet is opened by Utils.showAlertSubscript, which keeps the caller's
// confirm function under the sheet's id.
class AlertSubscriptState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The author record: "aff" and the prices "post_club_month", "post_club_quarter",
    // "post_club_year" (0 when absent).
    Q_PROPERTY(QVariantMap user READ user WRITE setUser NOTIFY userChanged)
    // The overlay id the confirm function is kept under.
    Q_PROPERTY(int sheetId READ sheetId WRITE setSheetId NOTIFY userChanged)
    // {"title", "type", "price"} for the month, the quarter and the year, in that order.
    Q_PROPERTY(QVariantList options READ options NOTIFY userChanged)
    Q_PROPERTY(int selected READ selected WRITE select NOTIFY stateChanged)
    Q_PROPERTY(qint64 balance READ balance NOTIFY stateChanged)
    // The balance covers the chosen period (a balance equal to the price does).
    Q_PROPERTY(bool enough READ enough NOTIFY stateChanged)
    // The red part of the description: the balance, and whether it is enough.
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY stateChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY stateChanged)
public:
    explicit AlertSubscriptState(QObject *parent = nullptr);

    struct Option
    {
        QString titleKey;
        QString type;
        QString priceKey;
    };
    static const QList<Option> &periods();

    QVariantMap user() const { return m_user; }
    void setUser(const QVariantMap &user);
    int sheetId() const { return m_sheetId; }
    void setSheetId(int id);
    QVariantList options() const;
    int selected() const { return m_selected; }
    void select(int index);
    qint64 balance() const;
    qint64 price() const;
    bool enough() const { return balance() >= price(); }
    QString balanceText() const;
    QString buttonText() const;

    // The button: without enough coins, the gold purchase page; otherwise the caller's confirm
    // function with the author, the period and the balance left. Either way the sheet closes;
    // a second press of the same sheet does nothing.
    Q_INVOKABLE void press();

signals:
    void userChanged();
    void stateChanged();
    void closeRequested();

private:
    QVariantMap m_user;
    int m_sheetId = 0;
    int m_selected = 0;
    bool m_pressed = false;
};
