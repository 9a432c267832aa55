#pragma once

// Shows the "login has ended" dialog (Utils.showDialog: title "wxts", body "dlsx", only a
// confirm button) for every "token无效" answer.
namespace TokenDialog {
void install();
}
