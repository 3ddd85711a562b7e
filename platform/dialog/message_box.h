// Message boxes that are open now, for the headless test interface.
#pragma once

#include <string>
#include <vector>

#include "os2/base.h"

namespace platform::dialog {

struct OpenBox {
  HWND hwnd;
  std::string caption;
  std::string text;
  ULONG style;
};

// The open message boxes of the calling thread, top-most first.
std::vector<OpenBox> OpenMessageBoxes();

}  // namespace platform::dialog
