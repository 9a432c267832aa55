#pragma once

#include <QString>

// Helpers that the whole program shares and that need no window.
namespace Utils {
// The visible text of a key; "未知" when the table lacks it.
QString txt(const QString &key);
// Loads the text table when it is still empty.
bool loadJSON();
// Sixteen characters drawn uniformly from 0-9, a-z, A-Z.
QString randomId();
// The desktop layout is the one users get on Linux, macOS and Windows; --layout phone
// switches it off.
bool isPC();
void setPhoneLayout(bool phone);
// Orientation and status bar belong to phones; nothing to do on a desktop.
void setStatusBar(bool isLight = false);
} // namespace Utils
