#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QTest>

// The client signs a request over the whole second it is sent in, so the same request twice
// within one second is the same body, which the server refuses as a replay. Tests repeat
// requests faster than people do; before a repeat they wait for the next second, so that every
// request is answered on its own merits.
namespace FreshSignature {
inline void nextSecond()
{
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    static_cast<void>(QTest::qWaitFor([second] { return QDateTime::currentSecsSinceEpoch() > second; }, 2000));
}

// Waits only when the same request (whatever identifies it: path and parameters) already went
// out in the current second.
inline void beforeSending(const QByteArray &request)
{
    static QHash<QByteArray, qint64> lastSent;
    if (lastSent.value(request, -1) == QDateTime::currentSecsSinceEpoch())
        nextSecond();
    lastSent.insert(request, QDateTime::currentSecsSinceEpoch());
}
} // namespace FreshSignature
