// The X11 display's module: found from the program's own path, loaded
// once, its version checked.
#include "shell/x11_module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/x11/module/x11_module.h"
#include "host/after_first_paint.h"

namespace platform::shell {
namespace {

// The folder of the running program (/proc/self/exe), or "" when unknown.
std::string ProgramFolder() {
  std::vector<char> path(4096);
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  std::string program(path.data(), static_cast<size_t>(length));
  size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

display::DisplayDriver Refusal(const std::string& why) {
  return display::RefusingDriver("cannot load the X11 display: " + why);
}

void* OpenModule(std::string& error) {
  std::string folder = ProgramFolder();
  if (folder.empty()) {
    error = "the program's own folder is unknown";
    return nullptr;
  }
  const std::string places[] = {
      folder + "/" + display::x11::kModuleFile,
      folder + "/" + display::x11::kModuleFolderFromPrograms + "/" + display::x11::kModuleFile,
  };
  for (const std::string& place : places) {
    if (access(place.c_str(), F_OK) != 0) continue;
    if (void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    const char* why = dlerror();
    error = why != nullptr ? why : place;
    return nullptr;
  }
  error = std::string(display::x11::kModuleFile) + " is not installed";
  return nullptr;
}

// The module's own way to open its display.
std::unique_ptr<display::Display> (*g_moduleOpen)() = nullptr;

// What the program starts that nobody sees waits until the desktop shows
// the first window (or the display gives up waiting for it), as it waits
// for the terminal's first paint.
std::unique_ptr<display::Display> OpenHeldUntilFirstFrame() {
  host::HoldUntilFirstPaint();
  std::unique_ptr<display::Display> opened = g_moduleOpen();
  if (opened) opened->SetFirstFrameNotice(host::FirstPaintDone);
  return opened;
}

}  // namespace

display::DisplayDriver LoadX11Driver() {
  std::string error;
  void* module = OpenModule(error);
  if (module == nullptr) return Refusal(error);
  auto version =
      reinterpret_cast<display::x11::VersionEntry>(dlsym(module, display::x11::kVersionEntry));
  auto driver =
      reinterpret_cast<display::x11::DriverEntry>(dlsym(module, display::x11::kDriverEntry));
  if (version == nullptr || driver == nullptr) return Refusal("its module has no entry");
  if (std::strcmp(version(), QUINTREL_VERSION) != 0)
    return Refusal(std::string("its module is version ") + version() + ", the program " +
                   QUINTREL_VERSION);
  display::DisplayDriver loaded;
  driver(&loaded);
  if (loaded.open != nullptr) {
    g_moduleOpen = loaded.open;
    loaded.open = OpenHeldUntilFirstFrame;
  }
  return loaded;
}

}  // namespace platform::shell
