// Opens the terminal display (ncurses). Defined by the terminal driver.
#pragma once

#include <memory>

#include "display/display.h"

namespace platform {

std::unique_ptr<Display> CreateTerminalDisplay();

}  // namespace platform
