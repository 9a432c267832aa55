#pragma once

#include "common/engine_setup.h"

#include <QtGlobal>

// QTEST_MAIN makes the application object before any test code runs, and the web engine has to
// be set up before it (EngineSetup::beforeApplication). A test that includes this does so when
// the program is loaded, before main.
namespace {
void webEngineFirst()
{
    EngineSetup::beforeApplication();
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(webEngineFirst)
