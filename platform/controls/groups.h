// Groups of dialog items: a group begins at an item with WS_GROUP (or at
// the first item) and runs up to the next such item.
#pragma once

#include <vector>

#include "os2/windows.h"

namespace platform::controls {

// The items of the group that holds `item`, in template order.
std::vector<HWND> GroupOf(HWND item);
// The radio buttons among them.
std::vector<HWND> RadioButtonsOf(const std::vector<HWND>& group);
bool IsRadioButton(HWND hwnd);

}  // namespace platform::controls
