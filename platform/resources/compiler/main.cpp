// qrc: compiles a resource script into C++ data.
//
//   qrc <script.rc> <output.cpp>
//
// On success the output is replaced as a whole; on an error the compiler
// prints "file:line: message", leaves no output file behind and exits 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "diagnostic.h"
#include "parser.h"
#include "writer.h"

namespace {

bool WriteWhole(const std::filesystem::path& target, const std::string& text) {
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qrc <script.rc> <output.cpp>\n");
    return 2;
  }
  const std::string scriptPath = argv[1];
  const std::filesystem::path outputPath = argv[2];
  std::error_code ignored;
  if (std::filesystem::equivalent(scriptPath, outputPath, ignored)) {
    std::fprintf(stderr, "qrc: the output would overwrite the script\n");
    return 2;
  }
  std::string text;
  try {
    qrc::Script script = qrc::ReadScript(scriptPath);
    text = qrc::WriteResources(script, std::filesystem::path(scriptPath).filename().string());
  } catch (const qrc::CompileError& error) {
    std::filesystem::remove(outputPath, ignored);
    std::fprintf(stderr, "%s\n", error.Describe().c_str());
    return 1;
  }
  if (!WriteWhole(outputPath, text)) {
    std::filesystem::remove(outputPath, ignored);
    std::fprintf(stderr, "qrc: cannot write '%s'\n", outputPath.string().c_str());
    return 1;
  }
  return 0;
}
