/*
 * Maps page names and routes to QML pages in the resources and asks for them to be shown by
 * emitting pushRequested or popRequested. It moves no view itself, so something has to be
 * connected to those signals.
 */
#include "go_split_routers.h"

#include "split_routes.h"

#include <QFile>

GoSplitRouters *GoSplitRouters::instance()
{
    static GoSplitRouters *routers = new GoSplitRouters();
    return routers;
}

GoSplitRouters *GoSplitRouters::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would take the shared object as its own and delete it.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QString GoSplitRouters::pagePath(const QString &pageType) const
{
    static const QStringList areas = {QStringLiteral("base"), QStringLiteral("home"), QStringLiteral("community"),
                                      QStringLiteral("markdown"), QStringLiteral("mine"), QStringLiteral("past"),
                                      QStringLiteral("welfare")};
    // The first area holding the file wins, so the order matters if two areas share a page name.
    for (const QString &area : areas) {
        const QString path = QStringLiteral(":/Vexa/%1/%2.qml").arg(area, pageType);
        if (!pageType.isEmpty() && QFile::exists(path))
            return path;
    }
    return {};
}

bool GoSplitRouters::hasPage(const QString &pageType) const
{
    return !pagePath(pageType).isEmpty();
}

QUrl GoSplitRouters::pageUrl(const QString &pageType) const
{
    const QString path = pagePath(pageType);
    // The path starts with a colon, so "qrc" in front makes a URL such as
    // qrc:/Vexa/base/EmptyPage.qml, the page also used for unknown types.
    return QUrl(QStringLiteral("qrc") + (path.isEmpty() ? QStringLiteral(":/Vexa/base/EmptyPage.qml") : path));
}

void GoSplitRouters::prepJumpRoute(const QString &route)
{
    const auto target = SplitRoutes::resolve(route);
    if (!target)
        return;
    QVariantMap properties = target->args;
    // Inserted last, so it replaces an argument of the same name.
    properties.insert(QStringLiteral("routeName"), target->name);
    emit pushRequested(pageUrl(target->page), properties, route);
}

void GoSplitRouters::splitToView(const QUrl &page, const QVariantMap &properties)
{
    emit pushRequested(page, properties, QString());
}

void GoSplitRouters::splitPopView()
{
    emit popRequested();
}
