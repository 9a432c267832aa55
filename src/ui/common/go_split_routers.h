#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// Opens pages by route text on the desktop split view: the route's page is pushed onto the
// secondary stack (right of the rail); back pops it. The split view in IndexPage.qml listens.
// A page that is not built yet opens EmptyPage, so every route works.
class GoSplitRouters : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static GoSplitRouters *instance();
    static GoSplitRouters *create(QQmlEngine *, QJSEngine *);

    // The one navigation operation pages use; an empty route does nothing.
    Q_INVOKABLE void prepJumpRoute(const QString &route);
    // Pushes a page file with its properties (Utils.splitToView).
    Q_INVOKABLE void splitToView(const QUrl &page, const QVariantMap &properties = {});
    // Pops the top page; the stack never loses its first page (Utils.splitPopView).
    Q_INVOKABLE void splitPopView();
    // The window's back action (Escape, the mouse's back button): the top page is asked first
    // (its goBack()), so that a page with unsaved text may ask before it goes.
    Q_INVOKABLE void splitBackView();

    // The QML file of a page type, or EmptyPage's when it has none yet.
    Q_INVOKABLE QUrl pageUrl(const QString &pageType) const;
    Q_INVOKABLE bool hasPage(const QString &pageType) const;

    // Routes asked for before the shell stands (vexa --open ROUTE, the login page after a login
    // that ended before the start): the shell opens them, in order, once it stands. An empty
    // route is no route.
    void addPendingRoute(const QString &route);
    Q_INVOKABLE void openPendingRoutes();

signals:
    void pushRequested(const QUrl &page, const QVariantMap &properties, const QString &route);
    void popRequested();
    void backRequested();

private:
    // Private, so that QML takes the one instance from create() rather than making its own.
    explicit GoSplitRouters(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    QString pagePath(const QString &pageType) const;
    QStringList m_pendingRoutes;
};
