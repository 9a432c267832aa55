/*
 * Loads a picture's bytes and keeps only the size its header states. A new address cancels the
 * running request and resets size and failure before asking again, so views never pair the new
 * address with the old size.
 */
#include "media/pictures/net_image_size.h"

#include <QBuffer>
#include <QImageReader>

NetImageSize::NetImageSize(QObject *parent)
    : QObject(parent)
{
}

NetImageSize::~NetImageSize()
{
    if (m_ticket)
        ImageRequestAsync::cancel(m_ticket);
}

void NetImageSize::setAddress(const QString &address)
{
    if (address == m_address)
        return;
    m_address = address;
    emit addressChanged();
    if (m_ticket)
        ImageRequestAsync::cancel(m_ticket);
    m_ticket = 0;
    m_size = QSize();
    emit sizeChanged();
    setFailed(false);
    if (address.isEmpty())
        return;
    m_ticket = ImageRequestAsync::getImageRequest(address, this, [this, address](const ImageResult &result) {
        // The request is over, so neither the destructor nor a new address should cancel it.
        m_ticket = 0;
        if (address != m_address)
            return;
        if (result.bytes) {
            QByteArray bytes = *result.bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            // Bytes that are no picture give an invalid size, so ready() stays false and the
            // failure is reported below.
            m_size = reader.size();
            emit sizeChanged();
        }
        setFailed(!ready());
    });
}

void NetImageSize::setFailed(bool failed)
{
    if (failed == m_failed)
        return;
    m_failed = failed;
    emit failedChanged();
}
