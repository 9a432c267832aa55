#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QTest>

// Runs this test program again as a writer (its own mode flag and a data folder), waits until
// it says "written" (its draft is in the box), then kills it with SIGKILL: no destructor, no
// flush. A caller checks QTest::currentTestFailed() after it.
inline void killWriterOnceWritten(const char *writerMode, const QString &dir)
{
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(writerMode), dir});
    QVERIFY(writer.waitForStarted());
    QByteArray said;
    while (!said.contains("written\n") && writer.waitForReadyRead(10000))
        said += writer.readAllStandardOutput();
    QVERIFY2(said.contains("written\n"), said.constData());
    writer.kill();
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
}
