#pragma once

#include "common/engine_setup.h"
#include "qml_warnings.h"
#include "web_engine_first.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickView>
#include <QVariantMap>

#include <memory>

// A QML snippet in a headless window, with the program's engine setup (module, picture
// scheme) and the given context properties. With rootFollowsView the root item takes the
// window's size.
inline std::unique_ptr<QQuickView> showQml(const QByteArray &qml, const QVariantMap &context = {},
                                           QSize size = QSize(600, 400), bool rootFollowsView = false)
{
    QmlWarnings::failTestsOnThem();
    auto view = std::make_unique<QQuickView>();
    EngineSetup::prepare(view->engine());
    for (auto it = context.begin(); it != context.end(); ++it)
        view->rootContext()->setContextProperty(it.key(), it.value());
    if (rootFollowsView)
        view->setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view->engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/test.qml")));
    QObject *root = component.create(view->rootContext());
    if (!root)
        qWarning() << component.errors();
    view->setContent(QUrl(), &component, root);
    view->resize(size);
    view->show();
    return view;
}

// A page pushed over a first page in a stack, with the overlay layer, as the side column or a
// route opens it, so that it has its bar and its dialogs.
inline QByteArray pageOverFirstPage(const QByteArray &page)
{
    return R"QML(
import QtQuick
import QtQuick.Controls.Basic
import Vexa
Item {
    width: 1280; height: 800
    StackView { id: stack; anchors.fill: parent; initialItem: Item {} }
    Component { id: page; )QML"
           + page + R"QML( }
    OverlayLayer { objectName: "overlayLayer" }
    Component.onCompleted: stack.push(page, {}, StackView.Immediate)
}
)QML";
}

// A page alone in the window, filling it, with the overlay layer for its notices and dialogs
// (show it with rootFollowsView).
inline QByteArray pageAlone(const QByteArray &page)
{
    return "import QtQuick\nimport Vexa\nItem {\n    " + page
           + " { objectName: \"page\"; anchors.fill: parent }\n    OverlayLayer { objectName: \"overlayLayer\" }\n}\n";
}
