// Where a piece of the script came from, and the error that stops the
// compiler with "file:line: message".
#pragma once

#include <stdexcept>
#include <string>

namespace qrc {

struct SourceLocation {
  std::string file;
  int line = 0;
};

class CompileError : public std::runtime_error {
 public:
  CompileError(SourceLocation where, const std::string& message)
      : std::runtime_error(message), where_(std::move(where)) {}

  const SourceLocation& where() const { return where_; }
  // "file:line: message", as compilers print it.
  std::string Describe() const {
    return where_.file + ":" + std::to_string(where_.line) + ": " + what();
  }

 private:
  SourceLocation where_;
};

}  // namespace qrc
