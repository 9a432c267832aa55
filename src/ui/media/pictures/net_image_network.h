#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlNetworkAccessManagerFactory>

#include "media/image_request_async.h"

// Remote pictures reach QML through the address scheme "vexaimg:" + the percent-encoded
// picture address. The engine's picture loader then does what it does for any network
// picture — shares one load and one decoded picture among every view of the same address and
// size, decodes off the interface thread at the size asked for, keeps a bounded cache, drops
// loads nobody shows any more — while the bytes come deciphered from ImageRequestAsync. Unlike
// an image provider, the scheme also feeds animated pictures (GIF, WebP) to AnimatedImage.
class NetImageReply : public QNetworkReply
{
    Q_OBJECT
public:
    NetImageReply(const QNetworkRequest &request, QObject *parent);
    ~NetImageReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

    static QString addressOf(const QUrl &url);

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    void deliver(const ImageResult &result);

    QByteArray m_data;
    qint64 m_offset = 0;
    ImageRequestAsync::Ticket m_ticket = 0;
    bool m_done = false;
};

class NetImageNetworkManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;
};

class NetImageNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override { return new NetImageNetworkManager(parent); }
};
