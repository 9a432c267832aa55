#pragma once

class QQmlEngine;

// What every engine that shows our pages needs: the module's import path and the picture
// scheme. The program and the interface tests both go through here.
namespace EngineSetup {
// The web page's engine shares the scene graph's graphics context, which has to be arranged
// before the application object exists: call this first thing, before QGuiApplication.
void beforeApplication();
void prepare(QQmlEngine *engine);
}
