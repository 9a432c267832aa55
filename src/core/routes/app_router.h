#pragma once

#include <QObject>
#include <QString>

// The program's navigator: every page opens another by route text ("/" + name + "/" + args).
// The interface layer listens to routeRequested and shows the page.
class AppRouter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void go(const QString &route) { emit routeRequested(route); }

signals:
    void routeRequested(const QString &route);
};
