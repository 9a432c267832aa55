#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The shared helpers as QML sees them: Utils.txt(key), Utils.isPC, Utils.openURL(address).
class UiUtils : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Utils)
    QML_SINGLETON
    Q_PROPERTY(bool isPC READ isPC CONSTANT)
public:
    using QObject::QObject;

    Q_INVOKABLE QString txt(const QString &key) const;
    bool isPC() const;
    Q_INVOKABLE void openURL(const QString &address) const;
};
