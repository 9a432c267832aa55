#include "qml_warnings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {
QtMessageHandler underneath = nullptr;

bool fromQml(const QString &message)
{
    static const QRegularExpression pattern(
        QStringLiteral("Binding loop|TypeError|ReferenceError|Unable to assign|non-existent property|"
                       "is not a type|Cannot assign|Cannot read property|Cannot call method"));
    return pattern.match(message).hasMatch();
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (underneath)
        underneath(type, context, message);
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return;
    // Only the interface thread runs QML, and a failure can be told only inside a test.
    if (!fromQml(message) || QThread::currentThread() != QCoreApplication::instance()->thread() || !QTest::currentTestFunction())
        return;
    QTest::qFail(qPrintable(QStringLiteral("QML warning: ") + message), context.file ? context.file : "", context.line);
}

// The test library installs its handler when the run starts; the first turn of the event loop
// comes after that.
void atStart()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QmlWarnings::failTestsOnThem, Qt::QueuedConnection);
}
Q_COREAPP_STARTUP_FUNCTION(atStart)
} // namespace

void QmlWarnings::failTestsOnThem()
{
    const QtMessageHandler previous = qInstallMessageHandler(handle);
    if (previous != handle)
        underneath = previous;
}
