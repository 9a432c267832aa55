#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// What both comment bars keep: whether the bar is open, the text being written, and the send
// in flight. A send hands the text to the page; the text is cleared only when the page reports
// that the server took it, so a failed send keeps every word the user typed.
class InputBarState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
public:
    explicit InputBarState(QObject *parent = nullptr);

    bool open() const { return m_open; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool sending() const { return m_sending; }

    // The input opener pages receive: sets the open flag and answers what it was before.
    Q_INVOKABLE bool setOpen(bool open);

    // Starts a send of the current text; false while another send is still in flight (the
    // page has not answered yet), so one tap sends once.
    Q_INVOKABLE bool beginSend();
    // The page's report on the send that began last. On success the sent text is cleared
    // (unless the user has changed it meanwhile) with whatever else the bar sent.
    Q_INVOKABLE void finishSend(bool succeeded);

signals:
    void openChanged();
    void textChanged();
    void sendingChanged();
    // The bar emptied itself after a successful send (attachments go too).
    void cleared();

protected:
    // What a successful send empties besides the text.
    virtual void clearSent() {}

private:
    bool m_open = false;
    QString m_text;
    bool m_sending = false;
    QString m_sentText;
};
