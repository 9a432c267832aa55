#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QSize>

#include "media/image_request_async.h"

// The pixel size of a remote picture, read from its header without decoding it. Contained
// pictures are drawn at most as wide as their own pixels; knowing that width first lets the
// picture be decoded once, at the size it is shown. failed: the picture could not be had, or
// its bytes are no picture.
class NetImageSize : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QSize size READ size NOTIFY sizeChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY sizeChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
public:
    explicit NetImageSize(QObject *parent = nullptr);
    ~NetImageSize() override;

    QString address() const { return m_address; }
    void setAddress(const QString &address);
    QSize size() const { return m_size; }
    bool ready() const { return m_size.isValid() && !m_size.isEmpty(); }
    bool failed() const { return m_failed; }

signals:
    void addressChanged();
    void sizeChanged();
    void failedChanged();

private:
    void setFailed(bool failed);

    QString m_address;
    QSize m_size;
    bool m_failed = false;
    ImageRequestAsync::Ticket m_ticket = 0;
};
