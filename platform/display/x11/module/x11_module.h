// The X11 display as a module of its own, loaded only by a program that
// shows its windows on an X desktop: a start in the terminal never loads
// the X libraries. The program and the module share these names.
#pragma once

#include "display/display_registry.h"

namespace platform::display::x11 {

// The module's file, in the programs' folder (a build) or in
// kModuleFolderFromPrograms beside it (an installation).
inline constexpr char kModuleFile[] = "quintrel-x11.so";
inline constexpr char kModuleFolderFromPrograms[] = "../lib/quintrel";

// Its two entries: the version it was built as (a module of another
// version is not used), and the driver.
inline constexpr char kVersionEntry[] = "quintrel_x11_module_version";
inline constexpr char kDriverEntry[] = "quintrel_x11_module_driver";
using VersionEntry = const char* (*)();
using DriverEntry = void (*)(DisplayDriver* out);

}  // namespace platform::display::x11
