/*
 * Runs the server binary as a child process and learns its line and demo account from its standard
 * error. The constructor does not wait for the start, so waitReady() must return true before those
 * values are used.
 */
#include "server_program.h"

#include <QRegularExpression>
#include <QTest>

ServerProgram::ServerProgram(const QString &binary, const QStringList &arguments)
{
    m_process.setProgram(binary);
    m_process.setArguments(QStringList{"--data-dir", m_dir.path(), "--port", "0"} + arguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
}

ServerProgram::~ServerProgram()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The program is asked to end first, and killed only if it still runs after 5 seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

QByteArray ServerProgram::log()
{
    // Reading drains the pipe, so the text is kept in m_log for later calls.
    m_log += m_process.readAllStandardError();
    return m_log;
}

bool ServerProgram::waitReady(int timeoutMs)
{
    if (!m_process.waitForStarted())
        return false;
    const QRegularExpression line("vexa-server: line (http://127\\.0\\.0\\.1:\\d+/api\\.php)");
    const QRegularExpression account("vexa-server: demo account \"([^\"]+)\", password \"([^\"]+)\"");
    // Each round matches the whole log again, so the two lines may arrive in either order or in
    // pieces.
    return QTest::qWaitFor([&] {
        const QString text = QString::fromUtf8(log());
        const QRegularExpressionMatch lineFound = line.match(text);
        const QRegularExpressionMatch accountFound = account.match(text);
        m_line = lineFound.captured(1);
        m_demoName = accountFound.captured(1);
        m_demoPassword = accountFound.captured(2);
        return lineFound.hasMatch() && accountFound.hasMatch();
    }, timeoutMs);
}
