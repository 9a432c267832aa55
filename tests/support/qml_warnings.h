#pragma once

// Every test fails on a warning from QML: a binding loop, a type or reference error, an
// assignment to a property that does not exist or cannot take the value. They mean a page that
// draws wrong or not at all, and they show in no other way.
//
// The check sits on top of the test library's own message handling, which it passes every
// message on to. It is put there once the test run has started (the test library installs its
// handler then) and again by every helper that makes a QML engine, so that nothing comes first.
namespace QmlWarnings {
void failTestsOnThem();
}
