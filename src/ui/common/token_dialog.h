#pragma once

// Shows the "login has ended" dialog (Utils.showDialog: title "wxts", body "dlsx", only a
// confirm button) for a login that really ended; one at a time. It lasts until the user
// closes it: its confirm button, or Escape.
namespace TokenDialog {
void install();
}
