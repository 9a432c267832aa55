#pragma once

class QQmlEngine;
class QQuickWindow;

// Shows the "login has ended" dialog for every "token无效" answer, over the given window.
namespace TokenDialog {
void install(QQmlEngine *engine, QQuickWindow *window);
}
