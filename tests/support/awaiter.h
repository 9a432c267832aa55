#pragma once

#include <QTest>

#include <functional>
#include <optional>

// Collects the result of an asynchronous call that reports through a callback, and waits for
// it while the event loop runs.
//   Awaiter<ApiReply> reply;
//   reqUserInfo(nullptr, reply.callback());
//   QVERIFY(reply.wait());
template<class T>
class Awaiter
{
public:
    std::function<void(const T &)> callback()
    {
        return [this](const T &value) {
            m_value = value;
            ++m_calls;
        };
    }
    bool wait(int timeoutMs = 10000)
    {
        return QTest::qWaitFor([this] { return m_calls > 0; }, timeoutMs);
    }
    const T &value() const { return *m_value; }
    int calls() const { return m_calls; }

private:
    std::optional<T> m_value;
    int m_calls = 0;
};

