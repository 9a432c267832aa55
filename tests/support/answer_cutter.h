#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>
#include <QTcpServer>

// A relay on 127.0.0.1 between the client and a server that can lose answers, as a network
// does that fails after the server did its work: armed, it hands the next requests for a path
// on whole, and when the server's answer to one comes back it drops the client's connection
// instead of passing the answer on. The same bytes sent again (the HTTP stack's own resend of
// a request whose connection dropped) lose their answer too: what a test arms is one request
// the client cannot get an answer to, however its transport tries.
class AnswerCutter : public QObject
{
    Q_OBJECT
public:
    // Relays to the server's port and points the client's current line through the relay for
    // as long as it lives.
    explicit AnswerCutter(quint16 serverPort);
    ~AnswerCutter() override;
    // The API line through the relay.
    QString line() const;
    // The answers to the next n requests whose path ends with pathEnd are lost (added to what
    // is armed for other paths).
    void cutNext(const QString &pathEnd, int n = 1);
    // Answers lost so far.
    int cut() const { return m_cut; }

private:
    void relay(QTcpSocket *client);

    QTcpServer m_listener;
    quint16 m_serverPort;
    QString m_clientLine; // the client's line before
    QHash<QString, int> m_toCut; // by path ending
    QSet<QByteArray> m_lost;     // requests whose answers were lost, head and body
    int m_cut = 0;
};
