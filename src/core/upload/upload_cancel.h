#pragma once

#include <QNetworkReply>
#include <QPointer>

#include <memory>

// Shared between the caller of a cancellable upload and the upload itself. Cancelling stops
// the transfer at once, or keeps it from starting; a cancelled upload gives nothing.
class UploadCancel
{
public:
    static std::shared_ptr<UploadCancel> create() { return std::make_shared<UploadCancel>(); }

    void cancel()
    {
        m_cancelled = true;
        if (m_reply)
            m_reply->abort();
    }
    bool isCancelled() const { return m_cancelled; }

    // The transfer that cancel() stops.
    void attach(QNetworkReply *reply) { m_reply = reply; }

private:
    bool m_cancelled = false;
    QPointer<QNetworkReply> m_reply;
};
