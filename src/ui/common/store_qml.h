#pragma once

#include "store/base_store.h"

#include <QQmlEngine>

// The application store as the QML singleton BaseStore: views bind to BaseStore.user and
// BaseStore.config and redraw on every change.
struct BaseStoreForeign
{
    Q_GADGET
    QML_FOREIGN(BaseStore)
    QML_NAMED_ELEMENT(BaseStore)
    QML_SINGLETON
public:
    static BaseStore *create(QQmlEngine *, QJSEngine *)
    {
        BaseStore *store = &BaseStore::instance();
        QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
        return store;
    }
};
