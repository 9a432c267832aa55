#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QSize>

#include "media/image_request_async.h"

// The pixel size of a remote picture, read from its header without decoding it. Contained
// pictures are drawn at most as wide as their own pixels; knowing that width first lets the
// picture be decoded once, at the size it is shown.
class NetImageSize : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QSize size READ size NOTIFY sizeChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY sizeChanged)
public:
    explicit NetImageSize(QObject *parent = nullptr);
    ~NetImageSize() override;

    QString address() const { return m_address; }
    void setAddress(const QString &address);
    QSize size() const { return m_size; }
    bool ready() const { return m_size.isValid() && !m_size.isEmpty(); }

signals:
    void addressChanged();
    void sizeChanged();

private:
    QString m_address;
    QSize m_size;
    ImageRequestAsync::Ticket m_ticket = 0;
};
