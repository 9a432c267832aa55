/*
 * Answers GET requests of the "vexaimg" scheme with bytes from ImageRequestAsync, dressed as an
 * ordinary network reply. The constructor starts the load, and either deliver() or abort() ends
 * it, whichever comes first; m_done keeps the other from emitting a second ending. The bytes
 * arrive in one piece, and readData() hands them out from m_offset onward.
 */
#include "media/pictures/net_image_network.h"

#include <QTimer>

NetImageReply::NetImageReply(const QNetworkRequest &request, QObject *parent)
    : QNetworkReply(parent)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    // The device must be open for reads to reach readData().
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QString address = addressOf(request.url());
    if (address.isEmpty()) {
        // Reported after the caller has connected to the reply.
        QTimer::singleShot(0, this, [this] { deliver({std::nullopt, QStringLiteral("empty picture address")}); });
        return;
    }
    m_ticket = ImageRequestAsync::getImageRequest(address, this, [this](const ImageResult &r) { deliver(r); });
}

NetImageReply::~NetImageReply()
{
    // A load still running would otherwise call back into a destroyed reply; the ticket is 0 when
    // the address was empty.
    if (!m_done && m_ticket)
        ImageRequestAsync::cancel(m_ticket);
}

QString NetImageReply::addressOf(const QUrl &url)
{
    // The encoding is taken off exactly once: a%2Fb%3Fc gives a/b?c, and %2541 gives %41, not A.
    return QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8());
}

void NetImageReply::deliver(const ImageResult &result)
{
    if (m_done)
        return;
    // Set before the signals, because a connected slot may call abort() or read to the end.
    m_done = true;
    if (result.bytes) {
        m_data = *result.bytes;
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setHeader(QNetworkRequest::ContentLengthHeader, m_data.size());
        emit metaDataChanged();
        emit readyRead();
    } else {
        setError(ContentNotFoundError, result.error);
        emit errorOccurred(ContentNotFoundError);
    }
    setFinished(true);
    emit finished();
}

void NetImageReply::abort()
{
    if (m_done)
        return;
    m_done = true;
    ImageRequestAsync::cancel(m_ticket);
    setError(OperationCanceledError, QStringLiteral("cancelled"));
    emit errorOccurred(OperationCanceledError);
    setFinished(true);
    emit finished();
}

qint64 NetImageReply::bytesAvailable() const
{
    return m_data.size() - m_offset + QIODevice::bytesAvailable();
}

qint64 NetImageReply::readData(char *data, qint64 maxSize)
{
    // With 10 bytes held and 8 already read, a request for 4 gets 2.
    const qint64 n = qMin(maxSize, m_data.size() - m_offset);
    // For a sequential device 0 means nothing yet and -1 means the end, so -1 must wait for
    // m_done.
    if (n <= 0)
        return m_done ? -1 : 0;
    memcpy(data, m_data.constData() + m_offset, size_t(n));
    m_offset += n;
    return n;
}

QNetworkReply *NetImageNetworkManager::createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    // Other schemes and operations take the normal network path.
    if (request.url().scheme() == QLatin1String("vexaimg") && op == GetOperation)
        return new NetImageReply(request, this);
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
}
