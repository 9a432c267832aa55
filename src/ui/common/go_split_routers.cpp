/*
 * Turns route texts and page types into push and pop signals, without touching any view itself. A
 * route is resolved to a page type and arguments, the type is looked up in an index of the bundled
 * QML files, and pushRequested carries the result out. Routes that arrive too early wait in a list
 * until openPendingRoutes() sends them down the same path.
 */
#include "common/go_split_routers.h"

#include "routes/split_routes.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

GoSplitRouters *GoSplitRouters::instance()
{
    static GoSplitRouters *routers = new GoSplitRouters();
    return routers;
}

GoSplitRouters *GoSplitRouters::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine could take ownership of the singleton and delete it while C++
    // code still uses it.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QString GoSplitRouters::pagePath(const QString &pageType) const
{
    // Pages sit in area folders of the module; the index from page type to file is built once.
    static const QHash<QString, QString> pages = [] {
        QHash<QString, QString> found;
        QDirIterator it(QStringLiteral(":/Vexa"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The key is the bare file name, so ":/Vexa/common/EmptyPage.qml" is found as
            // "EmptyPage". Names must be unique across folders, as a second insert replaces the
            // first.
            found.insert(QFileInfo(path).completeBaseName(), path);
        }
        return found;
    }();
    return pages.value(pageType);
}

bool GoSplitRouters::hasPage(const QString &pageType) const
{
    return !pagePath(pageType).isEmpty();
}

QUrl GoSplitRouters::pageUrl(const QString &pageType) const
{
    const QString path = pagePath(pageType);
    // Resource paths begin with ":/", so putting "qrc" in front makes a "qrc:/" URL.
    return QUrl(QStringLiteral("qrc") + (path.isEmpty() ? QStringLiteral(":/Vexa/common/EmptyPage.qml") : path));
}

void GoSplitRouters::prepJumpRoute(const QString &route)
{
    const auto target = SplitRoutes::resolve(route);
    if (!target)
        return;
    QVariantMap properties = target->args;
    // A QML page cannot have a property named "id": that argument reaches it as "routeId".
    if (properties.contains(QStringLiteral("id")))
        properties.insert(QStringLiteral("routeId"), properties.take(QStringLiteral("id")));
    // Inserted last, so it overrides a route argument of the same name.
    properties.insert(QStringLiteral("routeName"), target->name);
    emit pushRequested(pageUrl(target->page), properties, route);
}

void GoSplitRouters::addPendingRoute(const QString &route)
{
    if (!route.isEmpty())
        m_pendingRoutes.append(route);
}

void GoSplitRouters::openPendingRoutes()
{
    // The list is emptied before the first route opens, so a route added meanwhile waits for the
    // next call and none opens twice.
    for (const QString &route : std::exchange(m_pendingRoutes, {}))
        prepJumpRoute(route);
}

void GoSplitRouters::splitToView(const QUrl &page, const QVariantMap &properties)
{
    emit pushRequested(page, properties, QString());
}

void GoSplitRouters::splitPopView()
{
    emit popRequested();
}
