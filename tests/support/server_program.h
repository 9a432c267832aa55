#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The vexa-server program as a user runs it, in a data folder of its own: what it prints at
// start (its line, the demo account) is read from its output as a user reads it there. It is
// stopped when this goes away, unless a test stopped it first.
class ServerProgram
{
public:
    // binary: the program's path; the port is the system's choice.
    explicit ServerProgram(const QString &binary, const QStringList &arguments = {});
    ~ServerProgram();
    ServerProgram(const ServerProgram &) = delete;
    ServerProgram &operator=(const ServerProgram &) = delete;

    // Waits until the program has printed its line and the demo account; false when it never
    // did (it did not start, or printed something else).
    bool waitReady(int timeoutMs = 20000);
    QString line() const { return m_line; }
    QString demoName() const { return m_demoName; }
    QString demoPassword() const { return m_demoPassword; }
    QString dataDir() const { return m_dir.path(); }
    // Everything the program has written to its error output so far.
    QByteArray log();
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_log;
    QString m_line;
    QString m_demoName;
    QString m_demoPassword;
};
