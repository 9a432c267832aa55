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
    if (address.isEmpty())
        return;
    m_ticket = ImageRequestAsync::getImageRequest(address, this, [this, address](const ImageResult &result) {
        m_ticket = 0;
        if (!result.bytes || address != m_address)
            return;
        QByteArray bytes = *result.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        m_size = reader.size();
        emit sizeChanged();
    });
}
