#pragma once

// Shows the "login has ended" dialog (Utils.showDialog: title "wxts", body "dlsx", only a
// confirm button) for a "token无效" answer; one at a time.
namespace TokenDialog {
void install();
}
