// Fuzz target for the resource compiler, in process: each input is written
// to a script file and compiled. Whatever the script, the compiler either
// produces its output or throws its error with a place in the script; it
// never crashes, never overflows its stack, never hangs. Inputs go up to
// 1 MB, enough for deep nesting and long continued directives.
#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "diagnostic.h"
#include "parser.h"
#include "writer.h"

namespace {

std::string ScriptPath() {
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/qrc-fuzz-" +
                     std::to_string(getpid()) + ".rc";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = ScriptPath();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    qrc::Script script = qrc::ReadScript(path);
    std::string text = qrc::WriteResources(script, "fuzz.rc");
    if (text.empty()) std::abort();
  } catch (const qrc::CompileError& error) {
    if (error.Describe().empty()) std::abort();
  }
  return 0;
}
