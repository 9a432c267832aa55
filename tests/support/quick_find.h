#pragma once

#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

// The first item below root (depth first) whose objectName is name.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

inline QQuickItem *findItem(QQuickWindow *window, const QString &name)
{
    return findItem(window->contentItem(), name);
}

// Every visible item below the window's overlay layer whose objectName is name: the notices,
// dialogs and alerts showing.
inline QList<QQuickItem *> overlaysNamed(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> out;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName() == name && item->isVisible())
            out.append(item);
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    if (QQuickItem *layer = findItem(window, QStringLiteral("overlayLayer")))
        walk(layer);
    return out;
}

// Every visible item below root (root included) whose objectName is name, depth first.
inline QList<QQuickItem *> visibleItemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    if (!root)
        return out;
    if (root->objectName() == name && root->isVisible())
        out.append(root);
    for (QQuickItem *child : root->childItems())
        out += visibleItemsNamed(child, name);
    return out;
}
