// The X11 display's module: found from the program's own path, loaded
// once, its version checked.
#include "shell/x11_module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/x11/module/x11_module.h"

namespace platform::shell {
namespace {

std::string g_loadError;

// The folder of the running program (/proc/self/exe), or "" when unknown.
std::string ProgramFolder() {
  std::vector<char> path(4096);
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  std::string program(path.data(), static_cast<size_t>(length));
  size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::unique_ptr<display::Display> RefuseX11() {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, g_loadError.c_str());
  std::exit(EXIT_FAILURE);
}

display::DisplayDriver Refusal(std::string why) {
  g_loadError = std::move(why);
  return display::DisplayDriver{RefuseX11, [] { return std::string("none"); }};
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

}  // namespace

display::DisplayDriver LoadX11Driver() {
  std::string error;
  void* module = OpenModule(error);
  if (module == nullptr) return Refusal("cannot load the X11 display: " + error);
  auto version =
      reinterpret_cast<display::x11::VersionEntry>(dlsym(module, display::x11::kVersionEntry));
  auto driver =
      reinterpret_cast<display::x11::DriverEntry>(dlsym(module, display::x11::kDriverEntry));
  if (version == nullptr || driver == nullptr)
    return Refusal("cannot load the X11 display: its module has no entry");
  if (std::strcmp(version(), QUINTREL_VERSION) != 0)
    return Refusal(std::string("cannot load the X11 display: its module is version ") + version() +
                   ", the program " + QUINTREL_VERSION);
  display::DisplayDriver loaded;
  driver(&loaded);
  return loaded;
}

}  // namespace platform::shell
