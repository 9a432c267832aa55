#pragma once

class QQmlEngine;

// What every engine that shows our pages needs: the module's import path and the picture
// scheme. The program and the interface tests both go through here.
namespace EngineSetup {
void prepare(QQmlEngine *engine);
}
